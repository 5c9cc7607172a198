// Value tweens: timed interpolation of a transform's position, rotation or scale, or
// of any float reached through a getter and a setter, with an ease, loops, a delay
// and a completion callback. The TweenManager engine module advances them once per
// frame, after routines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/core/Routine.h"
#include "platform/scene/Engine.h"

namespace sk {

class Object;
class Transform;
class TweenStore;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
    InBack
};

// The eased progress for a linear progress t in [0, 1]; 0 and 1 map to themselves.
float Evaluate(Ease ease, float t);

// Restart jumps back to the start value at each new cycle; Yoyo runs every other
// cycle backwards.
enum class LoopType { Restart, Yoyo };

// Refers to one tween. A small copyable value: once the tween has finished, been
// killed or dropped, every call on it is a harmless no-op.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& OnComplete(std::function<void()> fn);
    // `loops` full cycles (-1: forever); the completion runs after the last one.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    // On real time instead of scaled game time.
    TweenHandle& SetUnscaled(bool unscaled);
    TweenHandle& Pause();
    TweenHandle& Play();
    // Ends the tween; with `complete` it first jumps to its end value and runs the
    // completion callback.
    void Kill(bool complete = false);

    // Running or paused: not finished, killed or dropped.
    bool IsActive() const;
    bool IsPlaying() const;
    uint64_t id() const { return id_; }

private:
    friend class TweenStore;
    TweenHandle(uint64_t id, std::weak_ptr<TweenStore> store) : id_(id), store_(std::move(store)) {}

    uint64_t id_ = 0;
    std::weak_ptr<TweenStore> store_;
};

// For a routine: co_await WaitForCompletion(handle) resumes in the first frame after
// the tween has stopped being active.
WaitUntil WaitForCompletion(TweenHandle handle);

// Creates tweens. Start values are read at creation; a duration of zero or less
// jumps to the end at the next tween step.
class Tweens {
public:
    // The ease of every tween that does not set one, read when the tween is created.
    static inline Ease defaultEase = Ease::OutQuad;

    static TweenHandle Move(Transform& transform, Vector3 worldTarget, float duration);
    static TweenHandle MoveLocal(Transform& transform, Vector3 localTarget, float duration);
    // To absolute world Euler angles (degrees), turning the short way.
    static TweenHandle Rotate(Transform& transform, Vector3 eulerTarget, float duration);
    static TweenHandle Scale(Transform& transform, Vector3 localScaleTarget, float duration);
    // A float reached through get/set; `target` is the object whose life bounds it.
    static TweenHandle Float(Object& target, std::function<float()> get,
                             std::function<void(float)> set, float to, float duration);
    // Kills, without completion, every tween on `target` (for an object, also those
    // on its components, transform included).
    static void KillAll(Object& target);
};

// Owns and advances the tweens of one engine.
class TweenManager : public EngineModule {
public:
    TweenManager();
    ~TweenManager() override;

    void AfterRoutines(Engine& engine) override;
    // One tween step by the given scaled and unscaled seconds.
    void Step(float deltaTime, float unscaledDeltaTime);
    void KillAll(const Object& target);
    // Tweens still running or paused.
    size_t activeCount() const;

    TweenStore& store() { return *store_; }

private:
    std::shared_ptr<TweenStore> store_;
};

}  // namespace sk

SK_ENUM_NAMES(sk::Ease, "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic",
              "InOutCubic", "InSine", "OutSine", "InOutSine", "OutBack", "InBack");
SK_ENUM_NAMES(sk::LoopType, "Restart", "Yoyo");
