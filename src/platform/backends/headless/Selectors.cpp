#include "platform/backends/headless/Selectors.h"

#include <charconv>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/backends/headless/ScriptSyntax.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/scene/Engine.h"
#include "platform/ui/RectTransform.h"

namespace sk::runner {

const TypeInfo* ComponentType(std::string_view name) {
    const TypeInfo* info = TypeRegistry::Find(name);
    return info && !info->isAsset ? info : nullptr;
}

std::string KnownFields(Reflected& r) {
    std::string known;
    for (const FieldSlot& f : r.Fields())
        known += (known.empty() ? "" : ", ") + std::string(f.name);
    return known.empty() ? "none" : known;
}

std::string NoPart(const std::string& walked, const Value& v, const std::string& part) {
    if (v.IsArray())
        return walked + " has no element " + part + " (it has " +
               std::to_string(v.AsArray().size()) + ")";
    if (v.IsObject()) return walked + " has no member " + part;
    return walked + " is " + v.Dump() + ", which has no part " + part;
}

// The slot a dotted field path reaches from a component: a field, then members of
// records and elements of lists, as far as `path` goes or, with `partial`, as far as
// slots go (the steps taken are in `taken`). nullopt when a step names nothing;
// `error` says which, and `noSuchField` whether the type lacks the first field.
std::optional<FieldSlot> FindSlot(Reflected& r, const std::vector<std::string>& path,
                                  std::string& error, bool* noSuchField = nullptr,
                                  bool partial = false, size_t* taken = nullptr) {
    std::vector<FieldSlot> fields = r.Fields();
    const FieldSlot* first = r.FindField(fields, path[0]);
    if (noSuchField) *noSuchField = !first;
    if (!first) {
        error = r.type().name + " has no field " + path[0] + " (fields: " + KnownFields(r) + ")";
        return std::nullopt;
    }
    FieldSlot slot = *first;
    std::string walked = path[0];
    size_t i = 1;
    for (; i < path.size(); ++i) {
        if (partial && !slot.ops->child) break;
        FieldSlot next{};
        if (!slot.ops->child || !slot.ops->child(slot.ptr, path[i], next)) {
            error = NoPart(walked, slot.ops->toValue(slot.ptr), path[i]);
            return std::nullopt;
        }
        slot = next;
        walked += "." + path[i];
    }
    if (taken) *taken = i;
    return slot;
}

// A component's (or an asset's) value at a dotted path; `enabled` is a component's
// enabled flag. A reference leads on into its target's fields; past the last
// reflected step (a value type with no slots of its own), the path goes on through
// the value's JSON members and elements.
std::optional<Value> ReadField(Reflected& r, const std::vector<std::string>& path,
                               std::string& error, bool* noSuchField = nullptr) {
    if (auto* c = dynamic_cast<Component*>(&r); c && path.size() == 1 && path[0] == "enabled") {
        std::vector<FieldSlot> fields = c->Fields();
        if (!c->FindField(fields, "enabled")) {
            if (noSuchField) *noSuchField = false;
            return Value(c->enabled());
        }
    }
    size_t taken = 0;
    auto slot = FindSlot(r, path, error, noSuchField, true, &taken);
    if (!slot) return std::nullopt;
    std::string walked;
    for (size_t i = 0; i < taken; ++i) walked += (i ? "." : "") + path[i];
    // A reference to a component or an asset leads on into that one's fields.
    if (taken < path.size() && slot->ops->refTarget) {
        Object* o = slot->ops->refTarget(slot->ptr);
        auto* target = dynamic_cast<Reflected*>(o);
        if (!o) {
            error = walked + " is null, which has no part " + path[taken];
            return std::nullopt;
        }
        if (target) {
            std::vector<std::string> rest(path.begin() + std::ptrdiff_t(taken), path.end());
            auto v = ReadField(*target, rest, error);
            if (!v) error = walked + ": " + error;
            return v;
        }
    }
    Value v = slot->ops->toValue(slot->ptr);
    for (size_t i = taken; i < path.size(); ++i) {
        const Value* next = nullptr;
        if (v.IsObject()) {
            next = v.Find(path[i]);
        } else if (v.IsArray()) {
            const std::string& k = path[i];
            size_t index = 0;
            auto res = std::from_chars(k.data(), k.data() + k.size(), index);
            if (!k.empty() && res.ec == std::errc() && res.ptr == k.data() + k.size() &&
                index < v.AsArray().size())
                next = &v.AsArray()[index];
        }
        if (!next) {
            error = NoPart(walked, v, path[i]);
            return std::nullopt;
        }
        Value copy = *next;
        v = std::move(copy);
        walked += "." + path[i];
    }
    return v;
}

struct Selector {
    std::string type;
    std::vector<std::pair<std::string, std::string>> conditions;  // field path, text
};

// "Type[field=value][other=value]"; false when the text is no selector.
bool ParseSelector(const std::string& text, Selector& out) {
    size_t open = text.find('[');
    out.type = text.substr(0, open);
    if (out.type.empty()) return false;
    size_t i = open;
    while (i != std::string::npos && i < text.size()) {
        if (text[i] != '[') return false;
        size_t close = text.find(']', i);
        if (close == std::string::npos) return false;
        std::string inner = text.substr(i + 1, close - i - 1);
        size_t eq = inner.find('=');
        if (eq == std::string::npos || eq == 0) return false;
        out.conditions.emplace_back(inner.substr(0, eq), inner.substr(eq + 1));
        i = close + 1;
    }
    return true;
}

// A condition compares texts: a text field as it is (or as a JSON string literal, for
// texts with brackets or blanks), any other value as JSON, numbers as expect does.
bool ConditionMatches(const Value& v, const std::string& text) {
    std::optional<Value> parsed;
    try {
        parsed = Value::Parse(text);
    } catch (const std::exception&) {
    }
    if (v.IsString()) {
        if (v.AsString() == text) return true;
        return text.size() >= 2 && text.front() == '"' && parsed && parsed->IsString() &&
               parsed->AsString() == v.AsString();
    }
    return parsed && ValuesEqual(v, *parsed);
}

Target ResolveBase(Engine& e, const std::string& whole);
std::string Nth(int64_t index);
std::optional<Target> Select(Engine& e, const TypeInfo& type, const Selector& sel, int64_t index,
                             const std::string& whole);
Target FollowReference(const Target& from, const std::string& walked, const std::string& step);
std::optional<Value> ObjectProperty(GameObject& go, const std::string& prop);
Value Vec(Vector3 v);

std::vector<GameObject*> AllObjects(Engine& e) {
    std::vector<GameObject*> all;
    for (Scene* s : e.loadedScenes())
        for (GameObject* go : s->allObjects())
            if (!go->pendingDestroy) all.push_back(go);
    return all;
}

Target Resolve(Engine& e, const std::string& text) {
    if (text.empty()) Fail("an empty target names nothing");
    // Split off "->" steps, outside selector brackets.
    std::vector<std::string> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '[')
            ++depth;
        else if (text[i] == ']')
            --depth;
        else if (depth == 0 && text.compare(i, 2, "->") == 0) {
            parts.push_back(text.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    parts.push_back(text.substr(start));
    Target t = ResolveBase(e, parts[0]);
    std::string walked = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) {
        t = FollowReference(t, walked, parts[i]);
        walked += "->" + parts[i];
    }
    return t;
}

Target ResolveBase(Engine& e, const std::string& whole) {
    std::string text = whole;
    int64_t index = 1;
    size_t hash = text.rfind('#');
    size_t bracket = text.rfind(']');
    if (hash != std::string::npos && (bracket == std::string::npos || hash > bracket) &&
        hash + 1 < text.size() &&
        text.find_first_not_of("0123456789", hash + 1) == std::string::npos) {
        index = ParseInteger(text.substr(hash + 1), "the match number in " + whole, 1, 1000000000);
        text = text.substr(0, hash);
    }
    Selector sel;
    bool bracketed = text.find('[') != std::string::npos;
    if (bracketed || (text.find('/') == std::string::npos && ComponentType(text))) {
        if (!ParseSelector(text, sel))
            Fail(whole + " is not a selector (Type or Type[field=value])");
        const TypeInfo* type = ComponentType(sel.type);
        if (!type) Fail(whole + ": there is no component type " + sel.type);
        if (auto found = Select(e, *type, sel, index, whole)) return *found;
        if (bracketed) Fail(whole + " names nothing: no such " + Nth(index) + sel.type);
    }
    // A hierarchy path, in every loaded scene; a leading slash names the root.
    if (text.size() > 1 && text[0] == '/') text.erase(0, 1);
    int64_t seen = 0;
    for (GameObject* go : AllObjects(e))
        if (go->path() == text && ++seen == index) return {go, nullptr};
    if (ComponentType(text))
        Fail(whole + " names nothing: no " + Nth(index) + text +
             " component, nor an object at that path");
    if (seen > 0)
        Fail(whole + " names nothing: only " + std::to_string(seen) + " objects at the path " +
             text);
    Fail(whole + " names nothing: no object at that path in the loaded scenes");
}

// The target as the script wrote it, with the object's path when that differs.
std::string Describe(const std::string& targetText, const GameObject& go) {
    std::string path = go.path();
    return path == targetText ? targetText : targetText + " (" + path + ")";
}

std::string Nth(int64_t index) {
    return index == 1 ? std::string() : "#" + std::to_string(index) + " ";
}

std::optional<Target> Select(Engine& e, const TypeInfo& type, const Selector& sel, int64_t index,
                             const std::string& whole) {
    int64_t seen = 0;
    // A condition on a field that no candidate has is a mistake in the script, not
    // a miss (derived types may add fields, so one candidate having it is enough).
    std::vector<std::string> unknownField(sel.conditions.size());
    std::vector<bool> fieldSeen(sel.conditions.size(), false);
    for (GameObject* go : AllObjects(e)) {
        for (const auto& c : go->components()) {
            if (!type.IsInstance(c.get())) continue;
            bool match = true;
            for (size_t k = 0; k < sel.conditions.size(); ++k) {
                std::string error;
                bool noSuchField = false;
                auto v = ReadField(*c, Split(sel.conditions[k].first, '.'), error, &noSuchField);
                // A field the component lacks may be one of its object's.
                if (noSuchField) {
                    if (auto own = ObjectProperty(*go, sel.conditions[k].first)) {
                        v = own;
                        noSuchField = false;
                    }
                }
                if (noSuchField)
                    unknownField[k] = error;
                else
                    fieldSeen[k] = true;
                if (!v || !ConditionMatches(*v, sel.conditions[k].second)) match = false;
            }
            if (match && ++seen == index) return Target{go, c.get()};
        }
    }
    for (size_t k = 0; k < sel.conditions.size(); ++k)
        if (!fieldSeen[k] && !unknownField[k].empty()) Fail(whole + ": " + unknownField[k]);
    return std::nullopt;
}

// The component on `t` that `typeName` names: the target's own one when it is of
// that type, else the object's first.
Component* ComponentOf(const Target& t, const TypeInfo& type) {
    if (t.component && type.IsInstance(t.component)) return t.component;
    for (const auto& c : t.object->components())
        if (type.IsInstance(c.get())) return c.get();
    return nullptr;
}

Target FollowReference(const Target& from, const std::string& walked, const std::string& step) {
    std::vector<std::string> path = Split(step, '.');
    for (const auto& p : path)
        if (p.empty()) Fail(walked + "->" + step + ": an empty field name");
    Component* c = from.component;
    if (const TypeInfo* type = ComponentType(path[0]); type && path.size() > 1) {
        c = ComponentOf(from, *type);
        if (!c) Fail(Describe(walked, *from.object) + " has no " + path[0] + " component");
        path.erase(path.begin());
    }
    if (!c)
        Fail(walked + " is an object, not a component: name the field as " + walked +
             "->Component.field");
    std::string error;
    auto slot = FindSlot(*c, path, error);
    if (!slot) Fail(walked + "->" + step + ": " + error);
    if (!slot->ops->refTarget) Fail(walked + "->" + step + " is not a reference field");
    Object* o = slot->ops->refTarget(slot->ptr);
    if (!o) Fail(walked + "->" + step + " names nothing: the reference is empty");
    if (auto* go = dynamic_cast<GameObject*>(o)) return {go, nullptr};
    if (auto* comp = dynamic_cast<Component*>(o)) return {&comp->gameObject(), comp};
    Fail(walked + "->" + step + " refers to " + o->DescribeForLog() + ", not a scene object");
}

// The object's own properties; nullopt for any other name.
std::optional<Value> ObjectProperty(GameObject& go, const std::string& prop) {
    Transform& tr = go.transform();
    if (prop == "active") return Value(go.activeSelf());
    if (prop == "activeInHierarchy") return Value(go.activeInHierarchy());
    if (prop == "name") return Value(go.name);
    if (prop == "tag") return Value(go.tag);
    if (prop == "layer") return Value(go.layer);
    if (prop == "position") return Vec(tr.position());
    if (prop == "localPosition") return Vec(tr.localPosition);
    if (prop == "localScale") return Vec(tr.localScale);
    if (prop == "eulerAngles") return Vec(tr.eulerAngles());
    if (prop == "localEulerAngles") return Vec(tr.localEulerAngles());
    return std::nullopt;
}

// A UI element's rect in screen pixels, origin bottom-left, as the event system
// hit-tests it.
Value ScreenRect(const GameObject& go, const std::string& targetText) {
    const auto* rt = go.GetComponent<RectTransform>();
    if (!rt)
        Fail(Describe(targetText, go) +
             " has no RectTransform, so no screenRect: it is not a "
             "UI element");
    Rect r = rt->GetScreenRect();
    Value v = Value::MakeObject();
    v["x"] = r.x;
    v["y"] = r.y;
    v["width"] = r.width;
    v["height"] = r.height;
    return v;
}

Value Property(const Target& t, const std::string& prop, const std::string& targetText) {
    GameObject& go = *t.object;
    if (auto v = ObjectProperty(go, prop)) return *v;
    if (prop == "screenRect") return ScreenRect(go, targetText);
    size_t dot = prop.find('.');
    if (dot == std::string::npos)
        Fail("unknown property " + prop +
             " (active, activeInHierarchy, name, tag, layer, position, localPosition, "
             "localScale, eulerAngles, localEulerAngles, screenRect or Component.field)");
    std::string typeName = prop.substr(0, dot);
    const TypeInfo* type = ComponentType(typeName);
    if (!type) Fail(prop + ": there is no component type " + typeName);
    Component* c = ComponentOf(t, *type);
    if (!c) Fail(Describe(targetText, go) + " has no " + typeName + " component");
    std::vector<std::string> path = Split(prop.substr(dot + 1), '.');
    for (const auto& p : path)
        if (p.empty()) Fail(prop + ": an empty field name");
    std::string error;
    auto v = ReadField(*c, path, error);
    if (!v) Fail(targetText + " " + prop + ": " + error);
    return *v;
}

Value Vec(Vector3 v) {
    return detail::VectorToValue(&v.x, 3);
}

}  // namespace sk::runner
