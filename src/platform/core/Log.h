// Console logging at info, warning and error level, with an optional context
// object. Lines go to every attached sink; a process-wide logger exists from the
// start so that nothing is lost before the engine is up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

class Object;

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // the context object's description, or empty
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[info] text" (with " (context)" when there is one) to stderr.
class ConsoleLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

// Keeps every entry in memory, for tests and the scenario runner.
class CapturingLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(LogLevel level, std::string_view text) const;
    std::vector<LogEntry> entries;
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // Sinks are not owned. With no sink attached, lines go to the console.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Whether lines also go to the console while other sinks are attached.
    static void SetConsoleEcho(bool echo);
};

}  // namespace sk
