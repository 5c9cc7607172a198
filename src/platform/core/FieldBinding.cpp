/*
 * Does the untemplated work of reading authored Values into fields and writing them back. Reading
 * descends from ReadRecord through ReadSlot into the operations of each field, and the JSON
 * pointer grows on the way so that an error names the exact spot. Bad input goes to
 * LoadContext::Fail, and the code after those calls relies on Fail not returning. References to
 * scene objects are handed to the context together with a callback that assigns them.
 */
#include "platform/core/FieldBinding.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sk {

namespace detail {

// ---- field helpers -------------------------------------------------------------

std::string PointerChild(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    out += '/';
    // Escaping in a single pass keeps the "~" of an inserted "~1" from being escaped again:
    // "a/b~c" becomes "a~1b~0c".
    for (char ch : key) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
    return out;
}

std::string WithArticle(const std::string& noun) {
    bool vowel =
        !noun.empty() && std::string_view("AEIOUaeiou").find(noun[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + noun;
}

std::string TypeDisplayName(const std::type_info& type) {
    for (const TypeInfo* info : TypeRegistry::All())
        if (info->cppType == std::type_index(type)) return info->name;
    // __cxa_demangle allocates its result with malloc, so it is copied into name and then freed.
    // On failure the pointer is null, which free accepts, and the raw type name is used.
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.rfind("sk::", 0) == 0) name.erase(0, 4);
    return name;
}

Value NumberToValue(double v) {
    // Most reflected numbers are floats. A double that is exactly a float is given
    // the float's shortest decimal form, so that an authored 0.1 reads back as 0.1
    // and not as 0.10000000149011612.
    if (std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max())) {
        // The range check comes first because converting a double beyond float's range is
        // undefined.
        float f = float(v);
        if (double(f) == v) {
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, f);
            double shortest = 0;
            std::from_chars(buf, res.ptr, shortest);
            return Value(shortest);
        }
    }
    // A double with no exact float, such as a computed 0.1, keeps its full precision.
    return Value(v);
}

namespace {

// Catches the limits before the cast, since converting an out-of-range double to int64_t is
// undefined. The largest limit is tested first because it would satisfy the second test too.
std::string IntegerText(double d) {
    // The int64 and uint64 limits are not exact as doubles.
    if (d >= 18446744073709551615.0) return "18446744073709551615";
    if (d >= 9223372036854775807.0) return "9223372036854775807";
    if (d <= -9223372036854775808.0) return "-9223372036854775808";
    return std::to_string(int64_t(d));
}

std::string NumberText(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

}  // namespace

double ReadNumber(const Value& v, LoadContext& ctx, const std::string& pointer, double lo,
                  double hi, bool integral) {
    std::string expected = integral
                               ? "an integer from " + IntegerText(lo) + " to " + IntegerText(hi)
                               : "a number from " + NumberText(lo) + " to " + NumberText(hi);
    if (!v.IsNumber()) ctx.Fail(pointer, expected);
    if (v.IsInt()) {
        int64_t i = v.AsInt();
        // A 64-bit upper bound is 2^63 or more as a double, which no int64_t exceeds.
        bool above = hi < 9223372036854775807.0 && double(i) > hi;
        if (double(i) < lo || above) ctx.Fail(pointer, expected);
        return double(i);
    }
    // A whole number stored as a double still suits an integer field: 3.0 passes and 3.5 fails.
    double d = v.AsDouble();
    if (!std::isfinite(d) || d < lo || d > hi) ctx.Fail(pointer, expected);
    if (integral) {
        if (std::floor(d) != d) ctx.Fail(pointer, expected);
        // The upper bound of a 64-bit type rounds up to a power of two as a double.
        if (d == hi && hi >= 9223372036854775807.0) ctx.Fail(pointer, expected);
    }
    return d;
}

// xs must point to n floats that lie one after another.
Value VectorToValue(const float* xs, int n) {
    Value out = Value::MakeArray();
    for (int i = 0; i < n; ++i) out.Push(NumberToValue(double(xs[i])));
    return out;
}

void ReadFloats(const Value& v, LoadContext& ctx, const std::string& pointer, float* out, int n) {
    // The length must match exactly. Elements are written as they are read, so a failure partway
    // leaves the earlier ones already changed.
    if (!v.IsArray() || v.AsArray().size() != size_t(n))
        ctx.Fail(pointer, "an array of " + std::to_string(n) + " numbers");
    // Limits each number to float's finite range, which keeps the narrowing below defined.
    const float limit = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i)
        out[i] = float(ReadNumber(v.AsArray()[size_t(i)], ctx, pointer + "/" + std::to_string(i),
                                  -double(limit), double(limit), false));
}

void ReadColor(const Value& v, LoadContext& ctx, const std::string& pointer, Color& out) {
    const char* expected =
        "a colour: [r, g, b] or [r, g, b, a] with values from 0 to 1, or \"#RRGGBB\" or "
        "\"#RRGGBBAA\"";
    if (v.IsString()) {
        const std::string& s = v.AsString();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail(pointer, expected);
        // Alpha starts at 1 and stays there if the text has only six hex digits. "#FF8000" gives
        // 1, 128/255 (about 0.502), 0 and alpha 1.
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
            unsigned byte = 0;
            auto res = std::from_chars(s.data() + i, s.data() + i + 2, byte, 16);
            // from_chars stops quietly at the first character that is not a hex digit, so "1G"
            // would pass as 1 without the pointer check.
            if (res.ec != std::errc() || res.ptr != s.data() + i + 2) ctx.Fail(pointer, expected);
            channels[c] = float(byte) / 255.0f;
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return;
    }
    if (!v.IsArray() || (v.AsArray().size() != 3 && v.AsArray().size() != 4))
        ctx.Fail(pointer, expected);
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.AsArray().size(); ++i)
        channels[i] =
            float(ReadNumber(v.AsArray()[i], ctx, pointer + "/" + std::to_string(i), 0, 1, false));
    out = Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string PathOf(const Object* o) {
    // The empty string stands for null, for a component without an object and for any other kind
    // of Object.
    if (!o) return std::string();
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->path();
    if (auto* c = dynamic_cast<const Component*>(o)) {
        try {
            return c->gameObject().path();
        } catch (const MissingReferenceError&) {
            return std::string();  // a component not attached to an object
        }
    }
    if (auto* a = dynamic_cast<const Asset*>(o)) return a->assetPath();
    return std::string();
}

void ReadObjectRef(const Value& v, LoadContext& ctx, const std::string& pointer,
                   std::function<std::string(GameObject&)> assign) {
    if (!v.IsString()) ctx.Fail(pointer, "a hierarchy path or null");
    // assign returns an empty string when it accepts the object, otherwise a text saying what was
    // expected. AssignComponentByType below follows the same convention.
    ctx.DeferObjectRef(pointer, v.AsString(), std::move(assign));
}

std::string AssignComponentByType(GameObject& go, const std::type_info& type, const char* typeName,
                                  const std::function<bool(Component*)>& tryAssign) {
    // The first component that tryAssign accepts wins, in the order of components(), even if the
    // object has several of that type.
    for (const auto& c : go.components())
        if (tryAssign(c.get())) return std::string();
    // typeName is what the compiler calls the type; prefer the registered name.
    std::string name = TypeDisplayName(type);
    if (name.empty()) name = typeName;
    return "an object with " + WithArticle(name) + " component at " + go.path();
}

std::string ExpectedEnum(const std::string_view* names, size_t n) {
    std::string out = "one of ";
    for (size_t i = 0; i < n; ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    return out;
}

void ReadRecord(const Value& v, LoadContext& ctx, const std::string& pointer,
                SlotCollector& slots) {
    if (!v.IsObject()) ctx.Fail(pointer, "an object");
    // Goes through the members of the data and not through the fields: a field the data leaves out
    // keeps its present value, while a key without a field is an error.
    for (const auto& [key, value] : v.AsMembers()) {
        const FieldSlot* slot = nullptr;
        for (const FieldSlot& f : slots.fields)
            if (key == f.name) slot = &f;
        std::string p = PointerChild(pointer, key);
        if (!slot) {
            std::string known;
            for (const FieldSlot& f : slots.fields)
                known += (known.empty() ? "" : ", ") + std::string(f.name);
            ctx.Fail(p, "no field " + key +
                            " in this record; known: " + (known.empty() ? "none" : known));
        }
        ReadSlot(*slot, value, ctx, p);
    }
}

void ReadSlot(const FieldSlot& slot, const Value& value, LoadContext& ctx,
              const std::string& pointer) {
    // The field is written before its range is checked, so a range failure leaves the new value in
    // place. The check reads the authored value again, because the slot holds only an untyped
    // pointer.
    slot.ops->fromValue(slot.ptr, value, ctx, pointer);
    if (!slot.range) return;
    // The value was read, so it is a number or a list of numbers.
    const FieldRange& r = *slot.range;
    if (!value.IsArray()) {
        ReadNumber(value, ctx, pointer, r.lo, r.hi, r.integral);
        return;
    }
    for (size_t i = 0; i < value.AsArray().size(); ++i)
        ReadNumber(value.AsArray()[i], ctx, pointer + "/" + std::to_string(i), r.lo, r.hi,
                   r.integral);
}

Value RecordToValue(SlotCollector& slots) {
    Value out = Value::MakeObject();
    // Members are added in the order in which Reflect listed the fields.
    for (const FieldSlot& f : slots.fields) out[f.name] = f.ops->toValue(f.ptr);
    return out;
}

GameObject* AsGameObject(Object* o) {
    return dynamic_cast<GameObject*>(o);
}

// Gives the GameObject that holds the component, not the component itself.
Object* TargetObject(Component* c) {
    return c ? &c->gameObject() : nullptr;
}

}  // namespace detail

}  // namespace sk
