// The syntax of a runner script: a line split into arguments, the values arguments
// hold (numbers, seconds, integers, JSON) and the comparisons of expect and
// expect-pref. A fault in the script ends it through ScriptError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace sk::runner {

// Ends the script: `code` is the exit status, `message` what follows "line N: ".
struct ScriptError {
    int code;
    std::string message;
};

// A script error (status 2) and an unmet expectation (status 1).
[[noreturn]] void Fail(std::string message);
[[noreturn]] void Unmet(const std::string& expected, const std::string& found);

struct Token {
    std::string text;
    size_t begin = 0, end = 0;  // where it stands in the line, quotes included
};

std::vector<Token> Tokenize(const std::string& line);

// `what` names the argument in the message when the text is not such a value.
double ParseNumber(const std::string& text, const std::string& what);
// Seconds of game: from 0 to a day.
double ParseSeconds(const std::string& text, const std::string& what);
// A number as the messages write it.
std::string NumberText(double d);

// The most one command may run the game: a day, in at most a day of frames at 60
// frames a second. A frame lasts from kMinStep to kMaxStep seconds.
constexpr double kMaxSeconds = 86400;
constexpr int64_t kMaxFrames = 86400 * 60;
constexpr double kMinStep = 0.001;
constexpr double kMaxStep = 10;
int64_t ParseInteger(const std::string& text, const std::string& what, int64_t lo, int64_t hi);
Value ParseJson(const std::string& text);

bool ValuesEqual(const Value& a, const Value& b);
// Fails unless `op` is one of == != < <= > >= contains.
void CheckOp(const std::string& op);
bool Compare(const Value& actual, const std::string& op, const Value& expected,
             bool angles = false);
// The text as a JSON string literal.
std::string Quote(const std::string& text);

std::vector<std::string> Split(const std::string& text, char sep);
std::string RawFrom(const std::string& text, const std::vector<Token>& t, size_t first);
std::string JoinFrom(const std::vector<Token>& t, size_t first);

}  // namespace sk::runner
