/*
 * Connects a component to its object and to the current ObjectHost. Routines and delayed calls are
 * all passed to the host with this component or a handle, so nothing about them is stored here.
 * AttachTo must come before gameObject(), transform() or name(), which throw on a detached
 * component.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectHost.h"

namespace sk {

Component::~Component() = default;

GameObject& Component::gameObject() const {
    if (!gameObject_) throw MissingReferenceError("MissingReferenceError: component has no object");
    return *gameObject_;
}

Transform& Component::transform() const { return gameObject().transform(); }

const std::string& Component::name() const { return gameObject().name; }

void Component::SetEnabled(bool enabled) {
    // Setting the same value again sends no notice. On an object that is not live, only the flag
    // changes.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_ && gameObject_->isLive())
        ObjectHost::Current().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    // enableCalled makes this false until OnEnable has run, even when the flag and the object are
    // active.
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && state_.enableCalled;
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    return ObjectHost::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { ObjectHost::Current().StopRoutine(handle); }

void Component::StopAllCoroutines() { ObjectHost::Current().StopRoutines(*this); }

void Component::Invoke(std::function<void()> fn, float seconds) {
    ObjectHost::Current().Invoke(*this, std::move(fn), seconds);
}

void Component::CancelInvoke() { ObjectHost::Current().CancelInvokes(*this); }

std::string Component::DescribeForLog() const {
    // Tests the pointer instead of calling gameObject(), so a detached component can be logged
    // without throwing.
    std::string where = gameObject_ ? gameObject_->path() : std::string("<detached>");
    return where + " (" + type().name + ")";
}

}  // namespace sk
