/*
 * Converts value trees to JSON text and back, and supplies member lookup and equality. The JSON
 * library stays inside this code: Dump goes through ToJson, Parse through FromJson, and parser
 * errors leave as std::invalid_argument. Parse runs CheckDepth on the raw text first, since the
 * conversions recurse. Objects are vectors of pairs, so members keep their order and each lookup
 * is a linear search.
 */
#include "platform/core/Value.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace sk {

namespace {

// Ordered, so that authored member order survives a parse and a dump.
using Json = nlohmann::ordered_json;

Json ToJson(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.AsBool();
        case Value::Kind::Int:
            return v.AsInt();
        case Value::Kind::Double: {
            double d = v.AsDouble();
            // JSON has no infinities or NaN; the library would write null for them.
            return std::isfinite(d) ? Json(d) : Json(nullptr);
        }
        case Value::Kind::String:
            return v.AsString();
        case Value::Kind::Array: {
            Json out = Json::array();
            for (const Value& e : v.AsArray()) out.push_back(ToJson(e));
            return out;
        }
        case Value::Kind::Object: {
            Json out = Json::object();
            // Assigning by key merges duplicates: the first one's place and the last one's value
            // remain, so members a:1, b:2, a:3 are written as {"a":3,"b":2}.
            for (const auto& [k, e] : v.AsMembers()) out[k] = ToJson(e);
            return out;
        }
    }
    return nullptr;
}

Value FromJson(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return Value();
        case Json::value_t::boolean:
            return Value(j.get<bool>());
        case Json::value_t::number_integer:
            return Value(j.get<int64_t>());
        // The parser types every non-negative integer as unsigned, so a plain 5 arrives here and
        // becomes an Int. One above 2^63 - 1 becomes the nearest double instead of wrapping to a
        // negative number.
        case Json::value_t::number_unsigned: {
            auto u = j.get<uint64_t>();
            if (u <= uint64_t(std::numeric_limits<int64_t>::max())) return Value(int64_t(u));
            return Value(double(u));
        }
        case Json::value_t::number_float:
            return Value(j.get<double>());
        case Json::value_t::string:
            return Value(j.get<std::string>());
        case Json::value_t::array: {
            Value out = Value::MakeArray();
            for (const Json& e : j) out.Push(FromJson(e));
            return out;
        }
        case Json::value_t::object: {
            Value out = Value::MakeObject();
            // Appends directly, without the search operator[] makes per key; the parsed object
            // already holds each key once.
            auto& members = out.AsMembers();
            for (auto it = j.begin(); it != j.end(); ++it)
                members.emplace_back(it.key(), FromJson(it.value()));
            return out;
        }
        default:
            return Value();  // binary values and discarded values do not come from text
    }
}

// An integer and a double are equal when they denote the same number.
bool SameNumber(int64_t i, double d) {
    if (!std::isfinite(d) || std::floor(d) != d) return false;
    // 2^63 is exact as a double and lies just outside int64_t.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    // Compares as integers, because turning i into a double could round it: 9007199254740993 would
    // become 9007199254740992 and match the wrong number. The range check above keeps this cast
    // defined.
    return int64_t(d) == i;
}

// Refuses nesting deeper than Value::kMaxDepth before anything is built: every walk
// of a value tree (and its destruction) recurses once per level.
void CheckDepth(std::string_view text) {
    // Counts brackets outside strings only; whether they match is left to the parser.
    int depth = 0;
    size_t line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Counts bytes, so a character of several bytes in UTF-8 advances the column by more than
        // one.
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 128th open level passes and the 129th throws.
            if (++depth > Value::kMaxDepth)
                throw std::invalid_argument("parse error at line " + std::to_string(line) +
                                            ", column " + std::to_string(column) +
                                            ": arrays and objects nested deeper than " +
                                            std::to_string(Value::kMaxDepth) + " levels");
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

}  // namespace

// Gives null for a value that is not an object as well as for a missing key. The pointer leads
// into the member vector, so adding a member can invalidate it.
const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [k, v] : AsMembers())
        if (k == key) return &v;
    return nullptr;
}

Value* Value::Find(std::string_view key) {
    return const_cast<Value*>(static_cast<const Value&>(*this).Find(key));
}

// A null value turns into an object first, so v["a"]["b"] = 1 on a null v builds {"a":{"b":1}}.
// The returned reference may dangle once another member is added to the same object.
Value& Value::operator[](std::string_view key) {
    if (IsNull()) data_ = Members{};
    if (!IsObject())
        throw std::logic_error("Value: member access on a value that is not an object");
    if (Value* v = Find(key)) return *v;
    auto& members = AsMembers();
    members.emplace_back(std::string(key), Value());
    return members.back().second;
}

// The library throws its own exception type if a string is not valid UTF-8.
std::string Value::Dump() const {
    return ToJson(*this).dump();
}

Value Value::Parse(std::string_view text) {
    CheckDepth(text);
    try {
        return FromJson(Json::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; keep the
        // line, column and reason.
        std::string message = e.what();
        // A message without the prefix passes through unchanged.
        if (!message.empty() && message.front() == '[') {
            size_t close = message.find("] ");
            if (close != std::string::npos) message.erase(0, close + 2);
        }
        throw std::invalid_argument(message);
    }
}

// Int 1 equals Double 1.0, also deep inside arrays and objects. A NaN equals nothing, so a tree
// that holds one is not equal even to itself.
bool operator==(const Value& a, const Value& b) {
    using K = Value::Kind;
    K ka = a.kind(), kb = b.kind();
    if (ka == K::Int && kb == K::Double) return SameNumber(a.AsInt(), b.AsDouble());
    if (ka == K::Double && kb == K::Int) return SameNumber(b.AsInt(), a.AsDouble());
    if (ka != kb) return false;
    switch (ka) {
        case K::Null:
            return true;
        case K::Bool:
            return a.AsBool() == b.AsBool();
        case K::Int:
            return a.AsInt() == b.AsInt();
        case K::Double:
            return a.AsDouble() == b.AsDouble();
        case K::String:
            return a.AsString() == b.AsString();
        case K::Array:
            return a.AsArray() == b.AsArray();
        case K::Object: {
            // Member order does not matter.
            const auto& ma = a.AsMembers();
            const auto& mb = b.AsMembers();
            // With keys unique on both sides, equal sizes and a match in b for each member of a
            // are enough; b needs no second pass.
            if (ma.size() != mb.size()) return false;
            for (const auto& [k, v] : ma) {
                const Value* other = b.Find(k);
                if (!other || !(v == *other)) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace sk
