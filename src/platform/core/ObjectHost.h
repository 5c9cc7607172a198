// What objects and components ask of the engine that runs them: creating objects,
// lifecycle notices, routines and delayed calls, the loaded scenes and the frame's
// time. The object model sees only this, which keeps it below the engine; the engine
// (platform/scene/Engine.h) is the one host and is current while it lives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace sk {

class GameObject;
class Component;
class Scene;
class Transform;

class ObjectHost {
public:
    virtual ~ObjectHost() = default;

    // The running engine; Current() throws MissingReferenceError when there is none.
    static ObjectHost& Current();
    static ObjectHost* TryCurrent();

    virtual GameObject& CreateObject(std::string name, Transform* parent) = 0;
    virtual std::vector<Scene*> loadedScenes() const = 0;
    virtual TimeState& time() = 0;

    virtual void OnActiveChanged(GameObject& go, bool wasActiveInHierarchy) = 0;
    virtual void OnComponentEnabledChanged(Component& c) = 0;
    virtual void OnComponentAdded(Component& c) = 0;

    virtual RoutineHandle StartRoutine(Component& owner, Routine routine) = 0;
    virtual void StopRoutine(RoutineHandle handle) = 0;
    virtual void StopRoutines(Component& owner) = 0;
    virtual void Invoke(Component& owner, std::function<void()> fn, float seconds) = 0;
    virtual void CancelInvokes(Component& owner) = 0;

protected:
    // The engine makes itself current as it starts and restores the one before as it ends.
    static void SetCurrent(ObjectHost* host);
};

}  // namespace sk
