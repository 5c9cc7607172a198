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

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace sk {

class Object;
class GameObject;
class Component;
class Transform;
class Asset;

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
#define SK_REGISTER_TYPE_IMPL(Type, order, keyed, asset, factory)                       \
    const ::sk::TypeInfo& Type::StaticType() {                                          \
        static ::sk::TypeInfo& info = ::sk::TypeRegistry::Register(                     \
            ::sk::TypeInfo{#Type, order, keyed, asset, factory, typeid(Type),            \
                           [](const ::sk::Object* o) {                                   \
                               return dynamic_cast<const Type*>(o) != nullptr;           \
                           }});                                                          \
        return info;                                                                    \
    }                                                                                   \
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

// ---- field operations ----------------------------------------------------------

namespace detail {

template <class T>
concept HasReflect = requires(T& t, SlotCollector& c) { t.Reflect(c); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

// "pointer/key" with the key escaped as a JSON pointer token.
std::string PointerChild(const std::string& pointer, std::string_view key);
// "a Button", "an Image".
std::string WithArticle(const std::string& noun);
// The registered name of a type, or its readable C++ name.
std::string TypeDisplayName(const std::type_info& type);
Value NumberToValue(double v);
double ReadNumber(const Value& v, LoadContext& ctx, const std::string& pointer, double lo,
                  double hi, bool integral);
Value VectorToValue(const float* xs, int n);
void ReadFloats(const Value& v, LoadContext& ctx, const std::string& pointer, float* out, int n);
void ReadColor(const Value& v, LoadContext& ctx, const std::string& pointer, Color& out);
std::string PathOf(const Object* o);
// Resolves a reference to an object in the tree being loaded, or to an asset.
void ReadObjectRef(const Value& v, LoadContext& ctx, const std::string& pointer,
                   std::function<std::string(GameObject&)> assign);
std::string AssignComponentByType(GameObject& go, const std::type_info& type,
                                  const char* typeName,
                                  const std::function<bool(Component*)>& tryAssign);
std::string ExpectedEnum(const std::string_view* names, size_t n);
void ReadRecord(const Value& v, LoadContext& ctx, const std::string& pointer,
                SlotCollector& slots);
// Reads `value` into the field and checks it against the field's range.
void ReadSlot(const FieldSlot& slot, const Value& value, LoadContext& ctx,
              const std::string& pointer);
Value RecordToValue(SlotCollector& slots);
GameObject* AsGameObject(Object* o);
Object* TargetObject(Component* c);

template <class T>
struct Ops;

template <class T>
    requires std::is_same_v<T, bool>
struct Ops<T> {
    static Value To(const void* f) { return Value(*static_cast<const bool*>(f)); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        if (!v.IsBool()) ctx.Fail(p, "a boolean");
        *static_cast<bool*>(f) = v.AsBool();
    }
};

template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct Ops<T> {
    static Value To(const void* f) {
        T x = *static_cast<const T*>(f);
        if constexpr (std::is_integral_v<T>) return Value(int64_t(x));
        else return NumberToValue(double(x));
    }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        double d = ReadNumber(v, ctx, p, double(std::numeric_limits<T>::lowest()),
                              double(std::numeric_limits<T>::max()), std::is_integral_v<T>);
        if constexpr (std::is_same_v<T, int64_t>) {
            if (v.IsInt()) {
                *static_cast<T*>(f) = v.AsInt();
                return;
            }
        }
        *static_cast<T*>(f) = static_cast<T>(d);
    }
};

template <>
struct Ops<std::string> {
    static Value To(const void* f) { return Value(*static_cast<const std::string*>(f)); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        if (!v.IsString()) ctx.Fail(p, "a string");
        *static_cast<std::string*>(f) = v.AsString();
    }
};

template <>
struct Ops<Vector3> {
    static Value To(const void* f) { return VectorToValue(&static_cast<const Vector3*>(f)->x, 3); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        ReadFloats(v, ctx, p, &static_cast<Vector3*>(f)->x, 3);
    }
};

template <>
struct Ops<Vector2> {
    static Value To(const void* f) { return VectorToValue(&static_cast<const Vector2*>(f)->x, 2); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        ReadFloats(v, ctx, p, &static_cast<Vector2*>(f)->x, 2);
    }
};

template <>
struct Ops<Color> {
    static Value To(const void* f) { return VectorToValue(&static_cast<const Color*>(f)->r, 4); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        ReadColor(v, ctx, p, *static_cast<Color*>(f));
    }
};

template <NamedEnum E>
struct Ops<E> {
    static Value To(const void* f) { return Value(std::string(EnumName(*static_cast<const E*>(f)))); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        if (!v.IsString() || !ParseEnum(v.AsString(), *static_cast<E*>(f)))
            ctx.Fail(p, ExpectedEnum(EnumNames<E>::names.data(), EnumNames<E>::names.size()));
    }
};

template <class T>
    requires IsRef<T>::value
struct Ops<T> {
    using Target = typename IsRef<T>::Target;
    static Value To(const void* f) {
        const Object* o = static_cast<const T*>(f)->getObject();
        return o ? Value(PathOf(o)) : Value();
    }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        T* ref = static_cast<T*>(f);
        *ref = nullptr;
        if (v.IsNull()) return;
        if constexpr (std::is_base_of_v<Asset, Target>) {
            if (!v.IsString()) ctx.Fail(p, "an asset path or null");
            Asset& a = ctx.LoadAsset(p, v.AsString());
            auto* typed = dynamic_cast<Target*>(&a);
            if (!typed) ctx.Fail(p, "an asset of type " + TypeDisplayName(typeid(Target)));
            *ref = typed;
        } else if constexpr (std::is_same_v<Target, GameObject>) {
            ReadObjectRef(v, ctx, p, [ref](GameObject& go) {
                *ref = &go;
                return std::string();
            });
        } else {
            ReadObjectRef(v, ctx, p, [ref](GameObject& go) {
                return AssignComponentByType(go, typeid(Target), typeid(Target).name(),
                                             [ref](Component* c) {
                                                 auto* t = dynamic_cast<Target*>(c);
                                                 if (t) *ref = t;
                                                 return t != nullptr;
                                             });
            });
        }
    }
    static void Copy(void* d, const void* s, const CloneMap& m) {
        Object* o = static_cast<const T*>(s)->getObject();
        if (!o) {
            *static_cast<T*>(d) = nullptr;
            return;
        }
        // Assets are shared; objects inside the copied tree map to their copies.
        *static_cast<T*>(d) = T::FromObjectUnchecked(m.Remap(o));
    }
    static Object* RefTarget(const void* f) { return static_cast<const T*>(f)->getObject(); }
};

template <class T>
    requires IsVector<T>::value
struct Ops<T> {
    using E = typename IsVector<T>::Element;
    static Value To(const void* f) {
        Value out = Value::MakeArray();
        for (const E& e : *static_cast<const T*>(f)) out.Push(OpsFor<E>().toValue(&e));
        return out;
    }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        if (!v.IsArray()) ctx.Fail(p, "an array");
        T& list = *static_cast<T*>(f);
        list.clear();
        list.resize(v.AsArray().size());
        for (size_t i = 0; i < list.size(); ++i)
            OpsFor<E>().fromValue(&list[i], v.AsArray()[i], ctx, p + "/" + std::to_string(i));
    }
    static void Copy(void* d, const void* s, const CloneMap& m) {
        const T& src = *static_cast<const T*>(s);
        T& dst = *static_cast<T*>(d);
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) OpsFor<E>().copy(&dst[i], &src[i], m);
    }
    static bool Child(void* f, std::string_view key, FieldSlot& out) {
        T& list = *static_cast<T*>(f);
        size_t i = 0;
        if (key.empty() || key.size() > 9) return false;
        for (char ch : key) {
            if (ch < '0' || ch > '9') return false;
            i = i * 10 + size_t(ch - '0');
        }
        if (i >= list.size()) return false;
        out = {"", &list[i], &OpsFor<E>()};
        return true;
    }
};

template <class T>
    requires HasReflect<T>
struct Ops<T> {
    static SlotCollector Slots(const void* f) {
        SlotCollector c;
        c.owner = const_cast<void*>(f);
        const_cast<T*>(static_cast<const T*>(f))->Reflect(c);
        return c;
    }
    static Value To(const void* f) {
        SlotCollector c = Slots(f);
        return RecordToValue(c);
    }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        SlotCollector c = Slots(f);
        ReadRecord(v, ctx, p, c);
    }
    static void Copy(void* d, const void* s, const CloneMap& m) {
        SlotCollector cd = Slots(d), cs = Slots(s);
        for (size_t i = 0; i < cd.fields.size(); ++i)
            cd.fields[i].ops->copy(cd.fields[i].ptr, cs.fields[i].ptr, m);
    }
    static bool Child(void* f, std::string_view key, FieldSlot& out) {
        SlotCollector c = Slots(f);
        for (const FieldSlot& slot : c.fields)
            if (key == slot.name) {
                out = slot;
                return true;
            }
        return false;
    }
};

void ReadPersistentCall(const Value& v, LoadContext& ctx, const std::string& pointer,
                        PersistentCall& out);
Value PersistentCallToValue(const PersistentCall& call);

template <>
struct Ops<PersistentCall> {
    static Value To(const void* f) {
        return PersistentCallToValue(*static_cast<const PersistentCall*>(f));
    }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        ReadPersistentCall(v, ctx, p, *static_cast<PersistentCall*>(f));
    }
    static void Copy(void* d, const void* s, const CloneMap& m) {
        auto& dst = *static_cast<PersistentCall*>(d);
        const auto& src = *static_cast<const PersistentCall*>(s);
        dst = src;
        if (Object* o = src.target.getObject())
            dst.target = Ref<GameObject>::FromObjectUnchecked(m.Remap(o));
    }
};

template <class T>
concept HasCopy = requires { &Ops<T>::Copy; };
template <class T>
concept HasTarget = requires { &Ops<T>::RefTarget; };
template <class T>
concept HasChild = requires { &Ops<T>::Child; };

}  // namespace detail

template <class T>
const FieldOps& OpsFor() {
    using O = detail::Ops<T>;
    static const FieldOps ops{
        typeid(T).name(), &O::To, &O::From,
        [](void* d, const void* s, const CloneMap& m) {
            if constexpr (detail::HasCopy<T>) O::Copy(d, s, m);
            else *static_cast<T*>(d) = *static_cast<const T*>(s);
        },
        [] {
            if constexpr (detail::HasTarget<T>) return &O::RefTarget;
            else return static_cast<Object* (*)(const void*)>(nullptr);
        }(),
        [] {
            if constexpr (detail::HasChild<T>) return &O::Child;
            else return static_cast<bool (*)(void*, std::string_view, FieldSlot&)>(nullptr);
        }()};
    return ops;
}

}  // namespace sk
