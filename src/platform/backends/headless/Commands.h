// The runner's commands: one table names each command, its arguments and its help
// line, and points at the Session method that carries it out. The methods live in
// the *Commands.cpp files, grouped by kind.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/RunnerSession.h"

namespace sk::runner {

struct Command {
    const char* name;
    const char* usage;  // the command with its arguments, as "usage: ..." shows it
    const char* help;   // one line for --help
    size_t minArgs;
    size_t maxArgs;
    void (Session::*run)(const std::string& text, const std::vector<Token>& t);
};

// For commands whose last argument may go on over blanks.
inline constexpr size_t kAnyArgs = std::numeric_limits<size_t>::max();

const std::vector<Command>& Commands();

// Runs one tokenized script line: fails on an unknown command or the wrong number
// of arguments, else the command does its work.
void Execute(Session& s, const std::string& text, const std::vector<Token>& t);

}  // namespace sk::runner
