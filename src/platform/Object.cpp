/*
 * Gives each object its own id and a shared life token that tracks its existence.
 */
#include "platform/Object.h"

#include <atomic>

#include "platform/Ref.h"

namespace sk {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(nextInstanceId++) {
    life_->target = this;
}

// The shared token can outlive the object, so its target must not dangle.
Object::~Object() { life_->target = nullptr; }

void ThrowMissingReference(const char* typeName) {
    throw MissingReferenceError(std::string("MissingReferenceError: a reference of type ") +
                                typeName + " is not set or its object was destroyed");
}

}  // namespace sk
