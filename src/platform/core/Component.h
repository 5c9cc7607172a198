// Base of every behaviour attached to a GameObject. The engine calls the lifecycle
// steps; a component may start routines and delayed calls that belong to its object.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"

namespace sk {

class GameObject;
class Transform;
class Collider;

class Component : public Object, public Reflected {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const;
    Transform& transform() const;
    // The object's name (components have none of their own).
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle steps, called by the engine (see the architecture notes).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

    // Starts a routine that belongs to this component's object: it runs at once up to
    // its first wait, and ends when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    // Runs fn once after `seconds` of scaled game time, unless this component is
    // destroyed first.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvoke();

    std::string DescribeForLog() const override;

    template <class V>
    void Reflect(V&) {}

    // Engine bookkeeping.
    struct State {
        bool awoken = false;
        bool started = false;
        bool enableCalled = false;  // OnEnable ran and OnDisable has not since
        bool startQueued = false;
        bool destroyed = false;
        bool pendingDestroy = false;
        uint64_t sequence = 0;  // creation order, for "then in scene order"
    };
    State& engineState() { return state_; }
    const State& engineState() const { return state_; }
    void AttachTo(GameObject& go) { gameObject_ = &go; }
    void MarkDead() { Invalidate(); }

private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    State state_;
};

}  // namespace sk
