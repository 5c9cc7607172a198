// Per-engine physics state: the live colliders, ray casts over them, and the
// trigger contacts found once per frame after tweens have moved things.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"

namespace sk {

class Collider;
class GameObject;

class PhysicsModule : public EngineModule {
public:
    PhysicsModule() = default;
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    // Called by colliders as they are enabled and disabled. Unregistering ends the
    // collider's contacts; the sides still active get OnTriggerExit.
    void Register(Collider& c);
    void Unregister(Collider& c);
    // For a collider going away outside the lifecycle: forgets it without callbacks.
    void Forget(Collider& c);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction queryTriggers) const;

    // Finds overlapping pairs with a trigger among them and delivers enter and exit.
    void AfterTweens(Engine& engine) override;
    void OnDeactivated(GameObject& go) override;
    void OnDestroying(GameObject& go) override;

    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Pairs currently in contact.
    size_t contactCount() const { return contacts_.size(); }

private:
    void RemoveFromRegistry(Collider& c);

    // A pair in contact, keyed by the instance ids of its colliders (lo < hi), so
    // that it never confuses a destroyed collider with a new one.
    struct Contact {
        uint64_t lo = 0, hi = 0;
        Ref<Collider> a, b;  // a has id lo
        bool enteredA = false, enteredB = false;
    };
    struct Candidate {
        Collider* collider;
        uint64_t id;
        OrientedBox box;
        bool trigger;
    };
    struct Overlap {
        uint64_t lo, hi;
        uint32_t i, j;
    };
    struct Pending {
        uint64_t lo, hi;
        Ref<Collider> a, b;
        bool toA, toB;  // exits: which sides were told of the enter
    };

    Contact* FindContact(uint64_t lo, uint64_t hi);
    // Removes every contact `ends` selects and delivers its exits.
    template <class Pred>
    void EndContacts(Pred ends);
    void DeliverEnter(uint64_t lo, uint64_t hi);
    void DeliverExit(const Pending& p, bool fromRemoval);

    std::vector<Collider*> colliders_;
    std::vector<Contact> contacts_;  // sorted by (lo, hi)
    // Scratch reused every frame.
    std::vector<Candidate> candidates_;
    std::vector<Overlap> overlaps_;
    std::vector<Contact> nextContacts_;
    std::vector<Pending> enters_, exits_;
};

}  // namespace sk
