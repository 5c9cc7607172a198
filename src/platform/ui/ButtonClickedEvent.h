// What a button runs when clicked: method calls authored in scene data, then the
// listeners code added at run time. Each runs guarded, so one fault does not stop
// the next. Only the authored calls are data (loaded and cloned); run-time listeners
// belong to the instance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"

namespace sk {

class ButtonClickedEvent {
public:
    using Handle = uint64_t;

    std::vector<PersistentCall> persistentCalls;

    Handle AddListener(std::function<void()> fn);
    // obj->method; for engine objects the call throws MissingReferenceError (logged)
    // once obj is destroyed, instead of touching freed memory.
    template <class T>
    Handle AddListener(T* obj, void (T::*method)()) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return AddListener([target = Ref<T>(obj), method] { ((*target).*method)(); });
        } else {
            return AddListener([obj, method] { (obj->*method)(); });
        }
    }
    void RemoveListener(Handle handle);
    // Removes the run-time listeners; the authored calls stay.
    void RemoveAllListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Authored calls, then listeners, in order. Listeners added while it runs are
    // not called by this run; listeners removed while it runs are not called after.
    void Invoke(const Object* context = nullptr);

private:
    struct Listener {
        Handle id;
        std::function<void()> fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Listener>> listeners_;
    Handle nextId_ = 0;
};

}  // namespace sk
