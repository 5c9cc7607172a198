// A multicast callback list owned by the class that publishes it. Subscribers add
// handlers when enabled and remove them when disabled. Raising is safe while
// handlers add or remove handlers: a handler added during a raise is not called by
// that raise; one removed during it is not called after its removal.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/Object.h"

namespace sk {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Handle = uint64_t;

    // Adds a free handler; returns a handle for Remove.
    Handle Add(Handler fn) { return Push(nullptr, {}, std::move(fn)); }

    // Adds obj->method; removed again by Remove(obj, method). Adding the same pair
    // twice subscribes it twice, as a callback list does.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        Push(obj, KeyOf(method), [obj, method](Args... a) { (obj->*method)(a...); });
        // An engine object's handler names it in fault reports, and is dropped rather
        // than called once the object is gone without having unsubscribed.
        if constexpr (std::is_base_of_v<Object, T>)
            entries_.back()->life = static_cast<const Object*>(obj)->lifeToken();
    }

    // Removes the last subscription of obj->method, if any.
    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        std::string key = KeyOf(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->owner == obj && (*it)->key == key) {
                (*it)->removed = true;
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    void Remove(Handle handle) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == handle) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
        }
    }

    // Raises only when someone listens, as the game's events are raised.
    void RaiseIfHeard(Args... args) {
        if (HasSubscribers()) Raise(args...);
    }

    bool HasSubscribers() const { return !entries_.empty(); }
    size_t SubscriberCount() const { return entries_.size(); }
    void Clear() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    // Calls every handler in subscription order; a fault in one is logged and the
    // next still runs.
    void Raise(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            if (e->life && !e->life->target) {
                Remove(e->id);
                continue;
            }
            RunGuarded("event handler", e->life ? e->life->target : nullptr,
                       [&] { e->fn(args...); });
        }
    }

private:
    struct Entry {
        Handle id;
        const void* owner;
        std::string key;
        Handler fn;
        bool removed = false;
        std::shared_ptr<LifeToken> life;  // set for handlers of engine objects
    };

    template <class M>
    static std::string KeyOf(M method) {
        std::string key(sizeof(method), '\0');
        std::memcpy(key.data(), &method, sizeof(method));
        return key;
    }

    Handle Push(const void* owner, std::string key, Handler fn) {
        auto e = std::make_shared<Entry>(
            Entry{++nextId_, owner, std::move(key), std::move(fn), false, nullptr});
        entries_.push_back(e);
        return e->id;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    Handle nextId_ = 0;
};

}  // namespace sk
