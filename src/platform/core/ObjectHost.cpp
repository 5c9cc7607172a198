/*
 * Holds the one current host in a file-level pointer that is not owned; Current throws while it is
 * null, TryCurrent returns null.
 */
#include "platform/core/ObjectHost.h"

#include "platform/core/Ref.h"

namespace sk {

namespace {

ObjectHost* currentHost = nullptr;

}  // namespace

ObjectHost& ObjectHost::Current() {
    if (!currentHost) throw MissingReferenceError("MissingReferenceError: no engine is running");
    return *currentHost;
}

ObjectHost* ObjectHost::TryCurrent() {
    return currentHost;
}

void ObjectHost::SetCurrent(ObjectHost* host) {
    currentHost = host;
}

}  // namespace sk
