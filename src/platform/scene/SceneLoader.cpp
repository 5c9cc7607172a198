/*
 * Turns authored JSON into object trees, prefab templates and assets. A LoadSession serves one
 * top-level load: it pushes a frame per file being read, builds objects and fields, and puts
 * object references aside until that file's tree is complete, when Resolve assigns them. Prefabs
 * and assets met on the way are read recursively within the same session. Failures are thrown as
 * LoadError and abandon the session; its templates and assets reach the AssetDatabase through
 * Commit, which the entry points call last. The caller owns the scene roots it gets back.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace sk {

// Names are matched exactly, case included. An unknown name gives -1, which ReadObjectKey reports
// as an error.
int LayerFromName(std::string_view name) {
    if (name == "Default") return 0;
    if (name == "TransparentFX") return 1;
    if (name == "Ignore Raycast") return kIgnoreRaycastLayer;
    if (name == "Water") return 4;
    if (name == "UI") return kUILayer;
    return -1;
}

namespace {

using detail::PointerChild;

// An empty optional means the file could not be opened; an empty file gives an empty string, which
// goes on to the parser. Callers word the error for a missing file themselves, as they know what
// referred to it.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Value ParseFile(const std::string& text, const std::string& label) {
    try {
        return Value::Parse(text);
    } catch (const std::invalid_argument& e) {
        // Parser errors are turned into LoadError with an empty pointer, since text that does not
        // parse has no place inside the document to name.
        throw LoadError(label, "", std::string("valid JSON (") + e.what() + ")");
    }
}

// Names under assets/ come from authored data: keep them inside the folder.
bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "items/" the second pass starts at
    // the end and finds an empty part. "items/burger" passes, while "items//burger" and
    // "items/../burger" are refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// The first child named `name`, as Transform::Find picks it.
GameObject* ChildNamed(GameObject& parent, std::string_view name) {
    // Siblings may share a name, and the first in child order wins. Reordering children can
    // therefore change what an authored path refers to.
    for (Transform* c : parent.transform().children())
        if (c->gameObject().name == name) return &c->gameObject();
    return nullptr;
}

// Walks "A/B/C" down from `from`; nullptr when a step names nothing.
GameObject* WalkRelative(GameObject& from, std::string_view path) {
    // An empty step fails the walk, so "A//B", "A/" and an empty path give nullptr. For "A/B" the
    // loop finds A, cuts the path to "B", finds B and stops as no slash is left.
    GameObject* cur = &from;
    while (cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (part.empty()) return nullptr;
        cur = ChildNamed(*cur, part);
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return cur;
}

// Visits parents before their children and siblings in order, so CheckKeyedNames reports the later
// of two clashing objects in that order.
void ForEachInTree(GameObject& root, const std::function<void(GameObject&)>& fn) {
    fn(root);
    for (Transform* c : root.transform().children()) ForEachInTree(c->gameObject(), fn);
}

constexpr std::string_view kPrefabRefPrefix = "prefab:";


}  // namespace

// Everything one top-level load creates: assets and prefab templates are kept
// aside and handed to the database only when the whole load succeeds.
class LoadSession : public LoadContext {
public:
    LoadSession(AssetDatabase& db, std::string fallbackLabel)
        : db_(db), fallbackLabel_(std::move(fallbackLabel)) {}

    // ---- LoadContext ----
    void DeferObjectRef(const std::string& pointer, const std::string& path,
                        std::function<std::string(GameObject&)> assign) override;
    Asset& LoadAsset(const std::string& pointer, const std::string& path) override;
    [[noreturn]] void Fail(const std::string& pointer, const std::string& expected) override {
        // The innermost open frame names the file in the error. With no frame open, as when the
        // first file of a Load cannot be found, the label given to the session is used.
        throw LoadError(frames_.empty() ? fallbackLabel_ : frames_.back().label, pointer, expected);
    }

    std::vector<std::unique_ptr<GameObject>> BuildScene(const Value& scene,
                                                        const std::string& label);
    // Reads `target`, the file that `pointer` of the current file refers to; a
    // failure in it names the reference too.
    template <class F>
    auto ThroughReference(const std::string& pointer, const std::string& target, F&& read) {
        // The label is copied before reading, because the read pushes frames and a throw leaves
        // them on the stack; in the handler, back() could be the inner file.
        std::string holder = frames_.empty() ? fallbackLabel_ : frames_.back().label;
        try {
            return read();
        } catch (const LoadError& e) {
            // A failure of the reference itself, or a file read on its own, is
            // named as it is.
            if (holder == target || (e.file == holder && e.referredFrom.empty())) throw;
            throw e.ReferredFrom(holder, pointer);
        }
    }
    GameObject& Template(const std::string& pointer, const std::string& name);
    void Commit();

private:
    enum class FrameKind { Scene, Prefab, Asset };
    struct Deferred {
        std::string pointer;
        std::string path;
        std::function<std::string(GameObject&)> assign;
        const void* field;  // the field being read when it was deferred, or null
    };
    // One authored file being read. References are resolved against its scene roots
    // (scene files) or its instance root (prefab files).
    struct Frame {
        Frame(std::string label_, FrameKind kind_) : label(std::move(label_)), kind(kind_) {}
        std::string label;
        FrameKind kind;
        const std::vector<std::unique_ptr<GameObject>>* roots = nullptr;
        GameObject* base = nullptr;
        std::vector<Deferred> deferred;
        // Lets ReadField see at once whether a field has pending references, without searching the
        // deferred list for each field read.
        std::set<const void*> fieldsWithDeferred;
    };

    std::unique_ptr<GameObject> BuildObject(const Value& v, const std::string& pointer);
    std::unique_ptr<GameObject> BuildInstance(const Value& v, const std::string& pointer);
    std::unique_ptr<GameObject> BuildPrefabTree(const std::string& name, const Value& prefab);
    std::unique_ptr<Asset> ReadAsset(const std::string& path, const std::string& label,
                                     const std::string& text);
    void ReadObjectKey(GameObject& go, const std::string& key, const Value& value,
                       const std::string& pointer);
    void ReadComponent(GameObject& go, const Value& v, const std::string& pointer);
    void ReadComponentKey(Component& c, const std::string& key, const Value& value,
                          const std::string& pointer);
    void ReadField(const FieldSlot& slot, const Value& value, const std::string& pointer);
    void ApplyOverrides(GameObject& root, const Value& overrides, const std::string& pointer);
    void CheckName(const Value& v, const std::string& pointer);
    void CheckKeyedNames(const std::vector<std::unique_ptr<GameObject>>& roots);
    const Value& PrefabFile(const std::string& pointer, const std::string& name);
    void Resolve(size_t frameIndex);
    GameObject* FindPath(const Frame& frame, const std::string& pointer, const std::string& path);
    std::string ChainText(const std::vector<std::string>& chain, const std::string& last);

    AssetDatabase& db_;
    std::string fallbackLabel_;
    std::vector<Frame> frames_;
    const void* currentField_ = nullptr;
    // Prefabs being instanced, innermost last: a prefab may not contain itself.
    std::vector<std::string> prefabStack_;
    std::vector<std::string> assetStack_;
    std::map<std::string, Value> prefabFiles_;
    std::map<std::string, std::unique_ptr<Asset>> assets_;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    // Templates whose tree is built but whose references are still being resolved. The pointers do
    // not own; the trees are held by the Template calls in progress.
    std::map<std::string, GameObject*> templatesInProgress_;
    // Where each object of the scene file was authored, for the name checks.
    std::unordered_map<const GameObject*, std::string> origins_;
};

// ---- references ----------------------------------------------------------------

void LoadSession::DeferObjectRef(const std::string& pointer, const std::string& path,
                                 std::function<std::string(GameObject&)> assign) {
    if (frames_.empty()) Fail(pointer, "no object reference outside a scene or prefab");
    Frame& frame = frames_.back();
    // An asset has no tree around it in which a path could be looked up, so the mistake is
    // reported at the field being read and not later as a path that names nothing.
    if (frame.kind == FrameKind::Asset && path.rfind(kPrefabRefPrefix, 0) != 0)
        Fail(pointer,
             "a prefab reference (\"prefab:<name>\"); an asset cannot refer to scene objects");
    // The reference is stored, not looked up, because the object it names may come later in the
    // file. The field address lets ReadField withdraw it if the same field is read again.
    frame.deferred.push_back({pointer, path, std::move(assign), currentField_});
    if (currentField_) frame.fieldsWithDeferred.insert(currentField_);
}

GameObject* LoadSession::FindPath(const Frame& frame, const std::string& pointer,
                                  const std::string& path) {
    // The prefix is tested first, so it has the same meaning in scenes, prefabs and assets:
    // "prefab:Coin" gives the template Coin, not an object in the current tree.
    if (path.rfind(kPrefabRefPrefix, 0) == 0)
        return &Template(pointer, path.substr(kPrefabRefPrefix.size()));
    if (frame.kind == FrameKind::Prefab) {
        if (path == ".") return frame.base;
        // In a prefab, "./Body/Arm" and "Body/Arm" name the same object, both counted from the
        // root's children. The root's own name is not part of the path, unlike in a scene, where
        // the first part names a root.
        std::string_view rel = path;
        if (rel.rfind("./", 0) == 0) rel.remove_prefix(2);
        return rel.empty() ? nullptr : WalkRelative(*frame.base, rel);
    }
    if (frame.kind != FrameKind::Scene || !frame.roots) return nullptr;
    std::string_view rest = path;
    size_t slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    if (rootName.empty()) return nullptr;
    for (const auto& root : *frame.roots) {
        // The first root with a matching name settles the search. If the rest of the path is not
        // found under it, the result is nullptr even when a later root of the same name has such a
        // child.
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        return WalkRelative(*root, rest.substr(slash + 1));
    }
    return nullptr;
}

void LoadSession::Resolve(size_t frameIndex) {
    // Template builds push frames of their own while this runs, so the frame is
    // looked up by index each time (the vector may move).
    for (size_t i = 0; i < frames_[frameIndex].deferred.size(); ++i) {
        // A copy is taken because FindPath may build a template, which pushes frames and can move
        // the vector that holds this entry.
        Deferred d = frames_[frameIndex].deferred[i];
        GameObject* target = FindPath(frames_[frameIndex], d.pointer, d.path);
        if (!target) {
            Fail(d.pointer,
                 frames_[frameIndex].kind == FrameKind::Prefab
                     ? "a path inside the prefab (\".\" for its root); " + d.path + " names nothing"
                     : "a hierarchy path naming an object; " + d.path + " names nothing");
        }
        // The assign callback checks the target for its field and returns an error text, empty on
        // success. It knows nothing of files, so the pointer is added here.
        std::string error = d.assign(*target);
        if (!error.empty()) Fail(d.pointer, error);
    }
    frames_[frameIndex].deferred.clear();
}

// ---- scenes and objects --------------------------------------------------------

std::vector<std::unique_ptr<GameObject>> LoadSession::BuildScene(const Value& scene,
                                                                 const std::string& label) {
    std::vector<std::unique_ptr<GameObject>> roots;
    frames_.emplace_back(label, FrameKind::Scene);
    // The frame points at the local vector, so it must be popped before this function returns.
    frames_.back().roots = &roots;
    if (!scene.IsObject()) Fail("", "a scene object {\"objects\": [...]}");
    for (const auto& [key, value] : scene.AsMembers())
        if (key != "objects")
            Fail(PointerChild("", key), "no key " + key + " in a scene; known: objects");
    const Value* objects = scene.Find("objects");
    if (!objects) Fail("", "a scene object {\"objects\": [...]}");
    if (!objects->IsArray()) Fail("/objects", "an array of objects");
    for (size_t i = 0; i < objects->AsArray().size(); ++i)
        roots.push_back(BuildObject(objects->AsArray()[i], "/objects/" + std::to_string(i)));
    // Names are checked once all roots are built, because an instance or an override can still
    // rename an object until then. References are resolved after that, when any root can be found
    // whatever its place in the file.
    CheckKeyedNames(roots);
    Resolve(frames_.size() - 1);
    frames_.pop_back();
    return roots;
}

// A slash is refused because it separates the steps of a path; an object named "A/B" could not be
// reached by one.
void LoadSession::CheckName(const Value& v, const std::string& pointer) {
    if (!v.IsString() || v.AsString().empty() || v.AsString().find('/') != std::string::npos)
        Fail(pointer, "an object name: a non-empty string without \"/\"");
}

void LoadSession::CheckKeyedNames(const std::vector<std::unique_ptr<GameObject>>& roots) {
    std::set<std::string> seen;
    for (const auto& root : roots) {
        ForEachInTree(*root, [&](GameObject& go) {
            bool keyed = std::any_of(go.components().begin(), go.components().end(),
                                     [](const auto& c) { return c->type().nameKeysSavedData; });
            // Objects without a component whose type sets nameKeysSavedData may share names
            // freely. The rule spans the whole scene, not just siblings, so two such objects under
            // different parents clash as well.
            if (!keyed || seen.insert(go.name).second) return;
            // Objects from a prefab are named for the instance that brought them.
            std::string pointer;
            // Climbs to the nearest object with a recorded place. If an object deep in an instance
            // clashes, this usually ends at the instance's root, and the error points at the entry
            // in the scene file that can be edited.
            for (const Transform* t = &go.transform(); t; t = t->parent()) {
                auto it = origins_.find(&t->gameObject());
                if (it != origins_.end()) {
                    pointer = it->second;
                    break;
                }
            }
            Fail(pointer,
                 "a unique name (the name keys saved data); " + go.name + " is used twice");
        });
    }
}

std::unique_ptr<GameObject> LoadSession::BuildObject(const Value& v, const std::string& pointer) {
    if (!v.IsObject()) Fail(pointer, "an object entry or a prefab instance");
    // The presence of a "prefab" key decides the kind of entry before any other key is checked, so
    // an instance is held to its own list of keys. BuildInstance relies on this and uses the key
    // without testing for it.
    if (v.Find("prefab")) return BuildInstance(v, pointer);
    static const std::vector<std::string> known{"name",   "tag",        "layer",
                                                "active", "position",   "rotation",
                                                "scale",  "components", "children"};
    // Unknown keys are refused before anything is built, so a misspelt "postion" is an error and
    // not a value silently left at its default.
    for (const auto& [key, value] : v.AsMembers())
        if (std::find(known.begin(), known.end(), key) == known.end())
            Fail(PointerChild(pointer, key),
                 "no key " + key + " on an object; known: " + JoinNames(known));
    const Value* name = v.Find("name");
    if (!name) Fail(pointer, "an object with a \"name\"");
    CheckName(*name, PointerChild(pointer, "name"));

    auto go = std::make_unique<GameObject>(name->AsString());
    // Recorded only for entries written in the scene file itself. Inside a prefab a second frame
    // is open, and a pointer into the prefab's file would be wrong in an error that names the
    // scene.
    if (frames_.size() == 1 && frames_.back().kind == FrameKind::Scene)
        origins_[go.get()] = PointerChild(pointer, "name");
    for (const auto& [key, value] : v.AsMembers()) {
        std::string p = PointerChild(pointer, key);
        if (key == "name") continue;
        if (key == "components") {
            if (!value.IsArray()) Fail(p, "an array of components");
            for (size_t i = 0; i < value.AsArray().size(); ++i)
                ReadComponent(*go, value.AsArray()[i], p + "/" + std::to_string(i));
        } else if (key == "children") {
            if (!value.IsArray()) Fail(p, "an array of objects");
            for (size_t i = 0; i < value.AsArray().size(); ++i) {
                auto child = BuildObject(value.AsArray()[i], p + "/" + std::to_string(i));
                // Both directions of the link are set before the child is released. Until then the
                // unique_ptr owns the child, so a failure while building it frees what was built.
                child->transform().SetParentRaw(&go->transform());
                go->transform().AddChildRaw(&child->transform());
                child.release();  // a detached tree is owned through its root
            }
        } else {
            ReadObjectKey(*go, key, value, p);
        }
    }
    return go;
}

// Shared by plain objects, instances and overrides. A key it does not know falls through without
// an error, so callers must check keys against their own list first.
void LoadSession::ReadObjectKey(GameObject& go, const std::string& key, const Value& value,
                                const std::string& pointer) {
    Transform& t = go.transform();
    if (key == "name") {
        CheckName(value, pointer);
        go.name = value.AsString();
    } else if (key == "tag") {
        if (!value.IsString() || value.AsString().empty()) Fail(pointer, "a tag name");
        go.tag = value.AsString();
    } else if (key == "layer") {
        // Starts at -1 so that a wrong type, an unknown name and a number out of range all end in
        // the one error below. The range is tested before the cast to int; 5 passes, while 5.5
        // fails because it becomes 5 when cast.
        int layer = -1;
        if (value.IsString())
            layer = LayerFromName(value.AsString());
        else if (value.IsNumber() && value.AsDouble() >= 0 && value.AsDouble() <= 31 &&
                 value.AsDouble() == double(int(value.AsDouble())))
            layer = int(value.AsDouble());
        if (layer < 0)
            Fail(pointer,
                 "a layer number from 0 to 31 or a layer name (Default, TransparentFX, Ignore "
                 "Raycast, Water, UI)");
        go.layer = layer;
    } else if (key == "active") {
        if (!value.IsBool()) Fail(pointer, "a boolean");
        go.SetActiveSelfRaw(value.AsBool());
    } else if (key == "position") {
        // Writes three floats from the address of x, which relies on x, y and z being adjacent
        // members in that order. Scale and the Euler angles are read the same way.
        detail::ReadFloats(value, *this, pointer, &t.localPosition.x, 3);
    } else if (key == "rotation") {
        // The file gives Euler angles while the transform stores a quaternion, so the values pass
        // through a temporary.
        Vector3 euler;
        detail::ReadFloats(value, *this, pointer, &euler.x, 3);
        t.localRotation = Quaternion::Euler(euler);
    } else if (key == "scale") {
        detail::ReadFloats(value, *this, pointer, &t.localScale.x, 3);
    }
}

void LoadSession::ReadComponent(GameObject& go, const Value& v, const std::string& pointer) {
    if (!v.IsObject()) Fail(pointer, "a component {\"type\": <name>, ...}");
    const Value* typeName = v.Find("type");
    if (!typeName) Fail(pointer, "a component with a \"type\"");
    std::string typePointer = PointerChild(pointer, "type");
    if (!typeName->IsString()) Fail(typePointer, "a component type name");
    const std::string& name = typeName->AsString();
    const TypeInfo* info = TypeRegistry::Find(name);
    if (!info) Fail(typePointer, "a registered component type; " + name + " is not one");
    if (info->isAsset) Fail(typePointer, "a component type; " + name + " is an asset type");
    // A Transform comes with the GameObject and its values have keys of their own, so a second one
    // must not be added through the component list.
    if (info->cppType == std::type_index(typeid(Transform)))
        Fail(typePointer,
             "a component other than Transform (position, rotation and scale give the transform)");
    if (!info->create) Fail(typePointer, "a concrete component type; " + name + " is abstract");
    std::unique_ptr<Object> made = info->create();
    // The cast is tested while `made` still owns the object, so a type that is not a Component is
    // freed when Fail throws. Ownership then passes through the raw pointer to a new unique_ptr,
    // with nothing in between that can throw.
    auto* raw = dynamic_cast<Component*>(made.get());
    if (!raw) Fail(typePointer, "a component type; " + name + " is not one");
    made.release();
    Component& c = go.AddComponent(std::unique_ptr<Component>(raw));
    // Fields are read after the component is attached, in the order the members are given. Fields
    // the file does not mention keep the values set by create().
    for (const auto& [key, value] : v.AsMembers())
        if (key != "type") ReadComponentKey(c, key, value, PointerChild(pointer, key));
}

void LoadSession::ReadComponentKey(Component& c, const std::string& key, const Value& value,
                                   const std::string& pointer) {
    // "enabled" is handled ahead of the field list, so a component field with that name could not
    // be set from a file.
    if (key == "enabled") {
        if (!value.IsBool()) Fail(pointer, "a boolean");
        c.SetEnabled(value.AsBool());
        return;
    }
    std::vector<FieldSlot> fields = c.Fields();
    // FindField gives a pointer into `fields`, so the vector has to stay alive until ReadField is
    // done.
    const FieldSlot* slot = c.FindField(fields, key);
    if (!slot) {
        std::vector<std::string> known{"enabled"};
        for (const FieldSlot& f : fields) known.push_back(f.name);
        Fail(pointer, "a field of " + c.type().name + "; " + key +
                          " is not one (known: " + JoinNames(known) + ")");
    }
    ReadField(*slot, value, pointer);
}

void LoadSession::ReadField(const FieldSlot& slot, const Value& value, const std::string& pointer) {
    // This reference is good only until ReadSlot below: reading may load an asset, which pushes a
    // frame and can move the vector.
    Frame& frame = frames_.back();
    if (frame.fieldsWithDeferred.erase(slot.ptr)) {
        // A field read a second time (an override): references still pending for the
        // old value would write into storage the new value replaces, as a list is
        // cleared and refilled.
        auto& pending = frame.deferred;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const Deferred& d) { return d.field == slot.ptr; }),
                      pending.end());
    }
    // Reading may load an asset, which reads fields of its own. A failure abandons
    // the whole load, so this needs no restoring on the way out.
    const void* outer = currentField_;
    // References deferred while this field is read are tagged with its address. The outer value is
    // put back afterwards because reads nest: a component field can load an asset whose own fields
    // pass through here.
    currentField_ = slot.ptr;
    detail::ReadSlot(slot, value, *this, pointer);
    currentField_ = outer;
}

// ---- prefabs -------------------------------------------------------------------

const Value& LoadSession::PrefabFile(const std::string& pointer, const std::string& name) {
    // Each prefab file is parsed once per session, however many instances use it. Callers hold the
    // returned reference while nested prefabs add entries, which works because inserting into a
    // std::map does not move existing ones.
    if (auto it = prefabFiles_.find(name); it != prefabFiles_.end()) return it->second;
    if (!IsSafeRelativePath(name))
        Fail(pointer, "a prefab name under prefabs/; " + name + " is not one");
    std::string label = "prefabs/" + name + ".json";
    auto text = ReadTextFile(db_.root() / label);
    if (!text) Fail(pointer, "an existing prefab; there is no " + label);
    return prefabFiles_.emplace(name, ParseFile(*text, label)).first->second;
}

std::unique_ptr<GameObject> LoadSession::BuildPrefabTree(const std::string& name,
                                                         const Value& prefab) {
    // The name and the frame are left pushed on return, so that the caller can resolve references
    // against the finished tree. The caller must then pop the frame and restore prefabStack_.
    prefabStack_.push_back(name);
    frames_.emplace_back("prefabs/" + name + ".json", FrameKind::Prefab);
    std::unique_ptr<GameObject> root = BuildObject(prefab, "");
    // Set only now because the root does not exist earlier; FindPath needs it, so Resolve must not
    // run on this frame before this point.
    frames_.back().base = root.get();
    return root;
}

std::unique_ptr<GameObject> LoadSession::BuildInstance(const Value& v, const std::string& pointer) {
    static const std::vector<std::string> known{
        "prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "overrides"};
    for (const auto& [key, value] : v.AsMembers())
        if (std::find(known.begin(), known.end(), key) == known.end())
            Fail(PointerChild(pointer, key),
                 "no key " + key + " on a prefab instance; known: " + JoinNames(known));
    const Value& prefabName = *v.Find("prefab");
    std::string prefabPointer = PointerChild(pointer, "prefab");
    if (!prefabName.IsString() || prefabName.AsString().empty())
        Fail(prefabPointer, "a prefab name");
    const std::string& name = prefabName.AsString();
    // Instancing copies a tree in place, so a cycle would never end. If A holds an instance of B
    // and B one of A, the inner A is found on the stack and the error shows "A -> B -> A".
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end())
        Fail(prefabPointer,
             "a prefab that does not contain itself; " + ChainText(prefabStack_, name));
    bool topLevel = frames_.size() == 1 && frames_.back().kind == FrameKind::Scene;
    std::unique_ptr<GameObject> root =
        ThroughReference(prefabPointer, "prefabs/" + name + ".json", [&] {
            const Value& prefab = PrefabFile(prefabPointer, name);
            std::unique_ptr<GameObject> tree = BuildPrefabTree(name, prefab);
            // References inside the prefab name objects of this instance only: resolve
            // them before overrides rename anything.
            Resolve(frames_.size() - 1);
            frames_.pop_back();
            prefabStack_.pop_back();
            return tree;
        });

    if (topLevel) origins_[root.get()] = v.Find("name") ? PointerChild(pointer, "name") : pointer;
    // The instance's own keys are applied over the values from the prefab, and the overrides after
    // them. An override for "." can therefore replace a position given on the instance.
    for (const auto& [key, value] : v.AsMembers()) {
        if (key == "prefab" || key == "overrides") continue;
        ReadObjectKey(*root, key, value, PointerChild(pointer, key));
    }
    if (const Value* overrides = v.Find("overrides"))
        ApplyOverrides(*root, *overrides, PointerChild(pointer, "overrides"));
    return root;
}

void LoadSession::ApplyOverrides(GameObject& root, const Value& overrides,
                                 const std::string& pointer) {
    if (!overrides.IsObject()) Fail(pointer, "an object of overrides by relative path");
    // Find every target first, so that an override that renames an object does not
    // change what the next path names.
    std::vector<GameObject*> targets;
    for (const auto& [path, body] : overrides.AsMembers()) {
        std::string p = PointerChild(pointer, path);
        GameObject* target = nullptr;
        if (path == ".")
            target = &root;
        else if (!path.empty())
            target = WalkRelative(root, path.rfind("./", 0) == 0 ? path.substr(2) : path);
        if (!target)
            Fail(p, "a path inside the prefab instance (\".\" for its root); " + path +
                        " names nothing");
        targets.push_back(target);
    }
    // There is no "children" key here: overrides change objects that the prefab already has and do
    // not add any.
    static const std::vector<std::string> known{"name",     "tag",      "layer", "active",
                                                "position", "rotation", "scale", "components"};
    size_t i = 0;
    for (const auto& [path, body] : overrides.AsMembers()) {
        // The targets were collected in the same member order, so the counter pairs each body with
        // its object. Both loops must walk the overrides alike for this to hold.
        GameObject& target = *targets[i++];
        std::string p = PointerChild(pointer, path);
        if (!body.IsObject()) Fail(p, "an object of overridden values");
        for (const auto& [key, value] : body.AsMembers()) {
            std::string kp = PointerChild(p, key);
            if (std::find(known.begin(), known.end(), key) == known.end())
                Fail(kp, "no key " + key + " in an override; known: " + JoinNames(known));
            if (key != "components") {
                ReadObjectKey(target, key, value, kp);
                // After a rename, a name clash should point at this override, where the name was
                // written, and not at the instance entry. As elsewhere, this applies to the scene
                // file itself only.
                if (key == "name" && frames_.size() == 1 && frames_.back().kind == FrameKind::Scene)
                    origins_[&target] = kp;
                continue;
            }
            if (!value.IsObject()) Fail(kp, "an object of field values by component type");
            for (const auto& [typeName, fieldValues] : value.AsMembers()) {
                std::string tp = PointerChild(kp, typeName);
                // Overrides address components already on the object by their type name; one that
                // is absent is an error and is not added.
                Component* component = FindComponentNamed(target, typeName);
                if (!component)
                    Fail(tp, detail::WithArticle(typeName) + " component on " + target.path() +
                                 " (components are given by type name)");
                if (component == &target.transform())
                    Fail(tp,
                         "a component other than Transform (override position, rotation "
                         "and scale instead)");
                if (!fieldValues.IsObject()) Fail(tp, "an object of field values");
                for (const auto& [field, fv] : fieldValues.AsMembers())
                    ReadComponentKey(*component, field, fv, PointerChild(tp, field));
            }
        }
    }
}

GameObject& LoadSession::Template(const std::string& pointer, const std::string& name) {
    // Committed templates are tried first, then those finished in this session, then those still
    // being resolved. The order of loading therefore does not matter, and a prefab has one
    // template however often it is referred to.
    if (auto it = db_.templates_.find(name); it != db_.templates_.end()) return *it->second;
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    // A template may refer to itself, or to one that refers back: they are complete
    // trees by the time their references are resolved.
    if (auto it = templatesInProgress_.find(name); it != templatesInProgress_.end())
        return *it->second;
    if (name.empty()) Fail(pointer, "a prefab reference \"prefab:<name>\"");
    std::unique_ptr<GameObject> root = ThroughReference(pointer, "prefabs/" + name + ".json", [&] {
        const Value& prefab = PrefabFile(pointer, name);
        // A template is built on its own, not inside the prefab being instanced.
        auto savedStack = std::move(prefabStack_);
        prefabStack_.clear();
        std::unique_ptr<GameObject> tree = BuildPrefabTree(name, prefab);
        // Registered after the tree is built and before its references are resolved. If A refers
        // to "prefab:B" and B to "prefab:A", resolving B finds A here and does not build it again
        // without end.
        templatesInProgress_[name] = tree.get();
        Resolve(frames_.size() - 1);
        frames_.pop_back();
        templatesInProgress_.erase(name);
        // Restoring the saved stack also drops the name that BuildPrefabTree pushed, so no
        // separate pop is needed.
        prefabStack_ = std::move(savedStack);
        return tree;
    });
    return *templates_.emplace(name, std::move(root)).first->second;
}

// ---- assets --------------------------------------------------------------------

std::string LoadSession::ChainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string out;
    for (const auto& c : chain) out += c + " -> ";
    return out + last;
}

Asset& LoadSession::LoadAsset(const std::string& pointer, const std::string& path) {
    // Assets are shared: fields that give the same path get the same object, whether it was loaded
    // before or earlier in this session.
    if (auto it = db_.cache_.find(path); it != db_.cache_.end()) return *it->second;
    if (auto it = assets_.find(path); it != assets_.end()) return *it->second;
    // An asset enters assets_ only when it has been read completely, so unlike a template it
    // cannot be handed out half done. A cycle is reported as a chain such as "items/a -> items/b
    // -> items/a".
    if (std::find(assetStack_.begin(), assetStack_.end(), path) != assetStack_.end())
        Fail(pointer,
             "an asset that does not refer back to itself; " + ChainText(assetStack_, path));
    if (!IsSafeRelativePath(path))
        Fail(pointer, "an asset path under assets/ (like items/burger); " + path + " is not one");
    std::string label = path + ".json";
    auto text = ReadTextFile(db_.root() / label);
    // Checked outside ThroughReference, so a missing file is reported at the reference that names
    // it and not as an error inside the missing file.
    if (!text) Fail(pointer, "an asset path naming a file; there is no " + label);
    std::unique_ptr<Asset> asset =
        ThroughReference(pointer, label, [&] { return ReadAsset(path, label, *text); });
    return *assets_.emplace(path, std::move(asset)).first->second;
}

std::unique_ptr<Asset> LoadSession::ReadAsset(const std::string& path, const std::string& label,
                                              const std::string& text) {
    Value data = ParseFile(text, label);
    assetStack_.push_back(path);
    frames_.emplace_back(label, FrameKind::Asset);
    if (!data.IsObject()) Fail("", "an asset object {\"type\": <asset type>, ...}");
    const Value* typeName = data.Find("type");
    if (!typeName) Fail("", "an asset object with a \"type\"");
    if (!typeName->IsString()) Fail("/type", "an asset type name");
    const TypeInfo* info = TypeRegistry::Find(typeName->AsString());
    // An unknown name, a component type and an abstract asset type all give the same error, since
    // none of them can be made into an asset.
    if (!info || !info->isAsset || !info->create)
        Fail("/type", "a registered asset type; " + typeName->AsString() + " is not one");
    std::unique_ptr<Object> made = info->create();
    auto* raw = dynamic_cast<Asset*>(made.get());
    if (!raw) Fail("/type", "a registered asset type; " + typeName->AsString() + " is not one");
    made.release();
    std::unique_ptr<Asset> asset(raw);
    asset->SetAssetPath(path);
    std::vector<FieldSlot> fields = asset->Fields();
    for (const auto& [key, value] : data.AsMembers()) {
        // "type" has been used to create the object and is not a field; any other key must name
        // one, or the load fails with the list of known fields.
        if (key == "type") continue;
        std::string p = PointerChild("", key);
        const FieldSlot* slot = asset->FindField(fields, key);
        if (!slot) {
            std::vector<std::string> known;
            for (const FieldSlot& f : fields) known.push_back(f.name);
            Fail(p, "a field of " + info->name + "; " + key +
                        " is not one (known: " + JoinNames(known) + ")");
        }
        ReadField(*slot, value, p);
    }
    // The path stays on assetStack_ while references are resolved. A template built here whose
    // fields load this same asset is therefore refused as a cycle.
    Resolve(frames_.size() - 1);
    frames_.pop_back();
    assetStack_.pop_back();
    return asset;
}

// Moving the unique_ptrs leaves the objects where they are, so references already taken from
// LoadAsset or Template, and pointers stored in fields, remain valid. A session that fails never
// gets here, and its assets and templates are destroyed with it.
void LoadSession::Commit() {
    for (auto& [path, asset] : assets_) db_.cache_.emplace(path, std::move(asset));
    for (auto& [name, root] : templates_) db_.templates_.emplace(name, std::move(root));
    assets_.clear();
    templates_.clear();
}

// ---- public entry points -------------------------------------------------------

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {}

AssetDatabase::~AssetDatabase() = default;

// A repeated load returns the cached object without touching the disk. After a failure the cache
// is unchanged, so a later call reads the file again.
Asset& AssetDatabase::Load(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return *it->second;
    LoadSession session(*this, path + ".json");
    Asset& asset = session.LoadAsset("", path);
    session.Commit();
    return asset;
}

GameObject& AssetDatabase::PrefabTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return *it->second;
    LoadSession session(*this, "prefabs/" + name + ".json");
    // The template is built together with the templates and assets it refers to, and Commit hands
    // them all over at once.
    GameObject& root = session.Template("", name);
    session.Commit();
    return root;
}

const std::vector<std::string>& AssetDatabase::BuildList() {
    // A separate flag, not the size of the list, records that the file was read, so an empty array
    // is a valid result and is not read again.
    if (buildListRead_) return buildList_;
    const std::string label = "scenes/build.json";
    auto text = ReadTextFile(root_ / label);
    if (!text) throw LoadError(label, "", "a build list file (an array of scene names)");
    Value list = ParseFile(*text, label);
    if (!list.IsArray()) throw LoadError(label, "", "an array of scene names");
    std::vector<std::string> names;
    for (size_t i = 0; i < list.AsArray().size(); ++i) {
        const Value& n = list.AsArray()[i];
        // Only the form of the names is checked here; whether a scene file exists for a name shows
        // when that scene is loaded.
        if (!n.IsString() || n.AsString().empty())
            throw LoadError(label, "/" + std::to_string(i), "a scene name");
        names.push_back(n.AsString());
    }
    // Stored after every entry has passed, so a bad entry leaves neither a partial list nor the
    // flag set, and the next call tries again.
    buildList_ = std::move(names);
    buildListRead_ = true;
    return buildList_;
}

const Value& AssetDatabase::Settings() {
    if (settingsRead_) return settings_;
    const std::string label = "settings.json";
    auto text = ReadTextFile(root_ / label);
    if (!text) throw LoadError(label, "", "a settings file (a flat object)");
    Value settings = ParseFile(*text, label);
    if (!settings.IsObject()) throw LoadError(label, "", "a flat object of settings");
    // Nested values and nulls are refused at load time, so readers of the settings find a string,
    // number or boolean under each key.
    for (const auto& [key, value] : settings.AsMembers())
        if (value.IsArray() || value.IsObject() || value.IsNull())
            throw LoadError(label, PointerChild("", key), "a string, number or boolean");
    settings_ = std::move(settings);
    settingsRead_ = true;
    return settings_;
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::LoadSceneFile(const std::string& sceneName) {
    std::string label = "scenes/" + sceneName + ".json";
    // The name is checked before it becomes part of a file path. Subfolders are allowed:
    // "levels/one" reads scenes/levels/one.json.
    if (!IsSafeRelativePath(sceneName)) throw LoadError(label, "", "a scene name under scenes/");
    auto text = ReadTextFile(assets_.root() / label);
    if (!text) throw LoadError(label, "", "a scene file; there is no " + label);
    return LoadSceneValue(ParseFile(*text, label), label);
}

// Takes a parsed value, so a scene need not come from a file; the label then serves just to name
// it in errors.
std::vector<std::unique_ptr<GameObject>> SceneLoader::LoadSceneValue(const Value& scene,
                                                                     const std::string& fileLabel) {
    LoadSession session(assets_, fileLabel);
    auto roots = session.BuildScene(scene, fileLabel);
    // Runs only after BuildScene has succeeded. The roots point to assets and templates that now
    // belong to the database, so it must outlive them.
    session.Commit();
    return roots;
}

}  // namespace sk
