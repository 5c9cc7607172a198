/*
 * Drives the component lifecycle, the frame loop, routines, delayed calls, destruction and scene
 * switches. Components enter a live scene through Adopt, CreateObject, Instantiate or
 * OnComponentAdded, which give them a sequence number, place them in one ordered list and wake
 * them if their object is active; Start waits for the next pass of pending starts in Frame.
 * Destroy and RequestLoadScene only record a request, which Frame carries out after updates,
 * routines and delayed calls. Impl holds the queues these steps share, and lifecycle callbacks run
 * through Guarded.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <map>
#include <optional>
#include <variant>

#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/GameObject.h"
#include "platform/Guard.h"
#include "platform/Input.h"
#include "platform/UIEventSystem.h"
#include "platform/Journal.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/RandomSource.h"
#include "platform/Ref.h"
#include "platform/SaveNotice.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"

#ifndef SK_DEFAULT_ASSETS_DIR
// Used when the build defines no other directory; being relative, it resolves against the working
// directory.
#define SK_DEFAULT_ASSETS_DIR "assets"
#endif

namespace sk {

namespace {

// The engine that Current() returns. Each engine remembers the one before it and puts it back on
// destruction, so nested engines must be destroyed in reverse order of construction.
Engine* currentEngine = nullptr;
// Slack in seconds for due times. The clocks are sums of frame deltas and can land a hair short:
// at 1.9999995 a wait until 2.0 counts as over instead of costing another frame.
constexpr double kTimeEpsilon = 1e-6;

int OrderOf(const Component& c) { return c.type().executionOrder; }

// Lower executionOrder goes first, and the sequence number breaks ties: with equal orders,
// sequence 5 runs before 9. The binary searches on the behaviour list rely on this, so a sequence
// must be set before its component is inserted.
bool RunsBefore(const Component* a, const Component* b) {
    int oa = OrderOf(*a), ob = OrderOf(*b);
    if (oa != ob) return oa < ob;
    return a->engineState().sequence < b->engineState().sequence;
}

}  // namespace

// Routines and delayed calls are marked dead first and erased later by Frame, because callbacks
// can stop or cancel them while Frame walks the lists by index.
struct Engine::Impl {
    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Culture> culture;
    Engine* previous = nullptr;

    // Every component of a live object, in execution order then creation order.
    std::vector<Component*> behaviours;
    // Held as Refs, so a component destroyed before its Start resolves to null and is skipped.
    std::vector<Ref<Component>> pendingStarts;

    // A suspended coroutine together with the component it belongs to. The entry owns the
    // coroutine frame, which KillRoutine or Frame must destroy explicitly.
    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        // Compared by address only, never dereferenced, so entries can still be matched to an
        // owner whose Ref has gone null.
        Component* ownerRaw;
        Routine::Handle handle;
        bool dead = false;
    };
    std::vector<RoutineEntry> routines;
    // Incremented before use, so ids begin at 1 and 0 stays free to mean that no routine is
    // running.
    uint64_t nextRoutineId = 0;

    struct InvokeEntry {
        Ref<Component> owner;
        Component* ownerRaw;
        // Due time on the scaled clock, so a timeScale of 0 holds the call back.
        double at;
        // Keeps calls with the same due time in the order they were requested.
        uint64_t order;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<InvokeEntry> invokes;
    uint64_t nextInvoke = 0;

    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    // Holds one request at most: a second one before the switch replaces the first, along with its
    // switch step.
    std::optional<std::variant<std::string, int>> pendingLoad;
    std::function<void()> pendingSwitchStep;
    bool inFrame = false;

    void InsertBehaviour(Component* c) {
        auto it = std::upper_bound(behaviours.begin(), behaviours.end(), c, RunsBefore);
        behaviours.insert(it, c);
    }
    // Falls back to a full sweep when the ordered search does not land on the component. Removing
    // one that is not listed changes nothing.
    void RemoveBehaviour(Component* c) {
        auto it = std::lower_bound(behaviours.begin(), behaviours.end(), c, RunsBefore);
        if (it != behaviours.end() && *it == c) {
            behaviours.erase(it);
            return;
        }
        behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), c), behaviours.end());
    }
    uint64_t runningRoutine = 0;  // the routine being resumed right now, if any
    // Safe to repeat, because a dead entry returns at once. The entry stays in the vector so that
    // the indexes used by Frame's loop remain valid.
    void KillRoutine(RoutineEntry& r) {
        if (r.dead) return;
        r.dead = true;
        // A routine that stops itself (or deactivates its own object) is still on the
        // stack; its frame is freed once it has suspended.
        if (r.id == runningRoutine) return;
        if (r.handle) r.handle.destroy();
        r.handle = {};
    }
};

// ---- construction ------------------------------------------------------------

Engine::Engine(EngineConfig config) : impl_(std::make_unique<Impl>()) {
    impl_->previous = currentEngine;
    // Set before the modules and scenes are built, so that Current() already answers during the
    // rest of construction.
    currentEngine = this;
    std::filesystem::path assetsDir = config.assetsDir;
    if (assetsDir.empty()) {
        // An explicit config path wins, then a non-empty environment variable, then the built-in
        // default. A variable set to an empty string counts as unset.
        if (const char* env = std::getenv("STALLKEEPER_ASSETS"); env && *env) assetsDir = env;
        else assetsDir = SK_DEFAULT_ASSETS_DIR;
    }
    impl_->assets = std::make_unique<AssetDatabase>(assetsDir);
    impl_->prefs = std::make_unique<MemoryPrefsStore>();
    impl_->random = std::make_unique<RandomSource>(config.seed);
    impl_->clock = std::make_unique<SystemClock>();
    impl_->culture = std::make_unique<Culture>(Culture::FromEnvironment());
    active_ = std::make_unique<Scene>("Untitled", -1);
    active_->SetLive(true);
    // Objects moved here outlive scene switches, since LoadSceneNow replaces only active_.
    dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    dontDestroy_->SetLive(true);
    // Input is polled first each frame, then the UI turns it into clicks.
    Module<InputModule>();
    Module<UIEventSystem>();
    Module<Journal>();
}

Engine::~Engine() {
    // Set first, so a Quit() called from a teardown callback returns at once.
    quitting_ = true;
    // Disable and destroy steps run, so that subscribers leave static events.
    DestroyAllObjects();
    // Dropping a coroutine handle does not free its frame, so whatever the teardown left behind is
    // destroyed before the vector is cleared.
    for (auto& r : impl_->routines) impl_->KillRoutine(r);
    impl_->routines.clear();
    impl_->behaviours.clear();
    active_.reset();
    dontDestroy_.reset();
    // Modules go after the objects, because DestroyObjectNow calls their OnDestroying hooks.
    modules_.clear();
    moduleOrder_.clear();
    // Restored last, so teardown callbacks still find this engine through Current().
    currentEngine = impl_->previous;
}

Engine& Engine::Current() {
    if (!currentEngine) throw MissingReferenceError("MissingReferenceError: no engine is running");
    return *currentEngine;
}

// For callers that can run without an engine: gives null where Current() throws.
Engine* Engine::TryCurrent() { return currentEngine; }

AssetDatabase& Engine::assets() { return *impl_->assets; }
PrefsStore& Engine::prefs() { return *impl_->prefs; }
// The old store is destroyed here, so a reference taken earlier from prefs() must not be kept
// across this call. SetClock and SetCulture work the same way.
void Engine::SetPrefs(std::unique_ptr<PrefsStore> store) { impl_->prefs = std::move(store); }
RandomSource& Engine::random() { return *impl_->random; }
Clock& Engine::clock() { return *impl_->clock; }
void Engine::SetClock(std::unique_ptr<Clock> clock) { impl_->clock = std::move(clock); }
Culture& Engine::culture() { return *impl_->culture; }
void Engine::SetCulture(const Culture& culture) { impl_->culture = std::make_unique<Culture>(culture); }

// The active scene comes first, which also makes DestroyAllObjects tear it down before the
// persistent objects.
std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    if (dontDestroy_) out.push_back(dontDestroy_.get());
    return out;
}

const std::vector<std::string>& Engine::buildList() { return impl_->assets->BuildList(); }

size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto& r : impl_->routines)
        if (!r.dead) ++n;
    return n;
}

// ---- lifecycle dispatch --------------------------------------------------------

namespace {

// Lists parents before children and stops at an object switched off itself, since nothing below it
// can be active in the hierarchy.
void CollectActiveSubtree(GameObject& go, std::vector<GameObject*>& out) {
    if (!go.activeSelf()) return;
    out.push_back(&go);
    for (Transform* c : go.transform().children()) CollectActiveSubtree(c->gameObject(), out);
}

}  // namespace

static void QueueStart(Engine::Impl& impl, Component& c) {
    auto& st = c.engineState();
    // started is never reset in this code, so enabling a component again does not run Start twice;
    // startQueued prevents duplicate entries while one is waiting.
    if (st.started || st.startQueued) return;
    st.startQueued = true;
    impl.pendingStarts.emplace_back(&c);
}

// Awake needs only an active object and runs once, even for a disabled component; OnEnable also
// needs the component enabled. Calling this again on a component that is already awake and enabled
// does nothing.
static void AwakeAndEnable(Engine::Impl& impl, Component& c) {
    auto& st = c.engineState();
    if (st.destroyed || !c.gameObject().activeInHierarchy()) return;
    if (!st.awoken) {
        st.awoken = true;
        Guarded("Awake", &c, [&] { c.Awake(); });
    }
    // Checked afresh because Awake may have disabled the component, switched its object off or
    // already triggered OnEnable through a nested change.
    if (c.alive() && c.enabled() && !st.enableCalled && c.gameObject().activeInHierarchy()) {
        st.enableCalled = true;
        Guarded("OnEnable", &c, [&] { c.OnEnable(); });
        QueueStart(impl, c);
    }
}

void Engine::OnActiveChanged(GameObject& go, bool wasActiveInHierarchy) {
    bool now = go.activeInHierarchy();
    // The caller passes the state from before its change. Switching on a child under an inactive
    // parent gives false before and after, so no callbacks run until the parent is activated.
    if (now == wasActiveInHierarchy) return;
    std::vector<GameObject*> objs;
    // The subtree of objects whose activeInHierarchy flipped: go and its self-active
    // descendants.
    bool saved = go.activeSelf();
    // Forced on for the walk only: when go has just been switched off, CollectActiveSubtree would
    // otherwise stop at go and no OnDisable would be sent.
    go.SetActiveSelfRaw(true);
    CollectActiveSubtree(go, objs);
    go.SetActiveSelfRaw(saved);
    if (now) {
        for (GameObject* g : objs) {
            // Copy: a step may add components.
            std::vector<Component*> comps;
            for (auto& c : g->components()) comps.push_back(c.get());
            for (Component* c : comps) AwakeAndEnable(*impl_, *c);
        }
    } else {
        for (GameObject* g : objs) {
            for (auto& c : g->components()) {
                auto& st = c->engineState();
                // OnDisable goes only to components that had OnEnable. The flag is cleared before
                // the call, so a nested change cannot send it twice.
                if (st.enableCalled) {
                    st.enableCalled = false;
                    Component* raw = c.get();
                    Guarded("OnDisable", raw, [&] { raw->OnDisable(); });
                }
            }
        }
        // Deactivation ends routines for good; activating the object again does not resume them.
        // Delayed calls are not touched here and still fire on an inactive owner.
        for (auto& r : impl_->routines) {
            if (r.dead) continue;
            Component* owner = r.owner.get();
            if (!owner || !owner->gameObject().activeInHierarchy()) impl_->KillRoutine(r);
        }
        for (GameObject* g : objs)
            for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnDeactivated(*g);
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    auto& st = c.engineState();
    // A component not yet awake is left alone, because AwakeAndEnable reads its enabled flag once
    // the object becomes active. Disabling only the component leaves its routines running, as they
    // depend on the object being active.
    if (!st.awoken || st.destroyed || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled() && !st.enableCalled) {
        st.enableCalled = true;
        Guarded("OnEnable", &c, [&] { c.OnEnable(); });
        QueueStart(*impl_, c);
    } else if (!c.enabled() && st.enableCalled) {
        st.enableCalled = false;
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
    }
}

void Engine::OnComponentAdded(Component& c) {
    // Must precede the insertion, which sorts by this number.
    c.engineState().sequence = NextSequence();
    impl_->InsertBehaviour(&c);
    AwakeAndEnable(*impl_, c);
}

// Works in two stages: every object is first placed in the scene and every component listed, and
// only then does the first Awake run, so an Awake can find any object of the new scene.
void Engine::Adopt(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> all;
    for (auto& root : roots) {
        std::vector<GameObject*> stack{root.get()};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            all.push_back(g);
            auto& kids = g->transform().children();
            // Pushed in reverse so that they pop in sibling order: children A, B, C are visited as
            // A with its subtree, then B, then C. Sequence numbers, and so ties in execution
            // order, follow that order.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        GameObject* raw = root.get();
        scene.Adopt(std::move(root));
        scene.AddRoot(*raw);
    }
    // A detached tree is owned through its root; in a scene every node is owned by
    // the scene.
    for (GameObject* g : all)
        if (g->scene() != &scene) scene.Adopt(std::unique_ptr<GameObject>(g));
    std::vector<Component*> toWake;
    for (GameObject* g : all) {
        g->SetScene(&scene);
        for (auto& c : g->components()) {
            c->engineState().sequence = NextSequence();
            impl_->behaviours.push_back(c.get());
            if (g->activeInHierarchy()) toWake.push_back(c.get());
        }
    }
    // Appending everything and sorting once replaces an ordered insert for each component. The
    // list must be in order before the first Awake, which may add components through the binary
    // search.
    std::stable_sort(impl_->behaviours.begin(), impl_->behaviours.end(), RunsBefore);
    std::stable_sort(toWake.begin(), toWake.end(), RunsBefore);
    // The order spans all the trees: a component with executionOrder -10 deep in a hierarchy wakes
    // before a root's component with 0. Each one gets Awake and OnEnable back to back.
    for (Component* c : toWake) {
        if (!c->alive()) continue;
        AwakeAndEnable(*impl_, *c);
    }
}

// ---- objects -------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    // A child joins its parent's scene, so an object created under a persistent parent is
    // persistent too. Without a parent, or when the parent has no scene, the active scene is used.
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *active_;
    if (parent) {
        go.transform().SetParentRaw(parent);
        parent->AddChildRaw(&go.transform());
        scene.Adopt(std::move(owned));
    } else {
        scene.Adopt(std::move(owned));
        scene.AddRoot(go);
    }
    // In a scene that is not live, the components get no sequence number, list entry or Awake
    // here.
    if (scene.isLive()) {
        for (auto& c : go.components()) {
            c->engineState().sequence = NextSequence();
            impl_->InsertBehaviour(c.get());
            AwakeAndEnable(*impl_, *c);
        }
    }
    return go;
}

namespace {

// Builds the copies and records each source and its copy in the map, but copies no component
// fields yet: a field may refer to an object later in the tree, so the map has to be complete
// first. The returned pointer owns the root alone; the caller must take over the other entries of
// created.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map,
                                      std::vector<std::pair<Component*, Component*>>& pairs,
                                      std::vector<GameObject*>& created, bool isRoot) {
    // Only the root's name is marked: Stand with a child Sign becomes Stand(Clone) with Sign.
    auto copy = std::make_unique<GameObject>(isRoot ? src.name + "(Clone)" : src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->SetActiveSelfRaw(src.activeSelf());
    map.map[&src] = copy.get();
    created.push_back(copy.get());
    const Transform& st = src.transform();
    Transform& dt = copy->transform();
    dt.localPosition = st.localPosition;
    dt.localRotation = st.localRotation;
    dt.localScale = st.localScale;
    map.map[&st] = &dt;
    for (auto& c : src.components()) {
        // The new object already has its Transform, whose values were copied above.
        if (c.get() == &st) continue;
        const TypeInfo& info = c->type();
        // A type without a factory is left out of the copy.
        if (!info.create) continue;
        std::unique_ptr<Object> made = info.create();
        auto* comp = dynamic_cast<Component*>(made.get());
        if (!comp) continue;
        // Ownership moves from the Object pointer to the Component pointer. When the cast fails,
        // made still owns the object and frees it.
        made.release();
        std::unique_ptr<Component> owned(comp);
        owned->SetEnabled(c->enabled());
        map.map[c.get()] = comp;
        pairs.emplace_back(c.get(), comp);
        copy->AddComponent(std::move(owned));
    }
    for (Transform* child : st.children()) {
        auto childCopy = CloneTree(child->gameObject(), map, pairs, created, false);
        childCopy->transform().SetParentRaw(&dt);
        dt.AddChildRaw(&childCopy->transform());
        childCopy.release();  // ownership handed to the scene below
    }
    return copy;
}

}  // namespace

GameObject& Engine::Instantiate(GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::vector<GameObject*> created;
    std::unique_ptr<GameObject> root = CloneTree(original, map, pairs, created, true);
    // Both components have the same type, so their field lists match by index. This runs before
    // any Awake, which therefore sees the copied values.
    for (auto& [from, to] : pairs) {
        auto src = from->Fields();
        auto dst = to->Fields();
        for (size_t i = 0; i < dst.size() && i < src.size(); ++i)
            dst[i].ops->copy(dst[i].ptr, src[i].ptr, map);
    }
    GameObject& go = *root;
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *active_;
    if (parent) {
        go.transform().SetParentRaw(parent);
        parent->AddChildRaw(&go.transform());
    } else {
        scene.AddRoot(go);
    }
    scene.Adopt(std::move(root));
    for (GameObject* g : created)
        if (g != &go) scene.Adopt(std::unique_ptr<GameObject>(g));
    if (scene.isLive()) {
        // All the clone's components are listed before the first one wakes. Unlike Adopt, waking
        // then goes object by object in tree order, without sorting by executionOrder.
        for (GameObject* g : created)
            for (auto& c : g->components()) {
                c->engineState().sequence = NextSequence();
                impl_->InsertBehaviour(c.get());
            }
        // A clone of an inactive object stays asleep until OnActiveChanged wakes it.
        if (go.activeInHierarchy()) {
            for (GameObject* g : created) {
                if (!g->activeInHierarchy()) continue;
                std::vector<Component*> comps;
                for (auto& c : g->components()) comps.push_back(c.get());
                for (Component* c : comps) AwakeAndEnable(*impl_, *c);
            }
        }
    }
    return go;
}

// Only marks and queues the object, which stays usable until the destroy stage of Frame. The flag
// keeps a second call from queuing it again.
void Engine::Destroy(GameObject& go) {
    if (go.pendingDestroy) return;
    go.pendingDestroy = true;
    impl_->destroyObjects.emplace_back(&go);
}

void Engine::Destroy(Component& c) {
    if (c.engineState().pendingDestroy) return;
    if (&c == &c.gameObject().transform()) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object", &c);
        return;
    }
    c.engineState().pendingDestroy = true;
    impl_->destroyComponents.emplace_back(&c);
}

void Engine::DontDestroyOnLoad(GameObject& go) {
    // Moves the whole tree even when called on a child, since a scene tracks its objects by root.
    // A tree that is already persistent, or that belongs to no scene, is left as it is.
    GameObject& root = go.transform().root()->gameObject();
    Scene* from = root.scene();
    if (!from || from == dontDestroy_.get()) return;
    from->RemoveRoot(root);
    from->TransferSubtree(root, *dontDestroy_);
    dontDestroy_->AddRoot(root);
}

// Runs the final callbacks and cuts the component's ties to the engine, but frees nothing; that is
// left to the caller. OnDisable comes before OnDestroy, and a component that never woke gets
// neither.
static void DestroyComponentNow(Engine::Impl& impl, Component& c) {
    auto& st = c.engineState();
    if (st.enableCalled) {
        st.enableCalled = false;
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
    }
    if (st.awoken && !st.destroyed) {
        st.destroyed = true;
        Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    }
    // Also set for components that never woke, so AwakeAndEnable cannot wake them later.
    st.destroyed = true;
    for (auto& r : impl.routines)
        if (!r.dead && r.ownerRaw == &c) impl.KillRoutine(r);
    // Only marked here, because Frame erases dead entries when it next handles delayed calls.
    for (auto& inv : impl.invokes)
        if (inv.ownerRaw == &c) inv.dead = true;
    impl.RemoveBehaviour(&c);
}

// Goes in stages over the whole subtree: module hooks, then component callbacks, then unlinking,
// then freeing. An OnDestroy can therefore still reach the other objects of its subtree.
static void DestroyObjectNow(Engine& engine, Engine::Impl& impl, GameObject& go) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        // Marks descendants as well, so a Destroy() on one of them from a callback is ignored
        // instead of queued.
        g->pendingDestroy = true;
        for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < engine.modules().size(); ++i) engine.modules()[i]->OnDestroying(*g);
    for (GameObject* g : subtree) {
        std::vector<Component*> comps;
        for (auto& c : g->components()) comps.push_back(c.get());
        for (Component* c : comps) DestroyComponentNow(impl, *c);
    }
    Scene* scene = go.scene();
    // Unlinked only after the callbacks, which may still need the parent. A root is taken off its
    // scene's root list instead.
    if (Transform* p = go.transform().parent()) p->RemoveChildRaw(&go.transform());
    else if (scene) scene->RemoveRoot(go);
    go.transform().SetParentRaw(nullptr);
    // Free children before parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        g->MarkDead();
        if (Scene* s = g->scene()) {
            auto owned = s->Release(*g);
            owned.reset();
        }
    }
}

// ---- routines and delayed calls -----------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // The coroutine frame now belongs to this function, so each path below must either destroy the
    // handle or store it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("a routine cannot start on an inactive object", &owner);
        h.destroy();
        return {};
    }
    uint64_t id = ++impl_->nextRoutineId;
    // The first step runs inside this call, up to the first wait, not in the next frame. An
    // exception kept in the promise is rethrown so that RunGuarded handles it.
    bool ok = RunGuarded("routine", &owner, [&] {
        h.resume();
        if (h.promise().error) std::rethrow_exception(h.promise().error);
    });
    // A routine that finished or failed in its first step is never stored. The caller still gets
    // an id, and stopping it later matches nothing.
    if (!ok || h.done()) {
        h.destroy();
        return {id};
    }
    impl_->routines.push_back({id, Ref<Component>(&owner), &owner, h});
    return {id};
}

// An id that is unknown or already finished changes nothing.
void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : impl_->routines)
        if (r.id == handle.id) impl_->KillRoutine(r);
}

void Engine::StopRoutines(Component& owner) {
    for (auto& r : impl_->routines)
        if (r.ownerRaw == &owner) impl_->KillRoutine(r);
}

// The delay counts from the current scaled time: 0.5 requested at 12.0 is due at 12.5. With a
// delay of 0 the call runs in this frame if requested before the delayed-call stage, otherwise in
// the next.
void Engine::Invoke(Component& owner, std::function<void()> fn, float seconds) {
    impl_->invokes.push_back(
        {Ref<Component>(&owner), &owner, time_.time + double(seconds), ++impl_->nextInvoke, std::move(fn)});
}

void Engine::CancelInvokes(Component& owner) {
    for (auto& inv : impl_->invokes)
        if (inv.ownerRaw == &owner) inv.dead = true;
}

// ---- scenes --------------------------------------------------------------------

void Engine::RequestLoadScene(const std::string& name, std::function<void()> atSwitch) {
    // Nothing is loaded yet. The step runs only once the new scene file has been read, while the
    // old scene is still whole.
    impl_->pendingLoad = name;
    impl_->pendingSwitchStep = std::move(atSwitch);
}
void Engine::RequestLoadScene(int buildIndex) {
    impl_->pendingLoad = buildIndex;
    // Clears the step of an earlier request by name, which this request replaces.
    impl_->pendingSwitchStep = nullptr;
}

void Engine::LoadSceneNow(const std::string& name, const std::function<void()>& atSwitch) {
    SceneLoader loader(*impl_->assets);
    // Read before anything is changed: if this throws, the old scene keeps running and atSwitch is
    // not called.
    auto roots = loader.LoadSceneFile(name);
    // Outside a frame the switch and the new scene's first steps are saved as one;
    // inside one they are part of the frame's batch.
    PrefsBatchScope saving(*this);
    if (atSwitch) atSwitch();
    // Stays -1 for a scene that is not in the build list.
    int index = -1;
    try {
        const auto& list = impl_->assets->BuildList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == name) index = int(i);
    } catch (const LoadError&) {
        // A scene outside the build list (or with no list at all) has no index.
    }
    // Unload the old scene: disable and destroy steps run for each of its objects.
    if (active_) {
        for (GameObject* root : active_->rootObjects()) DestroyObjectNow(*this, *impl_, *root);
    }
    // Drops the starts of components that went with the old scene; those of persistent objects
    // stay queued.
    impl_->pendingStarts.erase(
        std::remove_if(impl_->pendingStarts.begin(), impl_->pendingStarts.end(),
                       [](const Ref<Component>& r) { return !r; }),
        impl_->pendingStarts.end());
    auto old = std::move(active_);
    active_ = std::make_unique<Scene>(name, index);
    // Set before Adopt, so that objects created by an Awake of the new scene are woken at once.
    active_->SetLive(true);
    old.reset();
    // Recorded ahead of Adopt, so the load precedes whatever the new scene's Awake steps may
    // record.
    Module<Journal>().RecordSceneLoad(name);
    Adopt(*active_, std::move(roots));
    // Modules are told after the Awake and OnEnable steps, while the Start steps still wait for
    // the next frame.
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnSceneLoaded(*active_);
}

// ---- the frame -----------------------------------------------------------------

void Engine::Frame(float unscaledDelta) {
    impl_->inFrame = true;
    // Every store write of the frame is saved at once, after the scene load and
    // before rendering: a killed process leaves the state of some frame's end.
    PrefsBatchScope saving(*this);
    time_.unscaledDeltaTime = unscaledDelta;
    // With timeScale 0.5 a delta of 0.02 moves time by 0.01 and unscaledTime by 0.02; with 0 the
    // scaled clock stands still while frames go on counting.
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.time += double(time_.deltaTime);
    time_.unscaledTime += double(unscaledDelta);
    time_.frameCount += 1;

    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->FrameBegin(*this);

    // Pending starts, in execution order; starts queued by a start run too.
    for (int pass = 0; pass < 64 && !impl_->pendingStarts.empty(); ++pass) {
        // The queue is taken whole, so starts queued by these ones land in a new batch for the
        // next pass. After 64 passes the remainder waits for the next frame.
        auto starts = std::move(impl_->pendingStarts);
        impl_->pendingStarts.clear();
        std::vector<Component*> ready;
        for (auto& r : starts)
            if (Component* c = r.get()) {
                // Cleared even if the component is skipped below: one disabled before its Start
                // can then be queued again by its next OnEnable.
                c->engineState().startQueued = false;
                ready.push_back(c);
            }
        std::stable_sort(ready.begin(), ready.end(), RunsBefore);
        for (Component* c : ready) {
            if (!c->alive()) continue;
            auto& st = c->engineState();
            if (st.started || st.destroyed || !c->enabled() || !st.enableCalled ||
                !c->gameObject().activeInHierarchy())
                continue;
            // Set before the call, so a Start that fails is not tried again.
            st.started = true;
            Guarded("Start", c, [&] { c->Start(); });
        }
    }

    {
        // Updates run from a copy, because one may add or remove behaviours. A component that
        // joins during this stage gets its first Update in a later frame.
        std::vector<Ref<Component>> snapshot;
        snapshot.reserve(impl_->behaviours.size());
        for (Component* c : impl_->behaviours) {
            auto& st = c->engineState();
            if (st.started && st.enableCalled && !st.destroyed) snapshot.emplace_back(c);
        }
        for (auto& r : snapshot) {
            Component* c = r.get();
            if (!c) continue;
            auto& st = c->engineState();
            // Checked again, since an earlier Update in this frame may have disabled the
            // component.
            if (!st.enableCalled || st.destroyed || !c->enabled()) continue;
            Guarded("Update", c, [&] { c->Update(); });
        }
    }

    // Routines.
    size_t n = impl_->routines.size();
    // The count was taken before the loop, so a routine started by another one takes its second
    // step in the next frame at the earliest.
    for (size_t i = 0; i < n; ++i) {
        auto* r = &impl_->routines[i];
        if (r->dead) continue;
        Component* owner = r->owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            impl_->KillRoutine(*r);
            continue;
        }
        const RoutineWait& w = r->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            // Follows timeScale and freezes at 0, while the Realtime wait below goes on.
            case RoutineWait::Kind::Scaled: ready = time_.time + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::Realtime:
                ready = time_.unscaledTime + kTimeEpsilon >= w.until;
                break;
            // Strictly later: with w.frame at 10, the routine resumes in frame 11.
            case RoutineWait::Kind::Frame: ready = time_.frameCount > w.frame; break;
            case RoutineWait::Kind::Until: {
                // A missing condition counts as met. One that throws leaves ready false and is
                // polled again next frame.
                RunGuarded("routine wait", owner, [&] { ready = !w.done || w.done(); });
                break;
            }
        }
        if (!ready) continue;
        // The handle is copied out because the resumed code may start routines and move the
        // vector, after which r would dangle.
        Routine::Handle h = r->handle;
        // Lets KillRoutine recognise a routine that stops itself, since a coroutine must not be
        // destroyed while it is executing.
        impl_->runningRoutine = r->id;
        bool ok = RunGuarded("routine", owner, [&] {
            h.resume();
            if (h.promise().error) std::rethrow_exception(h.promise().error);
        });
        impl_->runningRoutine = 0;
        r = &impl_->routines[i];  // the vector may have grown
        // Completes such a stop: the coroutine is suspended or finished by now, so its frame can
        // be freed.
        if (r->dead) {
            if (r->handle) r->handle.destroy();
            r->handle = {};
        } else if (!ok || h.done()) {
            impl_->KillRoutine(*r);
        }
    }
    std::erase_if(impl_->routines, [](const Impl::RoutineEntry& r) { return r.dead; });

    // Delayed calls due by now, in due order.
    {
        std::vector<size_t> due;
        for (size_t i = 0; i < impl_->invokes.size(); ++i) {
            auto& inv = impl_->invokes[i];
            if (!inv.dead && time_.time + kTimeEpsilon >= inv.at) due.push_back(i);
        }
        // Earliest due time first, then request order: calls due at 2.0 (order 7), 2.0 (order 4)
        // and 1.5 (order 9) run as 9, 4, 7.
        std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
            auto& x = impl_->invokes[a];
            auto& y = impl_->invokes[b];
            return x.at != y.at ? x.at < y.at : x.order < y.order;
        });
        // The due calls are moved out and erased before any of them runs, so they may request or
        // cancel delayed calls freely. One requested here waits for the next frame even with no
        // delay.
        std::vector<std::pair<Ref<Component>, std::function<void()>>> calls;
        for (size_t i : due) {
            auto& inv = impl_->invokes[i];
            inv.dead = true;
            calls.emplace_back(inv.owner, std::move(inv.fn));
        }
        std::erase_if(impl_->invokes, [](const Impl::InvokeEntry& e) { return e.dead; });
        for (auto& [owner, fn] : calls) {
            Component* c = owner.get();
            if (!c) continue;
            Guarded("delayed call", c, fn);
        }
    }

    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->AfterRoutines(*this);
    // A separate loop, so every module has finished its AfterRoutines step before the first
    // AfterTweens.
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->AfterTweens(*this);

    // Destroys, then a scene load.
    for (int pass = 0; pass < 16; ++pass) {
        // Teardown callbacks may queue more destroys, which the next pass picks up. Whatever is
        // left after 16 passes waits for the next frame.
        if (impl_->destroyComponents.empty() && impl_->destroyObjects.empty()) break;
        auto comps = std::move(impl_->destroyComponents);
        impl_->destroyComponents.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            // The component may already have gone in an earlier step of this pass.
            if (!c || c->engineState().destroyed) continue;
            GameObject& go = c->gameObject();
            DestroyComponentNow(*impl_, *c);
            c->MarkDead();
            // DetachComponent hands back ownership, and reset() frees the component there.
            go.DetachComponent(*c).reset();
        }
        auto objs = std::move(impl_->destroyObjects);
        impl_->destroyObjects.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyObjectNow(*this, *impl_, *g);
    }
    if (impl_->pendingLoad) {
        // The request is taken out before loading, so one made by the new scene's own Awake steps
        // is kept for the next frame.
        auto load = *impl_->pendingLoad;
        impl_->pendingLoad.reset();
        std::function<void()> atSwitch = std::move(impl_->pendingSwitchStep);
        impl_->pendingSwitchStep = nullptr;
        std::string name;
        if (auto* s = std::get_if<std::string>(&load)) {
            name = *s;
        } else {
            int idx = std::get<int>(load);
            const auto& list = buildList();
            if (idx < 0 || size_t(idx) >= list.size()) {
                std::string msg = "no scene at build index " + std::to_string(idx);
                Log::Error(msg);
                if (onLoadFailed) onLoadFailed(msg);
                // An empty name skips the load below, so after a bad index the current scene
                // simply stays.
                name.clear();
            } else {
                name = list[size_t(idx)];
            }
        }
        if (!name.empty()) {
            try {
                // A failed load is logged and passed to onLoadFailed, and the frame still runs to
                // its end.
                LoadSceneNow(name, atSwitch);
            } catch (const std::exception& e) {
                Log::Error(std::string("scene ") + name + " failed to load: " + e.what());
                if (onLoadFailed) onLoadFailed(e.what());
            }
        }
    }

    saving.Commit();
    // These hooks run only after the frame's store writes have been committed.
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->FrameEnd(*this);
    impl_->inFrame = false;
}

void Engine::Quit() {
    // Only the first call has an effect.
    if (quitting_) return;
    quitting_ = true;
    // The quit steps and the teardown are saved together.
    PrefsBatchScope saving(*this, false);
    // Awoken components on active objects get the quit step, disabled ones included. Refs are used
    // because a quit step may remove components that come later.
    std::vector<Ref<Component>> all;
    for (Component* c : impl_->behaviours)
        if (c->engineState().awoken && c->gameObject().activeInHierarchy()) all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.get()) Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    // Comes after every quit step, so each of them still finds all the objects in place. The
    // destructor repeats it for anything created since.
    DestroyAllObjects();
}

void Engine::DestroyAllObjects() {
    for (Scene* s : loadedScenes())
        for (GameObject* root : s->rootObjects()) DestroyObjectNow(*this, *impl_, *root);
}

// ---- facades -------------------------------------------------------------------

GameObject& Instantiate(GameObject& original, Transform* parent) {
    return Engine::Current().Instantiate(original, parent);
}

Component& InstantiateComponent(Component& original, Transform* parent) {
    GameObject& src = original.gameObject();
    // Clones the whole object and picks the matching component by position, which relies on
    // CloneTree adding components in source order.
    size_t index = 0;
    for (size_t i = 0; i < src.components().size(); ++i)
        if (src.components()[i].get() == &original) index = i;
    GameObject& copy = Engine::Current().Instantiate(src, parent);
    return *copy.components().at(index);
}

// These free functions act on the current engine and throw MissingReferenceError when none exists.
void Destroy(GameObject& go) { Engine::Current().Destroy(go); }
void Destroy(Component& c) { Engine::Current().Destroy(c); }
void DontDestroyOnLoad(GameObject& go) { Engine::Current().DontDestroyOnLoad(go); }

// Takes effect near the end of a frame, so GetActiveScene() still returns the old scene right
// after this call.
void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestLoadScene(name); }
void SceneManager::LoadScene(const std::string& name, std::function<void()> atSwitch) {
    Engine::Current().RequestLoadScene(name, std::move(atSwitch));
}
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestLoadScene(buildIndex); }
Scene& SceneManager::GetActiveScene() { return *Engine::Current().activeScene(); }
// Valid build indexes run from 0 to one less than this count.
int SceneManager::sceneCountInBuildSettings() { return int(Engine::Current().buildList().size()); }

}  // namespace sk
