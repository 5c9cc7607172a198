/*
 * Ties an object's lifetime to a shared token that its destructor clears, and builds the error
 * thrown when an empty reference is dereferenced.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/core/Ref.h"

namespace sk {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(nextInstanceId++) {
    life_->target = this;
}

Object::~Object() { life_->target = nullptr; }

void ThrowMissingReference(const char* typeName) {
    // typeid names are mangled; the log should say "GameObject", not "N2sk10GameObjectE".
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeName;
    // __cxa_demangle returns a malloc'd buffer, or null on failure, which free accepts.
    std::free(demangled);
    // Searching back from position 0 tests the prefix alone: "sk::GameObject" becomes
    // "GameObject".
    if (name.rfind("sk::", 0) == 0) name.erase(0, 4);
    throw MissingReferenceError("MissingReferenceError: a reference of type " + name +
                                " is not set or its object was destroyed");
}

}  // namespace sk
