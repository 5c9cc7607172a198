#include "platform/core/Guard.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace sk {

void ReportFault(std::string_view callback, const Object* context) {
    std::string where(callback);
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + " (in " + where + ")", context);
    } catch (...) {
        Log::Error("unknown exception (in " + where + ")", context);
    }
}

bool RunGuarded(std::string_view callback, const Object* context, const std::function<void()>& fn) {
    return Guarded(callback, context, fn);
}

}  // namespace sk
