// How each field type binds to authored data: reading a field from a Value (with
// errors that name the JSON pointer and what was expected), writing it back as a
// Value, copying it while cloning (references into the copied tree are remapped),
// and stepping into lists and records by key. Reflection.h includes this; OpsFor<T>
// gives the operations of one field type.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/core/Value.h"

namespace sk {

namespace detail {

// A type qualifies by having a Reflect member that takes a SlotCollector; this selects the record
// form of Ops.
template <class T>
concept HasReflect = requires(T& t, SlotCollector& c) { t.Reflect(c); };

template <class T>
struct IsVector : std::false_type {};
// Element exists only in this match, so it may be used only where IsVector has already been
// checked.
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsRef : std::false_type {};
// Matches Ref itself and not types derived from it; Target is what the Ref form of Ops uses to
// choose how to resolve the reference.
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// An enum without an EnumNames list fits no form of Ops, so using it as a field does not compile.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

// "pointer/key" with the key escaped as a JSON pointer token.
std::string PointerChild(const std::string& pointer, std::string_view key);
// "a Button", "an Image".
std::string WithArticle(const std::string& noun);
// The registered name of a type, or its readable C++ name.
std::string TypeDisplayName(const std::type_info& type);
Value NumberToValue(double v);
// Both bounds are inclusive, and the result fits the range, so callers can narrow it. The
// exception is an upper bound of a 64-bit integer type, which rounds up as a double and is itself
// refused.
double ReadNumber(const Value& v, LoadContext& ctx, const std::string& pointer, double lo,
                  double hi, bool integral);
Value VectorToValue(const float* xs, int n);
// out must have room for n floats.
void ReadFloats(const Value& v, LoadContext& ctx, const std::string& pointer, float* out, int n);
void ReadColor(const Value& v, LoadContext& ctx, const std::string& pointer, Color& out);
std::string PathOf(const Object* o);
// Resolves a reference to an object in the tree being loaded, or to an asset.
void ReadObjectRef(const Value& v, LoadContext& ctx, const std::string& pointer,
                   std::function<std::string(GameObject&)> assign);
// Returns an empty string once a component has been assigned, otherwise the text of what was
// expected.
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

// Declared but not defined, so an unsupported field type stops the build. Each specialisation
// needs To and From; Copy, RefTarget and Child are optional and OpsFor fills in for them. The void
// pointers must point to a real T, as nothing here can check that.
template <class T>
struct Ops;

// bool counts as arithmetic in C++, so it gets a form of its own that takes only booleans, and the
// numeric form excludes it.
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
        // lowest() and not min(), which for floating types is the smallest positive value and
        // would shut out zero and negatives.
        double d = ReadNumber(v, ctx, p, double(std::numeric_limits<T>::lowest()),
                              double(std::numeric_limits<T>::max()), std::is_integral_v<T>);
        // An int64_t is taken straight from the Value because a double holds whole numbers exactly
        // only up to 2^53: 9007199254740993 would come back as 9007199254740992. ReadNumber has
        // still checked it by then.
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
    // Hands over the address of x and a count, which relies on x, y and z being consecutive
    // floats. Vector2 and Color below rely on the same layout.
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
    // Writes all four channels, alpha included, even if the colour was authored with three or as
    // text.
    static Value To(const void* f) { return VectorToValue(&static_cast<const Color*>(f)->r, 4); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        ReadColor(v, ctx, p, *static_cast<Color*>(f));
    }
};

template <NamedEnum E>
struct Ops<E> {
    static Value To(const void* f) { return Value(std::string(EnumName(*static_cast<const E*>(f)))); }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        // ParseEnum stores into the field itself. A Value that is not a string fails before it is
        // called.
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
        // An empty reference is written as null. An object for which PathOf finds no path is
        // written as an empty string, so the two can be told apart.
        return o ? Value(PathOf(o)) : Value();
    }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        // The reference is cleared first, so it never keeps its old target while a deferred path
        // waits to be resolved or when the data says null.
        T* ref = static_cast<T*>(f);
        *ref = nullptr;
        if (v.IsNull()) return;
        // Target decides at compile time how the text is resolved: an asset is loaded at once,
        // while a GameObject or a component goes through ReadObjectRef.
        if constexpr (std::is_base_of_v<Asset, Target>) {
            if (!v.IsString()) ctx.Fail(p, "an asset path or null");
            Asset& a = ctx.LoadAsset(p, v.AsString());
            auto* typed = dynamic_cast<Target*>(&a);
            if (!typed) ctx.Fail(p, "an asset of type " + TypeDisplayName(typeid(Target)));
            *ref = typed;
        } else if constexpr (std::is_same_v<Target, GameObject>) {
            // The callback keeps the raw address of the field, so the field must not move or be
            // destroyed before the callback has run.
            ReadObjectRef(v, ctx, p, [ref](GameObject& go) {
                *ref = &go;
                return std::string();
            });
        } else {
            ReadObjectRef(v, ctx, p, [ref](GameObject& go) {
                // The path names an object and not a component, so the first component on it that
                // casts to Target is taken.
                return AssignComponentByType(go, typeid(Target), typeid(Target).name(),
                                             [ref](Component* c) {
                                                 auto* t = dynamic_cast<Target*>(c);
                                                 if (t) *ref = t;
                                                 return t != nullptr;
                                             });
            });
        }
    }
    // FromObjectUnchecked does not check the type, so this depends on Remap returning an object of
    // the same type as the one passed in.
    static void Copy(void* d, const void* s, const CloneMap& m) {
        Object* o = static_cast<const T*>(s)->getObject();
        if (!o) {
            *static_cast<T*>(d) = nullptr;
            return;
        }
        // Assets are shared; objects inside the copied tree map to their copies.
        *static_cast<T*>(d) = T::FromObjectUnchecked(m.Remap(o));
    }
    // Lets code that knows only the field's address reach the referenced object without knowing
    // Target.
    static Object* RefTarget(const void* f) { return static_cast<const T*>(f)->getObject(); }
};

template <class T>
    requires IsVector<T>::value
struct Ops<T> {
    using E = typename IsVector<T>::Element;
    static Value To(const void* f) {
        Value out = Value::MakeArray();
        // Each element goes through OpsFor<E>, so lists of lists, records or references work by
        // recursion. Elements are handled by address, which rules out std::vector<bool>.
        for (const E& e : *static_cast<const T*>(f)) out.Push(OpsFor<E>().toValue(&e));
        return out;
    }
    static void From(void* f, const Value& v, LoadContext& ctx, const std::string& p) {
        if (!v.IsArray()) ctx.Fail(p, "an array");
        T& list = *static_cast<T*>(f);
        // Clearing before resizing gives fresh elements. Otherwise a record in the list that
        // leaves out a field would keep the value from the earlier element at that index.
        list.clear();
        // The full size is set before any element is read, because a reference element hands its
        // address to a deferred callback and growing the list would move it.
        list.resize(v.AsArray().size());
        for (size_t i = 0; i < list.size(); ++i)
            OpsFor<E>().fromValue(&list[i], v.AsArray()[i], ctx, p + "/" + std::to_string(i));
    }
    static void Copy(void* d, const void* s, const CloneMap& m) {
        const T& src = *static_cast<const T*>(s);
        T& dst = *static_cast<T*>(d);
        // d and s must be different lists, since this would empty the source as well.
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) OpsFor<E>().copy(&dst[i], &src[i], m);
    }
    static bool Child(void* f, std::string_view key, FieldSlot& out) {
        T& list = *static_cast<T*>(f);
        size_t i = 0;
        // Nine digits at most keep the index at or below 999999999, so the sum cannot overflow. An
        // empty key would otherwise count as index 0.
        if (key.empty() || key.size() > 9) return false;
        for (char ch : key) {
            if (ch < '0' || ch > '9') return false;
            i = i * 10 + size_t(ch - '0');
        }
        if (i >= list.size()) return false;
        // The slot points into the list's storage and is good only until the list changes size.
        out = {"", &list[i], &OpsFor<E>()};
        return true;
    }
};

template <class T>
    requires HasReflect<T>
struct Ops<T> {
    // Reflect runs on the object itself, so the slots point at its real fields and are usable only
    // while it lives. The const_cast lets one Reflect serve reading and writing; To only reads
    // through the slots.
    static SlotCollector Slots(const void* f) {
        SlotCollector c;
        // Set before Reflect runs, so the collector already knows its owner when the fields are
        // added.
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
        // Fields are paired by position, so Reflect must list the same fields in the same order
        // for every object of the type. A list that depended on the object's contents would pair
        // the wrong fields.
        for (size_t i = 0; i < cd.fields.size(); ++i)
            cd.fields[i].ops->copy(cd.fields[i].ptr, cs.fields[i].ptr, m);
    }
    static bool Child(void* f, std::string_view key, FieldSlot& out) {
        SlotCollector c = Slots(f);
        for (const FieldSlot& slot : c.fields)
            if (key == slot.name) {
                // The slot's ptr leads to the record's field and not into the local collector, so
                // it stays usable after this returns.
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
        // Assigns the whole call first and then replaces only the target, so a new member is
        // copied without a change here but would need its own remapping if it held a reference.
        dst = src;
        if (Object* o = src.target.getObject())
            dst.target = Ref<GameObject>::FromObjectUnchecked(m.Remap(o));
    }
};

// These three concepts ask whether Ops<T> has the optional function by taking its address, so it
// must be a single function and not an overload set.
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
    // One table per type, built on first use and never destroyed before the program ends, so slots
    // can keep a plain pointer to it.
    static const FieldOps ops{
        typeid(T).name(), &O::To, &O::From,
        [](void* d, const void* s, const CloneMap& m) {
            // Without a Copy of its own the type is copied by assignment. A type that holds
            // references must therefore supply Copy, or its clone would still point into the
            // original tree.
            if constexpr (detail::HasCopy<T>) O::Copy(d, s, m);
            else *static_cast<T*>(d) = *static_cast<const T*>(s);
        },
        [] {
            // A null entry tells callers that the field is not a reference.
            if constexpr (detail::HasTarget<T>) return &O::RefTarget;
            else return static_cast<Object* (*)(const void*)>(nullptr);
        }(),
        [] {
            // Null here means that a key cannot lead further down, as with a number or a string.
            if constexpr (detail::HasChild<T>) return &O::Child;
            else return static_cast<bool (*)(void*, std::string_view, FieldSlot&)>(nullptr);
        }()};
    return ops;
}

}  // namespace sk
