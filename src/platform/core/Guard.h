// The engine's fault boundary: every callback it runs goes through here, so that a
// fault in game code is logged with the object and callback and ends only that
// callback.
#pragma once

#include <functional>
#include <string_view>

namespace sk {

class Object;

// Runs fn; any exception is logged at error level naming the callback and the object.
// Returns false when fn threw.
bool RunGuarded(std::string_view callback, const Object* context, const std::function<void()>& fn);

template <class F>
bool Guarded(std::string_view callback, const Object* context, F&& fn) {
    return RunGuarded(callback, context, std::function<void()>(std::forward<F>(fn)));
}

}  // namespace sk
