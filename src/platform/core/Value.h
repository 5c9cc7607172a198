// A small JSON-shaped value tree. Authored data reaches game types through it, and
// reflected fields are read back as it, without game code seeing a JSON library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sk {

class Value {
public:
    enum class Kind { Null, Bool, Int, Double, String, Array, Object };
    using Array = std::vector<Value>;
    using Members = std::vector<std::pair<std::string, Value>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : data_(b) {}
    Value(int v) : data_(int64_t(v)) {}
    Value(int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(float v) : data_(double(v)) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    static Value MakeObject() {
        Value v;
        v.data_ = Members{};
        return v;
    }
    static Value MakeArray() { return Value(Array{}); }

    Kind kind() const { return Kind(data_.index()); }
    bool IsNull() const { return kind() == Kind::Null; }
    bool IsBool() const { return kind() == Kind::Bool; }
    bool IsInt() const { return kind() == Kind::Int; }
    bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Double; }
    bool IsString() const { return kind() == Kind::String; }
    bool IsArray() const { return kind() == Kind::Array; }
    bool IsObject() const { return kind() == Kind::Object; }

    bool AsBool() const { return std::get<bool>(data_); }
    int64_t AsInt() const { return std::get<int64_t>(data_); }
    double AsDouble() const {
        return IsInt() ? double(std::get<int64_t>(data_)) : std::get<double>(data_);
    }
    const std::string& AsString() const { return std::get<std::string>(data_); }
    const Array& AsArray() const { return std::get<Array>(data_); }
    Array& AsArray() { return std::get<Array>(data_); }
    const Members& AsMembers() const { return std::get<Members>(data_); }
    Members& AsMembers() { return std::get<Members>(data_); }

    // Object access; Find returns nullptr when absent.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    Value& operator[](std::string_view key);  // inserts null when absent (objects only)
    void Push(Value v) { AsArray().push_back(std::move(v)); }

    // Compact JSON text; numbers as JSON writes them.
    std::string Dump() const;
    // Parses JSON text; throws std::invalid_argument with the parser's message,
    // which gives the line and column. Arrays and objects may nest kMaxDepth deep.
    static Value Parse(std::string_view text);
    static constexpr int kMaxDepth = 128;

    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, Array, Members> data_;
};

}  // namespace sk
