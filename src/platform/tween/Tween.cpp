#include "platform/tween/Tween.h"

#include <cmath>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/ObjectHost.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sk {

namespace {

// Absorbs the rounding of summed float frame deltas, so that 12 frames of 1/60 s
// end a 0.2 s tween on the 12th.
constexpr double kEpsilon = 1e-6;

constexpr float kBack = 1.70158f;

}  // namespace

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(t * kPi));
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
    }
    return t;
}

// ---- storage ---------------------------------------------------------------------

// The tweens of one manager, densely packed in creation order (which is also the
// order they are applied in, so a later tween on the same property wins). Handles
// reach a tween through a slot table: a slot's generation changes when its tween
// ends, which is how a stale handle knows.
//
// While game code runs from inside the store (a setter or a completion), new tweens
// wait in `pending_` and ended ones are only marked, so the main list neither grows
// nor shrinks under a running callback.
class TweenStore final : public std::enable_shared_from_this<TweenStore>, public RoutineSignal {
public:
    enum class Kind : uint8_t { Move, MoveLocal, Rotate, Scale, Float };

    struct Tween {
        Kind kind = Kind::Move;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        bool paused = false;
        bool dead = false;
        uint32_t slot = 0;
        int loops = 1;           // -1: forever
        int64_t cyclesDone = 0;  // with endless loops only its parity is kept
        float duration = 0;
        double delay = 0;
        double elapsed = 0;  // within the current cycle
        Ref<Object> target;
        const Object* owner = nullptr;  // the target's object, for KillAll and log lines
        Transform* transform = nullptr;
        Vector3 from, to;
        Quaternion fromRotation, toRotation;
        RotationArc arc;  // from fromRotation to toRotation
        std::function<void(float)> set;
        std::function<void()> onComplete;
        // Routines waiting for the tween to end: the first, then any others.
        uint64_t waiter = 0;
        std::vector<uint64_t> moreWaiters;
    };

    bool Watch(uint64_t id, uint64_t routine) override {
        Tween* t = Find(id);
        if (!t) return false;
        ObjectHost* host = ObjectHost::TryCurrent();
        auto gone = [host](uint64_t r) { return !host || !host->RoutineExists(r); };
        if (t->waiter == 0 || gone(t->waiter)) {
            t->waiter = routine;
        } else {
            std::erase_if(t->moreWaiters, gone);
            t->moreWaiters.push_back(routine);
        }
        return true;
    }

    TweenHandle Add(Tween tween) {
        uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            slot = uint32_t(slots_.size());
            slots_.push_back({1, 0});
        }
        tween.slot = slot;
        if (busy_ > 0) {
            slots_[slot].index = kPending | uint32_t(pending_.size());
            pending_.push_back(std::move(tween));
        } else {
            slots_[slot].index = uint32_t(tweens_.size());
            tweens_.push_back(std::move(tween));
        }
        ++active_;
        return TweenHandle(MakeId(slot, slots_[slot].generation), weak_from_this());
    }

    // The live tween with this id, or nullptr.
    Tween* Find(uint64_t id) {
        uint32_t slot = uint32_t(id & 0xffffffffu);
        uint32_t generation = uint32_t(id >> 32);
        if (generation == 0 || slot >= slots_.size() || slots_[slot].generation != generation)
            return nullptr;
        uint32_t index = slots_[slot].index;
        Tween& t = (index & kPending) ? pending_[index & ~kPending] : tweens_[index];
        return t.dead ? nullptr : &t;
    }

    void Step(float deltaTime, float unscaledDeltaTime) {
        ++busy_;
        // Each step asks whether the target still lives; those answers are scattered
        // in memory, so they are fetched a few tweens ahead.
        constexpr size_t kAhead = 8;
        const size_t n = tweens_.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                if (const LifeToken* next = tweens_[i + kAhead].target.lifeToken())
                    __builtin_prefetch(next);
            Tween& t = tweens_[i];
            if (t.dead || t.paused) continue;
            if (!t.target.get()) {
                Retire(t);  // target destroyed: dropped without a word
                continue;
            }
            double dt = t.unscaled ? unscaledDeltaTime : deltaTime;
            if (t.delay > 0) {
                t.delay -= dt;
                if (t.delay > kEpsilon) continue;
                dt = t.delay < 0 ? -t.delay : 0;
                t.delay = 0;
            }
            Advance(t, dt);
        }
        --busy_;
        Settle();
    }

    void Kill(Tween& t, bool complete) {
        if (!complete || !t.target.get()) {
            Retire(t);
            return;
        }
        bool backward = false;
        if (t.loopType == LoopType::Yoyo) {
            // The end of the last cycle, or of the current one when it loops forever.
            int64_t last = t.loops >= 0 ? int64_t(t.loops > 0 ? t.loops : 1) - 1 : t.cyclesDone;
            backward = (last & 1) != 0;
        }
        ++busy_;
        if (ApplyEnd(t, backward)) Finish(t);
        --busy_;
        Settle();
    }

    void KillAll(const Object& target) {
        auto kill = [&](Tween& t) {
            if (!t.dead && (t.owner == &target || t.target.get() == &target)) Retire(t);
        };
        for (Tween& t : tweens_) kill(t);
        for (Tween& t : pending_) kill(t);
    }

    size_t activeCount() const { return active_; }

private:
    static constexpr uint32_t kPending = 0x80000000u;

    struct Slot {
        uint32_t generation;
        uint32_t index;  // into tweens_, or into pending_ with kPending set
    };

    static uint64_t MakeId(uint32_t slot, uint32_t generation) {
        return (uint64_t(generation) << 32) | slot;
    }

    void Retire(Tween& t) {
        if (t.dead) return;
        t.dead = true;
        --active_;
        Slot& s = slots_[t.slot];
        if (++s.generation == 0) s.generation = 1;
        freeSlots_.push_back(t.slot);
        anyDead_ = true;
        if (t.waiter != 0) {
            if (ObjectHost* host = ObjectHost::TryCurrent()) {
                host->WakeRoutine(t.waiter);
                for (uint64_t r : t.moreWaiters) host->WakeRoutine(r);
            }
            t.waiter = 0;
            t.moreWaiters.clear();
        }
    }

    void Advance(Tween& t, double dt) {
        t.elapsed += dt;
        double duration = t.duration;
        bool yoyo = t.loopType == LoopType::Yoyo;
        if (duration > 0 && t.elapsed + kEpsilon < duration) {
            Apply(t, Progress(t, yoyo && (t.cyclesDone & 1)));
            return;
        }
        // One or more cycles ended in this step.
        int64_t cycles = duration > 0 ? int64_t(std::floor((t.elapsed + kEpsilon) / duration)) : 1;
        if (cycles < 1) cycles = 1;
        if (t.loops >= 0 && t.cyclesDone + cycles >= t.loops) {
            int64_t last = int64_t(t.loops > 0 ? t.loops : 1) - 1;
            t.cyclesDone = t.loops;
            if (ApplyEnd(t, yoyo && (last & 1))) Finish(t);
            return;
        }
        t.cyclesDone += cycles;
        if (t.loops < 0) t.cyclesDone &= 1;
        t.elapsed = duration > 0 ? t.elapsed - double(cycles) * duration : 0;
        if (t.elapsed < 0) t.elapsed = 0;
        Apply(t, Progress(t, yoyo && (t.cyclesDone & 1)));
    }

    static float Progress(const Tween& t, bool backward) {
        float p = float(t.elapsed / double(t.duration));
        if (p > 1) p = 1;
        return Evaluate(t.ease, backward ? 1 - p : p);
    }

    void Apply(Tween& t, float e) {
        switch (t.kind) {
            case Kind::Move:
                t.transform->SetPosition(Vector3::Lerp(t.from, t.to, e));
                break;
            case Kind::MoveLocal:
                t.transform->localPosition = Vector3::Lerp(t.from, t.to, e);
                break;
            case Kind::Scale:
                t.transform->localScale = Vector3::Lerp(t.from, t.to, e);
                break;
            case Kind::Rotate:
                t.transform->SetRotation(t.arc.At(e));
                break;
            case Kind::Float:
                SetFloat(t, t.from.x + (t.to.x - t.from.x) * e);
                break;
        }
    }

    // Puts the exact end (or, running backwards, start) value; false when the tween
    // ended meanwhile (its setter failed or killed it).
    bool ApplyEnd(Tween& t, bool backward) {
        switch (t.kind) {
            case Kind::Move:
                t.transform->SetPosition(backward ? t.from : t.to);
                break;
            case Kind::MoveLocal:
                t.transform->localPosition = backward ? t.from : t.to;
                break;
            case Kind::Scale:
                t.transform->localScale = backward ? t.from : t.to;
                break;
            case Kind::Rotate:
                t.transform->SetRotation(backward ? t.fromRotation : t.toRotation);
                break;
            case Kind::Float:
                SetFloat(t, backward ? t.from.x : t.to.x);
                break;
        }
        return !t.dead;
    }

    // A setter is game code: a fault in it is logged and ends that tween only.
    void SetFloat(Tween& t, float value) {
        try {
            t.set(value);
        } catch (...) {
            std::exception_ptr error = std::current_exception();
            Retire(t);
            RunGuarded("tween update", t.owner, [error] { std::rethrow_exception(error); });
        }
    }

    // Retires the tween, then runs its completion.
    void Finish(Tween& t) {
        std::function<void()> callback = std::move(t.onComplete);
        Retire(t);
        if (callback) RunGuarded("tween completion", t.owner, callback);
    }

    // Once no callback is running: drops ended tweens and appends the waiting ones.
    void Settle() {
        if (busy_ > 0) return;
        if (anyDead_) {
            anyDead_ = false;
            size_t write = 0;
            for (size_t read = 0; read < tweens_.size(); ++read) {
                if (tweens_[read].dead) continue;
                if (write != read) tweens_[write] = std::move(tweens_[read]);
                slots_[tweens_[write].slot].index = uint32_t(write);
                ++write;
            }
            tweens_.erase(tweens_.begin() + std::ptrdiff_t(write), tweens_.end());
        }
        for (Tween& t : pending_) {
            if (t.dead) continue;
            slots_[t.slot].index = uint32_t(tweens_.size());
            tweens_.push_back(std::move(t));
        }
        pending_.clear();
    }

    std::vector<Tween> tweens_;
    std::deque<Tween> pending_;  // stays put while callbacks add to it
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t active_ = 0;
    int busy_ = 0;
    bool anyDead_ = false;
};

// ---- handle ----------------------------------------------------------------------

namespace {

template <class F>
void WithTween(uint64_t id, const std::weak_ptr<TweenStore>& store, F&& f) {
    if (auto s = store.lock())
        if (auto* t = s->Find(id)) f(*s, *t);
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    WithTween(id_, store_, [&](TweenStore&, TweenStore::Tween& t) { t.ease = ease; });
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    WithTween(id_, store_,
              [&](TweenStore&, TweenStore::Tween& t) { t.onComplete = std::move(fn); });
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    WithTween(id_, store_, [&](TweenStore&, TweenStore::Tween& t) {
        t.loops = loops < 0 ? -1 : loops;
        t.loopType = type;
    });
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    WithTween(id_, store_,
              [&](TweenStore&, TweenStore::Tween& t) { t.delay = seconds > 0 ? seconds : 0; });
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    WithTween(id_, store_, [&](TweenStore&, TweenStore::Tween& t) { t.unscaled = unscaled; });
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    WithTween(id_, store_, [](TweenStore&, TweenStore::Tween& t) { t.paused = true; });
    return *this;
}

TweenHandle& TweenHandle::Play() {
    WithTween(id_, store_, [](TweenStore&, TweenStore::Tween& t) { t.paused = false; });
    return *this;
}

void TweenHandle::Kill(bool complete) {
    WithTween(id_, store_, [&](TweenStore& s, TweenStore::Tween& t) { s.Kill(t, complete); });
}

bool TweenHandle::IsActive() const {
    auto s = store_.lock();
    return s && s->Find(id_);
}

bool TweenHandle::IsPlaying() const {
    auto s = store_.lock();
    if (!s) return false;
    auto* t = s->Find(id_);
    return t && !t->paused;
}

WaitForSignal WaitForCompletion(TweenHandle handle) {
    // The store lives as long as its engine's tween module; without it the tween has
    // ended already.
    std::shared_ptr<TweenStore> store = handle.store_.lock();
    return WaitForSignal{store.get(), handle.id_};
}

// ---- manager ---------------------------------------------------------------------

TweenManager::TweenManager() : store_(std::make_shared<TweenStore>()) {}
TweenManager::~TweenManager() = default;

void TweenManager::AfterRoutines(Engine& engine) {
    const TimeState& time = engine.time();
    Step(time.deltaTime, time.unscaledDeltaTime);
}

void TweenManager::Step(float deltaTime, float unscaledDeltaTime) {
    store_->Step(deltaTime, unscaledDeltaTime);
}

void TweenManager::KillAll(const Object& target) {
    store_->KillAll(target);
}

size_t TweenManager::activeCount() const {
    return store_->activeCount();
}

// ---- factories -------------------------------------------------------------------

namespace {

const Object* OwnerOf(Object& target) {
    if (auto* c = dynamic_cast<Component*>(&target)) {
        try {
            return &c->gameObject();
        } catch (const MissingReferenceError&) {
            // A component on no object yet: the component itself answers for it.
        }
    }
    return &target;
}

TweenStore::Tween Base(Object& target, TweenStore::Kind kind, float duration, const Object* owner) {
    TweenStore::Tween t;
    t.kind = kind;
    t.ease = Tweens::defaultEase;
    t.duration = duration;
    t.target = &target;
    t.owner = owner;
    return t;
}

TweenStore::Tween Base(Object& target, TweenStore::Kind kind, float duration) {
    return Base(target, kind, duration, OwnerOf(target));
}

// A transform always has its object.
TweenStore::Tween Base(Transform& target, TweenStore::Kind kind, float duration) {
    return Base(target, kind, duration, &target.gameObject());
}

TweenHandle Add(TweenStore::Tween t) {
    return Engine::Current().Module<TweenManager>().store().Add(std::move(t));
}

}  // namespace

TweenHandle Tweens::Move(Transform& transform, Vector3 worldTarget, float duration) {
    auto t = Base(transform, TweenStore::Kind::Move, duration);
    t.transform = &transform;
    t.from = transform.position();
    t.to = worldTarget;
    return Add(std::move(t));
}

TweenHandle Tweens::MoveLocal(Transform& transform, Vector3 localTarget, float duration) {
    auto t = Base(transform, TweenStore::Kind::MoveLocal, duration);
    t.transform = &transform;
    t.from = transform.localPosition;
    t.to = localTarget;
    return Add(std::move(t));
}

TweenHandle Tweens::Rotate(Transform& transform, Vector3 eulerTarget, float duration) {
    auto t = Base(transform, TweenStore::Kind::Rotate, duration);
    t.transform = &transform;
    t.fromRotation = transform.rotation();
    t.toRotation = Quaternion::Euler(eulerTarget);
    t.arc = RotationArc::Between(t.fromRotation, t.toRotation);
    return Add(std::move(t));
}

TweenHandle Tweens::Scale(Transform& transform, Vector3 localScaleTarget, float duration) {
    auto t = Base(transform, TweenStore::Kind::Scale, duration);
    t.transform = &transform;
    t.from = transform.localScale;
    t.to = localScaleTarget;
    return Add(std::move(t));
}

TweenHandle Tweens::Float(Object& target, std::function<float()> get,
                          std::function<void(float)> set, float to, float duration) {
    auto t = Base(target, TweenStore::Kind::Float, duration);
    t.from.x = get ? get() : 0.0f;
    t.to.x = to;
    t.set = std::move(set);
    if (!t.set) t.set = [](float) {};
    return Add(std::move(t));
}

void Tweens::KillAll(Object& target) {
    if (auto* m = Engine::Current().FindModule<TweenManager>()) m->KillAll(target);
}

}  // namespace sk
