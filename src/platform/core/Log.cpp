#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/core/Object.h"

namespace sk {

namespace {

// The process-wide logger. It is reached through a function so that it exists
// before any static initialiser logs, and never destroyed so that static
// destructors may still log.
struct Logger {
    // Recursive so that a sink may log, or add and remove sinks, from its Write.
    std::recursive_mutex mutex;
    std::vector<LogSink*> sinks;
    bool consoleEcho = false;
    ConsoleLogSink console;
};

Logger& TheLogger() {
    static Logger* logger = new Logger;
    return *logger;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void ConsoleLogSink::Write(const LogEntry& entry) {
    std::string line;
    line.reserve(entry.text.size() + entry.context.size() + 16);
    line += '[';
    line += LogLevelName(entry.level);
    line += "] ";
    line += entry.text;
    if (!entry.context.empty()) {
        line += " (";
        line += entry.context;
        line += ')';
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(text) != std::string::npos;
    });
}

void Log::Info(std::string_view text, const Object* context) {
    Write(LogLevel::Info, text, context);
}

void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}

void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogEntry entry;
    entry.level = level;
    entry.text = std::string(text);
    if (context) entry.context = context->DescribeForLog();

    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    if (logger.sinks.empty() || logger.consoleEcho) logger.console.Write(entry);
    // A sink may remove itself or another sink while it writes: walk a copy, and
    // skip any sink that is no longer attached by the time its turn comes.
    const std::vector<LogSink*> snapshot = logger.sinks;
    for (LogSink* sink : snapshot) {
        if (std::find(logger.sinks.begin(), logger.sinks.end(), sink) != logger.sinks.end()) {
            sink->Write(entry);
        }
    }
}

void Log::AddSink(LogSink* sink) {
    if (!sink) return;
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    if (std::find(logger.sinks.begin(), logger.sinks.end(), sink) == logger.sinks.end()) {
        logger.sinks.push_back(sink);
    }
}

void Log::RemoveSink(LogSink* sink) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    std::erase(logger.sinks, sink);
}

void Log::SetConsoleEcho(bool echo) {
    Logger& logger = TheLogger();
    std::lock_guard lock(logger.mutex);
    logger.consoleEcho = echo;
}

}  // namespace sk
