/*
 * Turns the text of a script line into arguments, turns arguments into checked values, and
 * compares values for expectations. Tokenize comes first. Its tokens keep both the unquoted text
 * and the position in the line, so RawFrom can give back the original spelling and JoinFrom a
 * normalised one. Parsers return only values that passed their checks; a fault leaves through Fail
 * as a thrown ScriptError. CheckOp must accept an operator before Compare sees it, because Compare
 * takes an unknown one as >= when the expected value is a number or a text.
 */
#include "platform/backends/headless/ScriptSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

#include "platform/backends/headless/ScriptRunner.h"

namespace sk::runner {

[[noreturn]] void Fail(std::string message) {
    throw ScriptError{ScriptRunner::kScriptError, std::move(message)};
}

[[noreturn]] void Unmet(const std::string& expected, const std::string& found) {
    throw ScriptError{ScriptRunner::kExpectationFailed,
                      "expected " + expected + ", found " + found};
}

// ---- lexing ----------------------------------------------------------------------

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks separate arguments; double quotes keep blanks inside one (\" and \\ stand
// for a quote and a backslash there); a # at the start of an argument starts a
// comment.
std::vector<Token> Tokenize(const std::string& line) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (true) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // Tested only where an argument starts, so Door#2 stays one argument while Door #2 loses
        // the #2 as a comment.
        if (i >= line.size() || line[i] == '#') break;
        Token t;
        t.begin = i;
        // Quotes may open and close in the middle of an argument: a"b c"d is the one argument ab
        // cd, and "" alone gives an empty argument rather than none.
        while (i < line.size() && !IsBlank(line[i])) {
            if (line[i] != '"') {
                t.text += line[i++];
                continue;
            }
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Before any other character the backslash is kept as it stands, so \n inside
                // quotes remains two characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                t.text += c;
            }
            if (!closed) Fail("a double quote is not closed");
        }
        // One past the last character, closing quote included; RawFrom cuts the line by these
        // offsets, not by the text.
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// ---- values ------------------------------------------------------------------------

double ParseNumber(const std::string& text, const std::string& what) {
    double d = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so a leading plus is skipped by hand.
    if (!text.empty() && text[0] == '+') ++first;
    auto res = std::from_chars(first, last, d);
    // The pointer test refuses leftovers such as 5s. from_chars also reads inf and nan, which the
    // last test turns away.
    if (text.empty() || res.ec != std::errc() || res.ptr != last || !std::isfinite(d))
        Fail(what + " must be a number, not \"" + text + "\"");
    return d;
}

double ParseSeconds(const std::string& text, const std::string& what) {
    double d = ParseNumber(text, what);
    // NaN can't slip past these two comparisons, since ParseNumber has already refused it.
    if (d < 0 || d > kMaxSeconds)
        Fail(what + " must be from 0 to 86400 seconds (a day), not " + text);
    return d;
}

std::string NumberText(double d) {
    // The stream's default six significant digits apply: 1.0 / 60 reads 0.0166667.
    std::ostringstream s;
    s << d;
    return s.str();
}

int64_t ParseInteger(const std::string& text, const std::string& what, int64_t lo, int64_t hi) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.size() > 1 && text[0] == '+') ++first;
    auto res = std::from_chars(first, last, v);
    // A number too big for 64 bits sets res.ec, so it gets the same message as one outside lo to
    // hi.
    if (text.empty() || res.ec != std::errc() || res.ptr != last || v < lo || v > hi)
        Fail(what + " must be an integer from " + std::to_string(lo) + " to " + std::to_string(hi) +
             ", not \"" + text + "\"");
    return v;
}

Value ParseJson(const std::string& text) {
    try {
        return Value::Parse(text);
    } catch (const std::exception& e) {
        Fail("the value " + text + " is not JSON (" + e.what() + ")");
    }
}

// Within 1e-4, or a millionth of their size: float fields carry rounding that a script
// should not have to spell out, while large amounts still compare to the unit.
bool NumbersClose(double a, double b) {
    double d = std::fabs(a - b);
    // The two bounds meet at a size of 100. Below that 1e-4 decides; above it the size does: 500
    // and 500.0004 are close, as 5e-4 is allowed there.
    return d <= 1e-4 || d <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
}

// Integers (coins, prices, levels) compare exactly; any other number within rounding.
bool NumbersEqual(const Value& a, const Value& b) {
    if (a.IsInt() && b.IsInt()) return a.AsInt() == b.AsInt();
    return NumbersClose(a.AsDouble(), b.AsDouble());
}

bool ValuesEqual(const Value& a, const Value& b) {
    // Comes before the kind test, so an integer and a fraction are compared by value.
    if (a.IsNumber() && b.IsNumber()) return NumbersEqual(a, b);
    if (a.kind() != b.kind()) return false;
    if (a.IsArray()) {
        const auto& x = a.AsArray();
        const auto& y = b.AsArray();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!ValuesEqual(x[i], y[i])) return false;
        return true;
    }
    if (a.IsObject()) {
        // With equal counts, finding each key of a in b is enough; the order of members doesn't
        // matter.
        if (a.AsMembers().size() != b.AsMembers().size()) return false;
        for (const auto& [key, value] : a.AsMembers()) {
            const Value* other = b.Find(key);
            if (!other || !ValuesEqual(value, *other)) return false;
        }
        return true;
    }
    return a == b;
}

const std::vector<std::string> kOps = {"==", "!=", "<", "<=", ">", ">=", "contains"};

void CheckOp(const std::string& op) {
    for (const auto& o : kOps)
        if (o == op) return;
    Fail("unknown comparison " + op + " (one of == != < <= > >= contains)");
}

// Euler angles as turns: -90 and 270 are the same angle.
bool AnglesEqual(const Value& a, const Value& b) {
    if (!a.IsArray() || !b.IsArray() || a.AsArray().size() != b.AsArray().size()) return false;
    for (size_t i = 0; i < a.AsArray().size(); ++i) {
        const Value &x = a.AsArray()[i], &y = b.AsArray()[i];
        if (!x.IsNumber() || !y.IsNumber()) return false;
        // For 359.9999 and 0 the difference is 359.9999, and the short way round is 0.0001, which
        // passes. Each angle is compared on its own, so different triples for one rotation stay
        // unequal.
        double d = std::fmod(std::fabs(x.AsDouble() - y.AsDouble()), 360.0);
        if (std::min(d, 360.0 - d) > 1e-3) return false;
    }
    return true;
}

// Whether `actual OP expected` holds. Script errors (an operand no comparison of that
// kind takes) end the script with status 2.
bool Compare(const Value& actual, const std::string& op, const Value& expected, bool angles) {
    // Anything but two lists of numbers of the same length counts as unequal, so != holds for it.
    if (angles && (op == "==" || op == "!=")) return AnglesEqual(actual, expected) == (op == "==");
    if (op == "==") return ValuesEqual(actual, expected);
    if (op == "!=") return !ValuesEqual(actual, expected);
    if (op == "contains") {
        if (actual.IsString()) {
            if (!expected.IsString()) Fail("contains on a text needs a JSON string to look for");
            return actual.AsString().find(expected.AsString()) != std::string::npos;
        }
        if (actual.IsArray()) {
            for (const Value& e : actual.AsArray())
                if (ValuesEqual(e, expected)) return true;
        }
        // A value that is neither text nor list contains nothing; that is an unmet comparison, not
        // a script error.
        return false;
    }
    if (expected.IsNumber()) {
        // The expected value's kind picks the comparison. An actual value of another kind fails
        // all four orderings, so < and >= can both be false.
        if (!actual.IsNumber()) return false;
        double a = actual.AsDouble(), b = expected.AsDouble();
        bool close = NumbersEqual(actual, expected);
        if (actual.IsInt() && expected.IsInt()) {
            int64_t x = actual.AsInt(), y = expected.AsInt();
            if (op == "<") return x < y;
            if (op == "<=") return x <= y;
            if (op == ">") return x > y;
            return x >= y;
        }
        // Closeness counts as equality here: 0.99999 is not < 1, but it is <= 1.
        if (op == "<") return a < b && !close;
        if (op == "<=") return a < b || close;
        if (op == ">") return a > b && !close;
        return a > b || close;  // >=
    }
    if (expected.IsString()) {
        if (!actual.IsString()) return false;
        // Texts are ordered character by character, not as numbers: "10" comes before "9".
        int c = actual.AsString().compare(expected.AsString());
        if (op == "<") return c < 0;
        if (op == "<=") return c <= 0;
        if (op == ">") return c > 0;
        return c >= 0;
    }
    Fail(op + " compares numbers or texts, not " + expected.Dump());
}

std::string Quote(const std::string& text) {
    return Value(text).Dump();
}

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        // Empty pieces are kept: a..b split at dots gives a, an empty piece and b. Empty text
        // gives one empty piece, so the result always has a first element.
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// The text of the arguments from `first` on, as written (a JSON value may hold
// blanks and quotes).
std::string RawFrom(const std::string& text, const std::vector<Token>& t, size_t first) {
    // Needs first to be a valid index and text to be the very line the tokens came from.
    return text.substr(t[first].begin, t.back().end - t[first].begin);
}

// The arguments from `first` on, one blank between them: a line written without
// its quotes reads as the same line.
std::string JoinFrom(const std::vector<Token>& t, size_t first) {
    std::string s;
    // Blanks inside quotes survive, while runs of them between arguments shrink to one. With first
    // past the end the result is empty.
    for (size_t i = first; i < t.size(); ++i) s += (i > first ? " " : "") + t[i].text;
    return s;
}

}  // namespace sk::runner
