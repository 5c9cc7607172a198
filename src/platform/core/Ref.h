// Weak handle to an engine object (scene object, component or asset). It reads as
// empty once the target is destroyed; dereferencing an empty handle throws
// MissingReferenceError, which the engine reports and survives.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"

namespace sk {

class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const char* typeName);

template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) token_ = static_cast<const Object*>(target)->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // For code that only knows the target as an Object (cloning, loading): the caller
    // guarantees it is a T.
    static Ref FromObjectUnchecked(Object* o) {
        Ref r;
        if (o) r.token_ = o->lifeToken();
        return r;
    }
    Object* getObject() const noexcept { return token_ ? token_->target : nullptr; }

    // The target, or nullptr when unset or destroyed.
    T* get() const noexcept {
        if (!token_ || !token_->target) return nullptr;
        return static_cast<T*>(token_->target);
    }
    // The target; throws MissingReferenceError when unset or destroyed.
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    explicit operator bool() const noexcept { return get() != nullptr; }
    bool IsSet() const noexcept { return get() != nullptr; }
    void Reset() { token_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* Checked() const {
        T* p = get();
        if (!p) ThrowMissingReference(typeid(T).name());
        return p;
    }
    std::shared_ptr<LifeToken> token_;
};

}  // namespace sk
