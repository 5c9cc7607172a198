// Reflection: each component, asset and record type lists its fields and bindable
// methods once, in `template <class V> void Reflect(V& v)`. That single list drives
// loading from authored data, cloning, button bindings and reading fields by name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace sk {

class Object;
class GameObject;
class Component;
class Transform;
class Asset;
class Collider;

// A load failure: the file, the JSON pointer and what was expected there. A failure
// in a file that another refers to (an asset, a prefab) also names each referring
// file and the pointer of its reference, innermost first.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string pointer, std::string expected,
              std::vector<std::string> referredFrom = {});
    // The same failure, reached through the reference at `pointer` in `file`.
    LoadError ReferredFrom(const std::string& file, const std::string& pointer) const;
    const std::string file, pointer, expected;
    const std::vector<std::string> referredFrom;  // "file at pointer"
};

// What field readers need from the loader: references are resolved after the whole
// tree exists, so they are deferred.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // `assign` gets the object at `path` and returns an error text, or empty on success.
    virtual void DeferObjectRef(const std::string& pointer, const std::string& path,
                                std::function<std::string(GameObject&)> assign) = 0;
    // Loads (or finds) the asset at `path` under assets/, e.g. "items/burger".
    virtual Asset& LoadAsset(const std::string& pointer, const std::string& path) = 0;
    [[noreturn]] virtual void Fail(const std::string& pointer, const std::string& expected) = 0;
};

// Old-to-new mapping used while cloning an object tree.
struct CloneMap {
    std::unordered_map<const Object*, Object*> map;
    Object* Remap(Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

struct FieldSlot;

// Type-erased operations on one field type.
struct FieldOps {
    const char* typeName;
    Value (*toValue)(const void* field);
    void (*fromValue)(void* field, const Value& v, LoadContext& ctx, const std::string& pointer);
    void (*copy)(void* dst, const void* src, const CloneMap& remap);
    // Reading fields by path (the scenario runner): the target of a reference field,
    // and the element (by index) or member (by name) `key` of a list or record
    // field. Null for the types that have none.
    Object* (*refTarget)(const void* field) = nullptr;
    bool (*child)(void* field, std::string_view key, FieldSlot& out) = nullptr;
};

// The values an authored number field may take (each element, for a list of
// numbers), checked when a file is loaded: quantities, prices, times and counts
// that code sums, multiplies or allocates by.
struct FieldRange {
    double lo, hi;
    bool integral;
};

struct FieldSlot {
    const char* name;
    void* ptr;
    const FieldOps* ops;
    std::optional<FieldRange> range = std::nullopt;
};

struct MethodSlot {
    const char* name;
    std::function<void()> call;
};

template <class T>
const FieldOps& OpsFor();

// The one visitor: gathers pointers to an instance's fields and its bindable methods.
class SlotCollector {
public:
    template <class F>
    void Field(const char* name, F& field) {
        fields.push_back({name, &field, &OpsFor<F>()});
    }
    // A number field, or a list of numbers, whose authored values lie from lo to hi.
    template <class F>
    void Field(const char* name, F& field, double lo, double hi) {
        fields.push_back({name, &field, &OpsFor<F>(), FieldRange{lo, hi, IntegralField<F>()}});
    }
    template <class T>
    void Method(const char* name, void (T::*method)()) {
        T* self = static_cast<T*>(owner);
        methods.push_back({name, [self, method] { (self->*method)(); }});
    }
    void* owner = nullptr;
    std::vector<FieldSlot> fields;
    std::vector<MethodSlot> methods;

private:
    template <class F>
    static constexpr bool IntegralField() {
        if constexpr (std::is_arithmetic_v<F>) {
            return std::is_integral_v<F>;
        } else {
            static_assert(std::is_arithmetic_v<typename F::value_type>,
                          "a range is for a number field or a list of numbers");
            return std::is_integral_v<typename F::value_type>;
        }
    }
};

// Enumerations read and write their value names. Declare with SK_ENUM_NAMES.
template <class E>
struct EnumNames;

#define SK_ENUM_NAMES(Enum, ...)                                             \
    template <>                                                              \
    struct sk::EnumNames<Enum> {                                             \
        static constexpr std::array<std::string_view,                       \
                                    std::size({__VA_ARGS__})> names{__VA_ARGS__}; \
    }

template <class E>
std::string_view EnumName(E value) {
    auto i = static_cast<size_t>(value);
    return i < EnumNames<E>::names.size() ? EnumNames<E>::names[i] : std::string_view{};
}

template <class E>
bool ParseEnum(std::string_view text, E& out) {
    for (size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        if (EnumNames<E>::names[i] == text) {
            out = static_cast<E>(i);
            return true;
        }
    return false;
}

// A method call authored in data: a button's click bound to a method of a component
// by name. Validated when the scene loads.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    // Calls the method; a missing target or component throws MissingReferenceError.
    void Invoke() const;
};

// The first component of exactly that registered type name on `go`, or else the
// first of a type derived from it; nullptr when there is none.
Component* FindComponentNamed(const GameObject& go, std::string_view typeName);

// The lifecycle steps a component type defines itself (not inherited from Component),
// so that the engine calls each only on the components that have it.
enum CallbackFlags : uint32_t {
    kDefinesUpdate = 1u << 0,
    kDefinesTriggerEnter = 1u << 1,
    kDefinesTriggerExit = 1u << 2,
    kDefinesApplicationQuit = 1u << 3,
};

// `&T::Update` has type `void (Component::*)()` exactly when no class between T and
// Component declares Update.
template <class T>
constexpr uint32_t DefinedCallbacks() {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return 0;
    } else {
        uint32_t flags = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) flags |= kDefinesUpdate;
        if (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
            flags |= kDefinesTriggerEnter;
        if (!std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>)
            flags |= kDefinesTriggerExit;
        if (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>)
            flags |= kDefinesApplicationQuit;
        return flags;
    }
}

// Registered component and asset types.
struct TypeInfo {
    std::string name;
    int executionOrder = 0;
    bool nameKeysSavedData = false;  // objects carrying it need unique names in a scene
    bool isAsset = false;
    std::function<std::unique_ptr<Object>()> create;  // empty for abstract types
    std::type_index cppType = typeid(void);
    // Whether an object is of this type or derives from it.
    bool (*isInstance)(const Object*) = nullptr;
    bool IsInstance(const Object* o) const { return isInstance && isInstance(o); }
    uint32_t callbacks = 0;  // CallbackFlags
    bool Defines(CallbackFlags f) const { return (callbacks & f) != 0; }
};

class TypeRegistry {
public:
    static TypeInfo& Register(TypeInfo info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

// Collects the reflected slots of any reflected instance.
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual void CollectSlots(SlotCollector& c) = 0;
    virtual const TypeInfo& type() const = 0;
    std::vector<FieldSlot> Fields();
    const FieldSlot* FindField(std::vector<FieldSlot>& fields, std::string_view name);
    // Calls a bindable method; false when it has none of that name.
    bool InvokeMethod(std::string_view name);
    bool HasMethod(std::string_view name);
};

// Inside a component or asset class body.
#define SK_TYPE(Type)                                                           \
public:                                                                         \
    static const ::sk::TypeInfo& StaticType();                                  \
    const ::sk::TypeInfo& type() const override { return StaticType(); }        \
    void CollectSlots(::sk::SlotCollector& c) override {                        \
        c.owner = this;                                                         \
        Reflect(c);                                                             \
    }                                                                           \
                                                                                \
private:

// In the type's .cpp. Order: lower runs earlier (Awake, Start, Update).
#define SK_REGISTER_TYPE_IMPL(Type, order, keyed, asset, factory)                          \
    const ::sk::TypeInfo& Type::StaticType() {                                             \
        static ::sk::TypeInfo& info = ::sk::TypeRegistry::Register(::sk::TypeInfo{         \
            #Type, order, keyed, asset, factory, typeid(Type),                             \
            [](const ::sk::Object* o) { return dynamic_cast<const Type*>(o) != nullptr; }, \
            ::sk::DefinedCallbacks<Type>()});                                              \
        return info;                                                                       \
    }                                                                                      \
    [[maybe_unused]] static const ::sk::TypeInfo& sk_registered_##Type = Type::StaticType()

#define SK_REGISTER_COMPONENT(Type, order) \
    SK_REGISTER_TYPE_IMPL(Type, order, false, false, [] { return std::unique_ptr<::sk::Object>(new Type()); })
// For components whose object name is part of a saved-data key.
#define SK_REGISTER_KEYED_COMPONENT(Type, order) \
    SK_REGISTER_TYPE_IMPL(Type, order, true, false, [] { return std::unique_ptr<::sk::Object>(new Type()); })
#define SK_REGISTER_ABSTRACT_COMPONENT(Type, order) \
    SK_REGISTER_TYPE_IMPL(Type, order, false, false, nullptr)
#define SK_REGISTER_ASSET(Type) \
    SK_REGISTER_TYPE_IMPL(Type, 0, false, true, [] { return std::unique_ptr<::sk::Object>(new Type()); })

}  // namespace sk

// How each field type reads, writes, copies and steps into its values: every
// reflected type's Reflect instantiates it.
#include "platform/core/FieldBinding.h"
