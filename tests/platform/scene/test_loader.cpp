// Values, reflection and the scene loader: fields read back as authored, prefab
// instances with overrides, "prefab:" templates, and broken files rejected with the
// file, the JSON pointer and what was expected.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Value.h"
#include "platform/scene/SceneLoader.h"

namespace sk {

namespace {

// Lives in the unnamed namespace, yet code in the same source file can still name it as
// sk::Flavor, as the macro below does from global scope.
enum class Flavor { Sweet, Salty, Sour };

}  // namespace
}  // namespace sk

// The names are given in the order of the enumerators. They are the spellings JSON uses, and the
// error for a bad name lists them.
SK_ENUM_NAMES(sk::Flavor, "Sweet", "Salty", "Sour");

namespace sk {
namespace {

// An asset that can refer to another asset through upgrade, which makes chains and cycles
// possible. model exists to be refused: an asset file that names a scene object fails to load.
class LoaderItem : public Asset {
    SK_TYPE(LoaderItem)
public:
    std::string title;
    int32_t price = 0;
    Ref<LoaderItem> upgrade;
    Ref<GameObject> model;
    template <class V>
    void Reflect(V& v) {
        v.Field("title", title);
        // The bounds are part of the field, so the loader rejects a price of -1 with "an integer
        // from 0 to 1000000000".
        v.Field("price", price, 0, 1e9);
        v.Field("upgrade", upgrade);
        v.Field("model", model);
    }
};

class LoaderTarget : public Component {
    SK_TYPE(LoaderTarget)
public:
    int32_t hits = 0;
    void Hit() { ++hits; }
    template <class V>
    void Reflect(V& v) {
        v.Field("hits", hits);
        // Makes Hit callable by name. A PersistentCall looks it up under this string, and the
        // loader lists it as known when a scene names another method.
        v.Method("Hit", &LoaderTarget::Hit);
    }
};

// Adds nothing of its own and inherits Hit. It stands in for any derived type when a call is bound
// to the base type's name.
class LoaderTargetPlus : public LoaderTarget {
    SK_TYPE(LoaderTargetPlus)
};

// A plain record, neither component nor asset, used as a list element. Its reference has to be
// resolved inside a vector, and an unknown key inside it is reported with the element's index.
struct LoaderLine {
    std::string label;
    int32_t count = 0;
    Ref<GameObject> where;
    // The default of 1 lies inside the range 1 to 100 declared below, so a record that leaves qty
    // out is valid.
    int32_t qty = 1;
    template <class V>
    void Reflect(V& v) {
        v.Field("label", label);
        v.Field("count", count);
        v.Field("where", where);
        v.Field("qty", qty, 1, 100);
    }
};

// Has a field for each kind of value these tests load: plain numbers, text, vector, colour, enum,
// references to an object, a component and an asset, lists of records and numbers, and a bound
// call.
class LoaderProbe : public Component {
    SK_TYPE(LoaderProbe)
public:
    bool flag = false;
    int32_t count = 0;
    int64_t big = 0;
    float speed = 0;
    std::string label;
    Vector3 offset;
    Color tint;
    Flavor flavor = Flavor::Sweet;
    Ref<GameObject> other;
    Ref<LoaderTarget> target;
    Ref<LoaderItem> item;
    std::vector<LoaderLine> lines;
    std::vector<float> waits;
    PersistentCall onClick;
    template <class V>
    void Reflect(V& v) {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("big", big);
        v.Field("speed", speed);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("tint", tint);
        v.Field("flavor", flavor);
        v.Field("other", other);
        v.Field("target", target);
        v.Field("item", item);
        v.Field("lines", lines);
        // The range applies to the elements, not to the list: [0, 60.5] fails at /waits/1.
        v.Field("waits", waits, 0, 60);
        v.Field("onClick", onClick);
    }
};

// Its object's name keys saved data.
class LoaderKeyed : public Component {
    SK_TYPE(LoaderKeyed)
public:
    template <class V>
    void Reflect(V&) {}
};

SK_REGISTER_ASSET(LoaderItem);
SK_REGISTER_COMPONENT(LoaderTarget, 0);
SK_REGISTER_COMPONENT(LoaderTargetPlus, 0);
SK_REGISTER_COMPONENT(LoaderProbe, 0);
// Registered as keyed, which makes the loader demand a unique object name across the whole scene,
// not just among siblings.
SK_REGISTER_KEYED_COMPONENT(LoaderKeyed, 0);

// ---- values --------------------------------------------------------------------

TEST(ValueTest, ParseDumpAndEquality) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. Getting it back exact shows that
    // whole numbers are not passed through floating point. The dump also keeps the members in the
    // order they were written.
    Value v = Value::Parse(R"({"b": 1, "a": [10, 2.5, "x", null, true], "big": 9007199254740993})");
    EXPECT_EQ(v.Dump(), R"({"b":1,"a":[10,2.5,"x",null,true],"big":9007199254740993})");
    EXPECT_EQ(v.Find("big")->AsInt(), 9007199254740993);
    EXPECT_EQ(v.Find("missing"), nullptr);

    // Numbers compare by value; objects as sets of members.
    EXPECT_EQ(Value::Parse("10"), Value::Parse("10.0"));
    EXPECT_FALSE(Value::Parse("10") == Value::Parse("10.5"));
    // The order of members does not matter and 2 equals 2.0 at any depth. The checks after this
    // one set the limits: an extra member, another array order or another kind of value makes two
    // values unequal.
    EXPECT_EQ(Value::Parse(R"({"a": 1, "b": [2]})"), Value::Parse(R"({"b": [2.0], "a": 1})"));
    EXPECT_FALSE(Value::Parse(R"({"a": 1})") == Value::Parse(R"({"a": 1, "b": 2})"));
    EXPECT_FALSE(Value::Parse("[1, 2]") == Value::Parse("[2, 1]"));
    EXPECT_FALSE(Value::Parse("1") == Value::Parse("true"));
    EXPECT_FALSE(Value::Parse(R"("1")") == Value::Parse("1"));

    Value built;
    built["k"] = 3;
    // Assigning to an existing key replaces its value, even with another type, and adds no second
    // member.
    built["k"] = "replaced";
    EXPECT_EQ(built.Dump(), R"({"k":"replaced"})");
}

TEST(ValueTest, ParseErrorCarriesLineAndColumn) {
    try {
        Value::Parse("{\n  \"a\": [1, 2,\n}");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

TEST(ValueTest, NestingIsLimitedBeforeAnythingIsBuilt) {
    // Writes all openers and then all closers. With {"k": the innermost pair has no value and is
    // malformed itself, so the depth error can be reported only if the depth is checked before the
    // parser gets that far.
    const auto nested = [](int depth, const char* open, const char* close) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Exactly kMaxDepth levels are still accepted; the error starts one level deeper.
    EXPECT_TRUE(Value::Parse(nested(Value::kMaxDepth, "[", "]")).IsArray());
    // Brackets inside strings are text, escaped quotes included.
    EXPECT_TRUE(Value::Parse("[\"\\\"[[[[\"]").IsArray());
    for (const char* open : {"[", "{\"k\":"}) {
        const char* close = open[0] == '[' ? "]" : "}";
        try {
            Value::Parse(" \n" + nested(30000, open, close));
            ADD_FAILURE() << "no error for " << open;
        } catch (const std::invalid_argument& e) {
            // The 129th opener is the first one too many. A bracket is one character wide, so it
            // sits at column 129. {"k": is five wide, so its brace comes after 128 * 5 characters,
            // at column 641, which is 129 * 5 - 4.
            std::string column = std::to_string(open[0] == '[' ? 129 : 129 * 5 - 4);
            EXPECT_EQ(std::string(e.what()), "parse error at line 2, column " + column +
                                                 ": arrays and objects nested deeper than 128 "
                                                 "levels");
        }
    }
}

TEST(ReflectionTest, SecondRegistrationOfANameKeepsTheFirst) {
    const TypeInfo& first = LoaderProbe::StaticType();
    // The second entry carries the same name but other contents, among them a null pointer where
    // the first has its create function. The call must hand back the entry already there,
    // unchanged.
    const TypeInfo& again =
        TypeRegistry::Register(TypeInfo{"LoaderProbe", 5, true, false, nullptr, typeid(int)});
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.executionOrder, 0);
    EXPECT_TRUE(again.create);
    EXPECT_EQ(TypeRegistry::Find("LoaderProbe"), &first);
}

TEST(ReflectionTest, PersistentCallWithoutTargetOrMethodThrowsMissingReference) {
    // With no target there is nothing to search, so Invoke throws. The component and the method
    // are looked up at each Invoke, which is why the edits to call below take effect at once.
    PersistentCall call{nullptr, "LoaderTarget", "Hit"};
    EXPECT_THROW(call.Invoke(), MissingReferenceError);
    GameObject go("Button");
    auto& t = go.AddComponent<LoaderTarget>();
    call.target = &go;
    call.Invoke();
    EXPECT_EQ(t.hits, 1);
    call.method = "Nope";
    EXPECT_THROW(call.Invoke(), MissingReferenceError);
    call.method = "Hit";
    // The method name is valid again, but the object has no LoaderProbe, so the component lookup
    // is what fails here.
    call.component = "LoaderProbe";
    EXPECT_THROW(call.Invoke(), MissingReferenceError);

    // A call bound to a type reaches a component derived from it.
    GameObject derived("Derived");
    auto& plus = derived.AddComponent<LoaderTargetPlus>();
    PersistentCall{&derived, "LoaderTarget", "Hit"}.Invoke();
    EXPECT_EQ(plus.hits, 1);
}

// ---- the loader ----------------------------------------------------------------

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id separates processes and the counter separates tests inside one process,
        // so no two fixtures share a directory.
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("sk-loader-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(root);
        // burger refers to cheese, so loading one asset has to load a second one through its
        // fields.
        Write(
            "items/burger.json",
            R"({"type": "LoaderItem", "title": "Burger", "price": 12, "upgrade": "items/cheese"})");
        Write("items/cheese.json", R"({"type": "LoaderItem", "title": "Cheeseburger"})");
        // Paths inside a prefab start at the prefab's own root: "Counter" is its child and "." is
        // the root itself. Tests count on an instance resolving them to its own objects.
        Write("prefabs/stall.json", R"({
            "name": "Stall",
            "components": [{"type": "LoaderProbe", "other": "Counter", "target": "Counter",
                            "lines": [{"label": "self", "where": "."}]}],
            "children": [{"name": "Counter", "components": [{"type": "LoaderTarget"}]},
                         {"name": "Sign"}]
        })");
        db = std::make_unique<AssetDatabase>(root);
    }
    void TearDown() override {
        // The database owns the cached assets and templates, so it is released before its
        // directory is removed.
        db.reset();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        // Creates missing folders and replaces an existing file, which lets a test change an asset
        // between two loads.
        auto file = root / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::vector<std::unique_ptr<GameObject>> Load(const std::string& sceneText) {
        // Each load overwrites the same file, so errors in the scene itself name scenes/Test.json.
        Write("scenes/Test.json", sceneText);
        return SceneLoader(*db).LoadSceneFile("Test");
    }
    static GameObject& At(const std::vector<std::unique_ptr<GameObject>>& roots,
                          std::string_view path) {
        // The first segment picks a root and the rest is left to Transform::Find.
        // "Row/Left/Counter" looks for root Row and then for "Left/Counter" below it. Without a
        // slash, substr returns the whole path and the root itself is the answer.
        size_t slash = path.find('/');
        for (auto& r : roots)
            if (r->name == path.substr(0, slash)) {
                if (slash == std::string_view::npos) return *r;
                Transform* t = r->transform().Find(path.substr(slash + 1));
                if (t) return t->gameObject();
            }
        // Reached when no root has the name, or when the rest of the path is not found under any
        // root that has it. Throwing names the bad path, where a null reference would just crash
        // the test.
        throw std::runtime_error("no object " + std::string(path));
    }
    std::filesystem::path root;
    std::unique_ptr<AssetDatabase> db;
};

TEST_F(LoaderTest, GoodSceneReadsBackAsAuthored) {
    // Values at the edges: the smallest int32, an integer beyond what a double can hold, a
    // fraction with no exact float, and both ends of the waits range. The records spell out every
    // field, because the value read back contains them all and an omitted key would make the
    // comparison fail.
    const std::string probe = R"({
        "flag": true, "count": -2147483648, "big": 9007199254740993, "speed": 0.1,
        "label": "hello", "offset": [1.5, -2, 0.25], "tint": [1, 0.5, 0.2, 0.75],
        "flavor": "Sour", "other": "Root/Child", "target": "Root/Child",
        "item": "items/burger",
        "lines": [{"label": "a", "count": 3, "where": "Dup", "qty": 2}, {"label": "b", "count": 0, "where": null, "qty": 100}],
        "waits": [0, 0.5, 60],
        "onClick": {"target": "Root/Child", "component": "LoaderTarget", "method": "Hit"}
    })";
    // Parsed twice because the copy that goes into the scene gains type and enabled. authored
    // stays free of them, as the loop below looks up each of its keys as a field of the probe.
    Value authored = Value::Parse(probe);
    Value component = Value::Parse(probe);
    component["type"] = "LoaderProbe";
    component["enabled"] = false;
    // Layers are given once by name and once by number, and both forms must work. The two objects
    // named Dup make the reference in lines ambiguous on purpose.
    Value scene = Value::Parse(R"({"objects": [
        {"name": "Root", "tag": "Stand", "layer": "Ignore Raycast", "active": false,
         "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [],
         "children": [{"name": "Child", "layer": 5, "components": [{"type": "LoaderTarget", "hits": 4}]}]},
        {"name": "Dup"}, {"name": "Dup"}
    ]})");
    scene["objects"].AsArray()[0]["components"].Push(component);
    auto roots = Load(scene.Dump());

    ASSERT_EQ(roots.size(), 3u);
    GameObject& r = *roots[0];
    EXPECT_EQ(r.tag, "Stand");
    EXPECT_EQ(r.layer, kIgnoreRaycastLayer);
    EXPECT_FALSE(r.activeSelf());
    EXPECT_EQ(r.transform().localPosition, Vector3(1, 2, 3));
    EXPECT_NEAR(r.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(r.transform().localScale, Vector3(2, 2, 2));
    // The loader returns trees that belong to no scene yet; the caller owns them.
    EXPECT_EQ(r.scene(), nullptr);
    GameObject& child = At(roots, "Root/Child");
    EXPECT_EQ(child.layer, kUILayer);
    EXPECT_EQ(child.GetComponent<LoaderTarget>()->hits, 4);

    auto* p = r.GetComponent<LoaderProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->enabled());
    auto fields = p->Fields();
    // Turns each field back into a Value and compares it with the authored one. References must
    // therefore come back as the path or asset name they were written with, not merely point at
    // the right object.
    for (const auto& [key, value] : authored.AsMembers()) {
        const FieldSlot* f = p->FindField(fields, key);
        ASSERT_NE(f, nullptr) << key;
        EXPECT_EQ(f->ops->toValue(f->ptr), value) << key << ": " << f->ops->toValue(f->ptr).Dump();
    }
    EXPECT_EQ(p->big, 9007199254740993);
    EXPECT_EQ(p->target.get(), child.GetComponent<LoaderTarget>());
    EXPECT_EQ(p->lines[0].where.get(), roots[1].get());  // the first of same-named siblings
    EXPECT_EQ(p->item->title, "Burger");
    EXPECT_EQ(p->item->upgrade->title, "Cheeseburger");
    EXPECT_EQ(&db->Load<LoaderItem>("items/burger"), p->item.get());  // cached, shared
    // The call reaches Child although Root is inactive and the probe is disabled, and hits goes
    // from the authored 4 to 5.
    p->onClick.Invoke();
    EXPECT_EQ(child.GetComponent<LoaderTarget>()->hits, 5);
}

TEST_F(LoaderTest, HexColoursAndNumbersThatAreWholeDoubles) {
    auto roots = Load(R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderProbe", "tint": "#FF000080", "count": 10.0, "offset": [0, 0, 0]}]}]})");
    auto* p = roots[0]->GetComponent<LoaderProbe>();
    // The last two hex digits are alpha: 80 is 128, so alpha is 128 / 255. The plain digits FF and
    // 00 give exactly 1 and 0.
    EXPECT_EQ(p->tint, Color(1, 0, 0, 128 / 255.0f));
    // 10.0 has a fraction part of zero and is accepted for an integer field, while 2.5 is an error
    // in the table of broken cases.
    EXPECT_EQ(p->count, 10);
}

TEST_F(LoaderTest, AFieldGivenTwiceKeepsTheLastValue) {
    // Only a value built in code can carry a key twice. The first list's pending
    // reference must not land in the second list, which reuses its storage.
    Value component = Value::Parse(R"({"type": "LoaderProbe"})");
    // Appends to the member list directly, because operator[] would replace the first value
    // instead of adding a second.
    component.AsMembers().emplace_back("lines", Value::Parse(R"([{"where": "A"}])"));
    component.AsMembers().emplace_back("lines", Value::Parse(R"([{"label": "second"}])"));
    Value scene = Value::Parse(R"({"objects": [{"name": "A", "components": []}]})");
    scene["objects"].AsArray()[0]["components"].Push(component);
    // No file of this name is written; the scene comes from the value alone.
    auto roots = SceneLoader(*db).LoadSceneValue(scene, "scenes/Code.json");
    auto* p = roots[0]->GetComponent<LoaderProbe>();
    ASSERT_EQ(p->lines.size(), 1u);
    EXPECT_EQ(p->lines[0].label, "second");
    // A exists, so a stale reference would resolve without any error and show up just here, as a
    // pointer to A.
    EXPECT_EQ(p->lines[0].where.get(), nullptr);
}

TEST_F(LoaderTest, PrefabInstancesOverridesAndTemplates) {
    // Left refers to Right/Counter, an object of the instance listed after it, so references can
    // be resolved only once the whole row is built.
    Write("prefabs/row.json", R"({
        "name": "Row",
        "children": [
            {"prefab": "stall", "name": "Left",
             "overrides": {".": {"components": {"LoaderProbe": {"other": "Right/Counter"}}},
                           "Counter": {"components": {"LoaderTarget": {"hits": 3}}}}},
            {"prefab": "stall", "name": "Right"}]
    })");
    // StallA changes its copy in several ways, StallB takes the prefab as it is, and the row nests
    // instances that have overrides of their own. The row is given no name here and keeps "Row"
    // from its file.
    auto roots = Load(R"({"objects": [
        {"name": "Hub"},
        {"prefab": "stall", "name": "StallA", "position": [1, 2, 3],
         "overrides": {"Counter": {"name": "Till", "active": false},
                       ".": {"components": {"LoaderProbe": {"count": 7, "other": "Hub",
                              "lines": [{"label": "hub", "where": "Hub"}]}}}}},
        {"prefab": "stall", "name": "StallB"},
        {"prefab": "row"},
        {"name": "Spawner", "components": [{"type": "LoaderProbe", "other": "prefab:stall",
                                            "item": "items/burger"}]}
    ]})");
    ASSERT_EQ(roots.size(), 5u);

    GameObject& a = At(roots, "StallA");
    auto* pa = a.GetComponent<LoaderProbe>();
    EXPECT_EQ(a.transform().localPosition, Vector3(1, 2, 3));
    EXPECT_EQ(pa->count, 7);
    EXPECT_EQ(pa->other.get(), roots[0].get());  // override refs are scene-absolute
    // Refs inside the prefab were resolved before the override renamed Counter.
    GameObject& till = At(roots, "StallA/Till");
    EXPECT_FALSE(till.activeSelf());
    EXPECT_EQ(pa->target.get(), till.GetComponent<LoaderTarget>());
    // A list in an override replaces the prefab's list as a whole. One line is left, not the
    // prefab's line plus the new one.
    ASSERT_EQ(pa->lines.size(), 1u);
    EXPECT_EQ(pa->lines[0].where.get(), roots[0].get());

    GameObject& b = At(roots, "StallB");
    auto* pb = b.GetComponent<LoaderProbe>();
    // StallA's overrides must not leak into another instance of the same prefab.
    EXPECT_EQ(pb->count, 0);
    EXPECT_EQ(pb->other.get(), &At(roots, "StallB/Counter"));
    // "." was resolved for this instance, so it means StallB and not the prefab or StallA.
    EXPECT_EQ(pb->lines[0].where.get(), &b);

    // Nested instance: overrides in row.json are relative to the row.
    EXPECT_EQ(At(roots, "Row/Left").GetComponent<LoaderProbe>()->other.get(),
              &At(roots, "Row/Right/Counter"));
    EXPECT_EQ(At(roots, "Row/Left/Counter").GetComponent<LoaderTarget>()->hits, 3);
    EXPECT_EQ(At(roots, "Row/Right/Counter").GetComponent<LoaderTarget>()->hits, 0);

    // "prefab:" names a detached template owned by the database, built once.
    GameObject* tmpl = At(roots, "Spawner").GetComponent<LoaderProbe>()->other.get();
    ASSERT_NE(tmpl, nullptr);
    // The field and the database give the same object. Unlike an instance made with a "prefab"
    // key, the template is shared and not copied for each use.
    EXPECT_EQ(tmpl, &db->PrefabTemplate("stall"));
    EXPECT_EQ(tmpl->name, "Stall");
    EXPECT_EQ(tmpl->scene(), nullptr);
    auto* pt = tmpl->GetComponent<LoaderProbe>();
    // The template's own references stay inside it: target is the Counter below the template, not
    // one in the scene.
    EXPECT_EQ(pt->target.get(),
              tmpl->transform().Find("Counter")->gameObject().GetComponent<LoaderTarget>());
    auto again = Load(
        R"({"objects": [{"name": "S", "components": [{"type": "LoaderProbe", "other": "prefab:stall"}]}]})");
    // A second load with the same database finds the template already built and gets the same
    // pointer.
    EXPECT_EQ(again[0]->GetComponent<LoaderProbe>()->other.get(), tmpl);
}

TEST_F(LoaderTest, AFailedLoadKeepsNoAssetsOrTemplates) {
    // The asset is read with the fields, the template while references resolve; the
    // dangling reference after them fails the load.
    Write("items/fresh.json", R"({"type": "LoaderItem", "title": "Old"})");
    // "Nowhere" is what fails. By then the item and the template have already been read, so both
    // must be dropped again with the failed load.
    EXPECT_THROW(Load(R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderProbe", "item": "items/fresh", "other": "prefab:stall", "target": "Nowhere"}]}]})"),
                 LoadError);
    Write("items/fresh.json", R"({"type": "LoaderItem", "title": "New"})");
    Write("prefabs/stall.json", R"({"name": "NewStall"})");
    // The files have changed since the failed load, so the old title or name here would mean that
    // something was kept from it.
    EXPECT_EQ(db->Load<LoaderItem>("items/fresh").title, "New");
    EXPECT_EQ(db->PrefabTemplate("stall").name, "NewStall");
}

TEST_F(LoaderTest, BuildListAndSettings) {
    // Neither file exists yet. The failures must not be remembered, since the same calls succeed
    // once the files are written.
    EXPECT_THROW(db->BuildList(), LoadError);
    EXPECT_THROW(db->Settings(), LoadError);
    Write("scenes/build.json", R"(["Loading", "Main"])");
    Write("settings.json", R"({"adUnit": "abc", "fillRate": 0.5})");
    EXPECT_EQ(db->BuildList(), (std::vector<std::string>{"Loading", "Main"}));
    EXPECT_EQ(db->Settings().Find("adUnit")->AsString(), "abc");
    Write("scenes/build.json", R"(["Changed"])");
    EXPECT_EQ(db->BuildList().size(), 2u);  // read once
}

// One scene that must fail to load, with the error expected for it.
struct BrokenCase {
    // Labels the case in the test output; it is not compared with anything.
    const char* what;
    std::string scene;
    const char* file;  // the file the error names
    // JSON pointer to the offending value. It is empty when the file cannot be parsed, since there
    // is no value to point at.
    const char* pointer;
    // Searched for inside the error's expected text, so a case can leave out the tail of a long
    // message, such as a full list of known fields.
    const char* fragment;
    // The references that led to the file, innermost first.
    std::vector<std::string> referredFrom = {};
};

// Arrays nested `depth` deep as a component's field value.
std::string NestedScene(int depth) {
    return R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "label":
)" + std::string(size_t(depth), '[') +
           std::string(size_t(depth), ']') + "}]}]}";
}

// An error belongs to the file that holds the bad value. For the negative price that is
// items/pricey.json, and referredFrom leads back from items/chain.json to the scene. In a pointer
// a slash inside a key is written ~1 and a tilde ~0, so the key we/ird~ becomes we~1ird~0. Cases
// that name files other than burger, cheese and stall need the test below to write them, except
// where a missing file is the point.
const BrokenCase kBroken[] = {
    {"malformed JSON", "{\"objects\": [\n{\"name\": }", "scenes/Test.json", "", "line 2"},
    {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/type",
     "a registered component type; Nope is not one"},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "nope": 1}]}]})",
     "scenes/Test.json", "/objects/0/components/0/nope",
     "a field of LoaderProbe; nope is not one (known: enabled, flag, count"},
    {"string for int",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": "3"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/count",
     "an integer from -2147483648 to 2147483647"},
    {"float for int",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": 2.5}]}]})",
     "scenes/Test.json", "/objects/0/components/0/count",
     "an integer from -2147483648 to 2147483647"},
    {"int out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "count": 2147483648}]}]})",
     "scenes/Test.json", "/objects/0/components/0/count",
     "an integer from -2147483648 to 2147483647"},
    {"bad enum name",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "flavor": "Bitter"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/flavor", "one of Sweet, Salty, Sour"},
    {"bad colour",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "tint": "#12345G"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/tint", "a colour"},
    {"colour channel above 1",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "tint": [1, 2, 0]}]}]})",
     "scenes/Test.json", "/objects/0/components/0/tint/1", "a number from 0 to 1"},
    {"unknown record key",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "lines": [{"label": "x"}, {"bogus": 1}]}]}]})",
     "scenes/Test.json", "/objects/0/components/0/lines/1/bogus",
     "no field bogus in this record; known: label, count, where"},
    {"dangling reference",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "other": "A/Nowhere"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/other", "A/Nowhere names nothing"},
    {"reference to an object lacking the component",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "target": "A"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/target",
     "an object with a LoaderTarget component at A"},
    {"missing asset",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "item": "items/ghost"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/item", "there is no items/ghost.json"},
    {"duplicate keyed name",
     R"({"objects": [{"name": "Shop", "components": [{"type": "LoaderKeyed"}]},
                                              {"name": "X", "children": [{"name": "Shop", "components": [{"type": "LoaderKeyed"}]}]}]})",
     "scenes/Test.json", "/objects/1/children/0/name",
     "a unique name (the name keys saved data); Shop is used twice"},
    {"nesting too deep", NestedScene(Value::kMaxDepth), "scenes/Test.json", "",
     "valid JSON (parse error at line 2, column 124: arrays and objects nested deeper than 128 "
     "levels)"},
    {"quantity below its range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "lines": [{"qty": 1}, {"qty": 0}]}]}]})",
     "scenes/Test.json", "/objects/0/components/0/lines/1/qty", "an integer from 1 to 100"},
    {"time in a list above its range",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "waits": [0, 60.5]}]}]})",
     "scenes/Test.json", "/objects/0/components/0/waits/1", "a number from 0 to 60"},
    {"negative price in an asset",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "item": "items/chain"}]}]})",
     "items/pricey.json",
     "/price",
     "an integer from 0 to 1000000000",
     {"items/chain.json at /upgrade", "scenes/Test.json at /objects/0/components/0/item"}},
    {"broken JSON in an asset",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "item": "items/torn"}]}]})",
     "items/torn.json",
     "",
     "valid JSON",
     {"scenes/Test.json at /objects/0/components/0/item"}},
    {"name with a slash", R"({"objects": [{"name": "A/B"}]})", "scenes/Test.json",
     "/objects/0/name", "an object name"},
    {"unknown object key, escaped", R"({"objects": [{"name": "A", "we/ird~": 1}]})",
     "scenes/Test.json", "/objects/0/we~1ird~0", "no key we/ird~ on an object"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})", "scenes/Test.json",
     "/objects/0/layer", "a layer number from 0 to 31"},
    {"Transform as a component",
     R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", "scenes/Test.json",
     "/objects/0/components/0/type", "other than Transform"},
    {"asset type as a component",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderItem"}]}]})", "scenes/Test.json",
     "/objects/0/components/0/type", "LoaderItem is an asset type"},
    {"unknown prefab", R"({"objects": [{"prefab": "missing"}]})", "scenes/Test.json",
     "/objects/0/prefab", "there is no prefabs/missing.json"},
    {"unknown template",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "other": "prefab:ghost"}]}]})",
     "scenes/Test.json", "/objects/0/components/0/other", "there is no prefabs/ghost.json"},
    {"bad override path",
     R"({"objects": [{"prefab": "stall", "overrides": {"Counter/Nope": {"active": false}}}]})",
     "scenes/Test.json", "/objects/0/overrides/Counter~1Nope", "Counter/Nope names nothing"},
    {"override of a component the object lacks",
     R"({"objects": [{"prefab": "stall", "overrides": {"Sign": {"components": {"LoaderTarget": {"hits": 1}}}}}]})",
     "scenes/Test.json", "/objects/0/overrides/Sign/components/LoaderTarget",
     "a LoaderTarget component on Stall/Sign"},
    {"unknown override field",
     R"({"objects": [{"prefab": "stall", "overrides": {"Counter": {"components": {"LoaderTarget": {"hitz": 1}}}}}]})",
     "scenes/Test.json", "/objects/0/overrides/Counter/components/LoaderTarget/hitz",
     "a field of LoaderTarget; hitz is not one"},
    {"dangling reference in an override",
     R"({"objects": [{"prefab": "stall", "overrides": {".": {"components": {"LoaderProbe": {"other": "Counter"}}}}}]})",
     "scenes/Test.json", "/objects/0/overrides/./components/LoaderProbe/other",
     "Counter names nothing"},
    {"error inside the prefab file",
     R"({"objects": [{"prefab": "broken"}]})",
     "prefabs/broken.json",
     "/children/0/components/0/count",
     "an integer",
     {"scenes/Test.json at /objects/0/prefab"}},
    {"prefab containing itself",
     R"({"objects": [{"prefab": "loop"}]})",
     "prefabs/loop.json",
     "/children/0/prefab",
     "loop -> loop",
     {"scenes/Test.json at /objects/0/prefab"}},
    {"missing method in a call",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderTarget"},
        {"type": "LoaderProbe", "onClick": {"target": "A", "component": "LoaderTarget", "method": "Nope"}}]}]})",
     "scenes/Test.json", "/objects/0/components/1/onClick/method",
     "a bindable method of LoaderTarget; Nope is not one (known: Hit)"},
    {"call to a component the target lacks", R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderProbe", "onClick": {"target": "A", "component": "LoaderTarget", "method": "Hit"}}]}]})",
     "scenes/Test.json", "/objects/0/components/0/onClick/component",
     "an object with a LoaderTarget component at A"},
    {"asset cycle",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "item": "items/loopA"}]}]})",
     "items/loopB.json",
     "/upgrade",
     "items/loopA -> items/loopB -> items/loopA",
     {"items/loopA.json at /upgrade", "scenes/Test.json at /objects/0/components/0/item"}},
    {"asset referring to a scene object",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "item": "items/scenic"}]}]})",
     "items/scenic.json",
     "/model",
     "an asset cannot refer to scene objects",
     {"scenes/Test.json at /objects/0/components/0/item"}},
};

TEST_F(LoaderTest, BrokenFilesNameFilePointerAndExpectation) {
    // The fault sits in the prefab file, so the error must name this file and a pointer inside it,
    // with the scene as the place that referred to it.
    Write(
        "prefabs/broken.json",
        R"({"name": "B", "children": [{"name": "C", "components": [{"type": "LoaderProbe", "count": true}]}]})");
    Write("prefabs/loop.json", R"({"name": "L", "children": [{"prefab": "loop"}]})");
    // loopA and loopB refer to each other. The cycle is noticed while reading loopB, whose upgrade
    // leads back to loopA, so loopB is the file named in the error.
    Write("items/loopA.json", R"({"type": "LoaderItem", "upgrade": "items/loopB"})");
    Write("items/loopB.json", R"({"type": "LoaderItem", "upgrade": "items/loopA"})");
    Write("items/scenic.json", R"({"type": "LoaderItem", "model": "Hub"})");
    // chain is valid itself and puts one more file between the scene and the bad price, which
    // gives that case two referrers, innermost first.
    Write("items/chain.json", R"({"type": "LoaderItem", "upgrade": "items/pricey"})");
    Write("items/pricey.json", R"({"type": "LoaderItem", "price": -1})");
    Write("items/torn.json", R"({"type": "LoaderItem", )");
    // All cases run against one database and one directory, so a failed load must leave nothing
    // behind that changes the outcome of the next.
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.what);
        try {
            Load(c.scene);
            // Records the failure and lets the loop go on; FAIL would return and skip the
            // remaining cases.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, c.file);
            EXPECT_EQ(e.pointer, c.pointer);
            EXPECT_NE(e.expected.find(c.fragment), std::string::npos) << e.expected;
            EXPECT_EQ(e.referredFrom, c.referredFrom);
            // Rebuilds the tail of the message from the list. Two referrers give " (referred to
            // from X, from Y)", with the closing bracket added below, and an empty list adds
            // nothing.
            std::string from;
            for (const auto& r : c.referredFrom)
                from += (from.empty() ? " (referred to from " : ", from ") + r;
            // The whole message must be made of the separate fields. With an empty pointer both
            // colons remain, as in "items/torn.json: : expected valid JSON".
            EXPECT_EQ(std::string(e.what()), e.file + ": " + e.pointer + ": expected " +
                                                 e.expected + (from.empty() ? "" : from + ")"));
        }
    }
}

}  // namespace

}  // namespace sk
