// The engine's fault boundary: every callback it runs goes through here, so that a
// fault in game code is logged with the object and callback and ends only that
// callback.
#pragma once

#include <functional>
#include <string_view>

namespace sk {

class Object;

// Logs the exception being handled (call it only from a catch block) at error level,
// naming the callback and the object.
void ReportFault(std::string_view callback, const Object* context);

// Runs fn; any exception is logged at error level naming the callback and the object.
// Returns false when fn threw.
bool RunGuarded(std::string_view callback, const Object* context, const std::function<void()>& fn);

// As RunGuarded, for any callable, without wrapping it: the engine's per-frame calls
// go through here.
template <class F>
bool Guarded(std::string_view callback, const Object* context, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (...) {
        ReportFault(callback, context);
    }
    return false;
}

}  // namespace sk
