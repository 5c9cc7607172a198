/*
 * Keeps the list of enabled colliders, answers ray casts over it and turns overlaps into trigger
 * enter and exit steps. Each AfterTweens merges the overlaps found now with contacts_ from the
 * pass before, both sorted by id pair, and stores the new set before any step runs. Between
 * passes, disabling, deactivating or destroying ends contacts through EndContacts. Steps may
 * change colliders and contacts, so delivery works from Ref copies and looks contacts up again.
 */
#include "platform/physics/PhysicsModule.h"

#include <algorithm>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace sk {

namespace {

// The order of contacts_. The merge in AfterTweens and the binary search in FindContact both rely
// on it, so they must keep using the same one.
bool KeyLess(uint64_t alo, uint64_t ahi, uint64_t blo, uint64_t bhi) {
    return alo != blo ? alo < blo : ahi < bhi;
}

bool Quitting() {
    Engine* e = Engine::TryCurrent();
    return e && e->quitting();
}

// An object on its way out (it or an ancestor is to be destroyed) is not told
// about contacts ending because of it.
bool Departing(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().pendingDestroy) return true;
    return false;
}

// Calls the trigger step on every component of self's object, as long as that
// object stays active and the other collider exists.
void SendTo(Collider& self, Collider& other, bool enter) {
    Ref<GameObject> go(&self.gameObject());
    // The list is copied first because a step may add or remove components. One added meanwhile is
    // not told of this contact, and one destroyed meanwhile is skipped.
    std::vector<Ref<Component>> targets;
    targets.reserve(go->components().size());
    for (auto& c : go->components()) targets.emplace_back(c.get());
    Ref<Collider> otherRef(&other);
    const std::string_view step = enter ? "OnTriggerEnter" : "OnTriggerExit";
    for (auto& r : targets) {
        GameObject* g = go.get();
        Collider* o = otherRef.get();
        if (!g || !o || !g->activeInHierarchy()) return;
        Component* c = r.get();
        if (!c || c->engineState().destroyed) continue;
        Guarded(step, c, [c, o, enter] {
            if (enter)
                c->OnTriggerEnter(*o);
            else
                c->OnTriggerExit(*o);
        });
    }
}

}  // namespace

PhysicsModule::~PhysicsModule() {
    // Colliders can outlive the module; with registry_ cleared, their later OnDisable or
    // destructor does nothing.
    for (Collider* c : colliders_) c->registry_ = nullptr;
}

void PhysicsModule::Register(Collider& c) {
    if (c.registry_ == this) return;
    // A collider still listed in another module leaves it without exit steps, so that it is in one
    // list at a time.
    if (c.registry_) c.registry_->Forget(c);
    c.registry_ = this;
    c.registryIndex_ = colliders_.size();
    colliders_.push_back(&c);
}

// Fills the gap with the last collider, in constant time but without keeping the order: taking B
// from A, B, C, D leaves A, D, C with D at index 1. The caller must have checked that c is
// registered here, or the index would point at some other collider.
void PhysicsModule::RemoveFromRegistry(Collider& c) {
    size_t i = c.registryIndex_;
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = i;
    colliders_.pop_back();
    c.registry_ = nullptr;
}

void PhysicsModule::Forget(Collider& c) {
    if (c.registry_ != this) return;
    RemoveFromRegistry(c);
    // Contacts with a side already gone are dropped along the way.
    std::erase_if(contacts_, [&c](const Contact& k) {
        return !k.a || !k.b || k.a.get() == &c || k.b.get() == &c;
    });
}

void PhysicsModule::Unregister(Collider& c) {
    if (c.registry_ != this) return;
    RemoveFromRegistry(c);
    // The collider has left the list before its exit steps run, so a step that enables it again
    // registers it afresh.
    EndContacts([&c](const Contact& k) { return k.a.get() == &c || k.b.get() == &c; });
}

void PhysicsModule::OnDeactivated(GameObject& go) {
    // The predicate may dereference both sides, since EndContacts checks them for null first.
    EndContacts(
        [&go](const Contact& k) { return &k.a->gameObject() == &go || &k.b->gameObject() == &go; });
}

void PhysicsModule::OnDestroying(GameObject& go) {
    EndContacts(
        [&go](const Contact& k) { return &k.a->gameObject() == &go || &k.b->gameObject() == &go; });
}

template <class Pred>
void PhysicsModule::EndContacts(Pred ends) {
    if (contacts_.empty()) return;
    // A contact whose collider is gone ends too (silently: it has no other side to name).
    auto selected = [&ends](const Contact& k) { return !k.a || !k.b || ends(k); };
    // A local list, not the exits_ scratch: a step run from AfterTweens can lead here while exits_
    // is still being walked.
    std::vector<Pending> ended;
    for (const Contact& k : contacts_)
        if (selected(k)) ended.push_back({k.lo, k.hi, k.a, k.b, k.enteredA, k.enteredB});
    if (ended.empty()) return;
    // Erased before delivery, so a step that ends more contacts cannot find these again and send
    // their exits twice.
    std::erase_if(contacts_, selected);
    for (const Pending& p : ended) DeliverExit(p, true);
}

// The result points into contacts_ and holds only until that vector changes, so it must not be
// kept across a trigger step.
PhysicsModule::Contact* PhysicsModule::FindContact(uint64_t lo, uint64_t hi) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::pair{lo, hi},
                               [](const Contact& k, const std::pair<uint64_t, uint64_t>& key) {
                                   return KeyLess(k.lo, k.hi, key.first, key.second);
                               });
    return it != contacts_.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
}

void PhysicsModule::DeliverEnter(uint64_t lo, uint64_t hi) {
    // Each side is looked up afresh: a trigger step may end the contact.
    for (int side = 0; side < 2; ++side) {
        Contact* k = FindContact(lo, hi);
        if (!k) return;
        Collider* a = k->a.get();
        Collider* b = k->b.get();
        if (!a || !b) return;
        if (side == 0) {
            // Marked before the step runs. If a's step disables b, the contact ends with enteredA
            // set and enteredB not, so a can be sent an exit and b, never told of the enter, gets
            // none.
            k->enteredA = true;
            SendTo(*a, *b, true);
        } else {
            k->enteredB = true;
            SendTo(*b, *a, true);
        }
    }
}

// fromRemoval is true for contacts ended by EndContacts and mutes sides on their way out; exits
// found by AfterTweens go to those sides too. Both Refs are read again for the second side,
// because the first side's step may destroy either collider.
void PhysicsModule::DeliverExit(const Pending& p, bool fromRemoval) {
    if (Quitting()) return;
    auto told = [fromRemoval](Collider& c) {
        GameObject& go = c.gameObject();
        return go.activeInHierarchy() && !(fromRemoval && Departing(go));
    };
    if (p.toA) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (a && b && told(*a)) SendTo(*a, *b, false);
    }
    if (p.toB) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (a && b && told(*b)) SendTo(*b, *a, false);
    }
}

void PhysicsModule::AfterTweens(Engine&) {
    // Contacts alone are enough to go on, so that leftover ones can still end.
    if (colliders_.empty() && contacts_.empty()) return;
    candidates_.clear();
    for (Collider* c : colliders_)
        if (c->enabled() && c->gameObject().activeInHierarchy() && !c->engineState().destroyed)
            candidates_.push_back({c, c->instanceId(), c->WorldBox(), c->isTrigger});
    // Sorted by id, the pairs (i < j) come out in key order.
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.id < y.id; });
    overlaps_.clear();
    for (uint32_t i = 0; i < candidates_.size(); ++i)
        for (uint32_t j = i + 1; j < candidates_.size(); ++j) {
            const Candidate& x = candidates_[i];
            const Candidate& y = candidates_[j];
            if (!x.trigger && !y.trigger) continue;
            if (OrientedBox::Overlap(x.box, y.box)) overlaps_.push_back({x.id, y.id, i, j});
        }

    nextContacts_.clear();
    enters_.clear();
    exits_.clear();
    size_t p = 0, q = 0;
    // Walks both sorted lists at once. With old contacts (1,2), (3,4) and overlaps (1,2), (2,5),
    // the first pair is carried over, (2,5) enters and (3,4) exits.
    while (p < contacts_.size() || q < overlaps_.size()) {
        bool takeOld = q == overlaps_.size() ||
                       (p < contacts_.size() && KeyLess(contacts_[p].lo, contacts_[p].hi,
                                                        overlaps_[q].lo, overlaps_[q].hi));
        if (takeOld) {
            const Contact& k = contacts_[p++];
            exits_.push_back({k.lo, k.hi, k.a, k.b, k.enteredA, k.enteredB});
            continue;
        }
        const Overlap& o = overlaps_[q++];
        if (p < contacts_.size() && contacts_[p].lo == o.lo && contacts_[p].hi == o.hi) {
            // Carried over whole, which keeps the record of which sides were told of the enter.
            nextContacts_.push_back(contacts_[p++]);
            continue;
        }
        Contact k;
        k.lo = o.lo;
        k.hi = o.hi;
        k.a = candidates_[o.i].collider;
        k.b = candidates_[o.j].collider;
        // Appended in key order, so the new list is sorted without another pass. Its entered flags
        // stay false until DeliverEnter reaches each side.
        nextContacts_.push_back(k);
        enters_.push_back({o.lo, o.hi, k.a, k.b, true, true});
    }
    // Must come before delivery: DeliverEnter finds its contacts in this set, and steps that end
    // contacts have to remove them from it.
    contacts_.swap(nextContacts_);
    nextContacts_.clear();
    // These are raw pointers, dropped before any step can destroy a collider.
    candidates_.clear();

    // Leaving one volume before entering the next.
    for (size_t i = 0; i < exits_.size(); ++i) DeliverExit(exits_[i], false);
    // Passed by key rather than by pointer, so a contact that an earlier step has ended is no
    // longer found and sends no enter.
    for (size_t i = 0; i < enters_.size(); ++i) DeliverEnter(enters_[i].lo, enters_[i].hi);
    exits_.clear();
    enters_.clear();
}

bool PhysicsModule::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                            QueryTriggerInteraction queryTriggers) const {
    float length = ray.direction.magnitude();
    // The negated comparisons also reject a NaN length or distance.
    if (!(length > 0) || !(maxDistance >= 0)) return false;
    // With a unit direction, maxDistance and hit distances are in world units whatever the length
    // of the caller's vector.
    Ray unit{ray.origin, ray.direction / length};
    bool hitTriggers =
        queryTriggers == QueryTriggerInteraction::Collide ||
        (queryTriggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    auto eligible = [&](const Collider& c) {
        if (!c.enabled() || c.engineState().destroyed) return false;
        const GameObject& go = c.gameObject();
        if (!go.activeInHierarchy()) return false;
        // The range check comes first because a shift by a negative count or by 32 and more is
        // undefined. A mask of 5 has bits 0 and 2 set and admits layers 0 and 2.
        if (go.layer < 0 || go.layer > 31 || ((uint32_t(layerMask) >> go.layer) & 1u) == 0)
            return false;
        return hitTriggers || !c.isTrigger;
    };
    RaycastHit best;
    bool found = false, tie = false;
    for (Collider* c : colliders_) {
        if (!eligible(*c)) continue;
        RaycastHit h;
        if (!c->Raycast(unit, h, maxDistance)) continue;
        if (!found || h.distance < best.distance) {
            best = h;
            found = true;
            tie = false;
        } else if (h.distance == best.distance) {
            // The order of colliders_ changes with removals, so it cannot settle a tie; it is only
            // noted here.
            tie = true;
        }
    }
    if (!found) return false;
    if (tie) {
        // Rare: settle equal distances by scene order, then by component order.
        std::vector<RaycastHit> tied;
        // Casts again instead of collecting ties in the first pass, which leaves the usual case
        // without an allocation. Nothing has moved in between, so the same distances come out.
        for (Collider* c : colliders_) {
            RaycastHit h;
            if (eligible(*c) && c->Raycast(unit, h, maxDistance) && h.distance == best.distance)
                tied.push_back(h);
        }
        // If no loaded scene lists a tied collider, best stays the first one found above.
        bool settled = false;
        if (Engine* e = Engine::TryCurrent())
            for (Scene* s : e->loadedScenes()) {
                for (GameObject* go : s->allObjects()) {
                    for (auto& comp : go->components()) {
                        for (const RaycastHit& h : tied)
                            if (h.collider == comp.get()) {
                                best = h;
                                settled = true;
                                break;
                            }
                        if (settled) break;
                    }
                    if (settled) break;
                }
                if (settled) break;
            }
    }
    hit = best;
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggers) {
    Engine* e = Engine::TryCurrent();
    // Without an engine or a physics module there is nothing to hit, and the query is a plain
    // miss.
    PhysicsModule* m = e ? e->FindModule<PhysicsModule>() : nullptr;
    return m && m->Raycast(ray, hit, maxDistance, layerMask, queryTriggers);
}

}  // namespace sk
