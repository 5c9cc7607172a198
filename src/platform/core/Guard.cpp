/*
 * Runs a callback in a try block, turning an exception from it into an error log entry and a false
 * result.
 */
#include "platform/core/Guard.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace sk {

bool RunGuarded(std::string_view callback, const Object* context,
                const std::function<void()>& fn) {
    std::string where(callback);
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " (in " + where + ")", context);
    } catch (...) {
        // Catches thrown values not derived from std::exception, which carry no what() text.
        Log::Error("unknown exception (in " + where + ")", context);
    }
    return false;
}

}  // namespace sk
