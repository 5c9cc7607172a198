/*
 * Checks web addresses and hands accepted ones to a separate program. OpenURL filters with
 * IsOpenable, journals the address, and calls StartDetached only when the engine's module has
 * launching switched on. StartDetached forks twice, so that the launched program is not a child of
 * this process, and learns through a pipe whether the exec worked.
 */
#include "platform/services/Browser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Journal.h"

namespace sk {

namespace {

BrowserModule& State() {
    return Engine::Current().Module<BrowserModule>();
}

// Only text is folded to lower case, so prefix must already be lower case. Folding covers ASCII
// letters and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Control characters shown as \xNN, so that a refused address cannot break the log line.
std::string Printable(std::string_view text) {
    std::string out;
    // Read as unsigned char, so that UTF-8 bytes of 0x80 and up are not negative and mistaken for
    // control characters.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

void WriteErrno(int fd, int err) {
    ssize_t ignored = write(fd, &err, sizeof err);
    (void)ignored;
}

}  // namespace

bool Browser::IsOpenable(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else
        return false;
    if (url.size() == schemeLength) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Warning("Refused to open " + Printable(url) +
                     ": only http and https addresses are opened");
        return false;
    }
    Journal::Write("browser " + url);
    BrowserModule& state = State();
    // The result of the start is not passed on: true means the address was accepted, and a failed
    // start shows only as a warning.
    if (state.launchSystemBrowser) StartDetached(state.launcherProgram, url);
    return true;
}

void Browser::SetLaunchSystemBrowser(bool launch) {
    State().launchSystemBrowser = launch;
}
void Browser::SetLauncherProgram(std::string program) {
    State().launcherProgram = std::move(program);
}

bool StartDetached(const std::string& program, const std::string& argument) {
    // Everything the children need is prepared before the fork: after it, only
    // async-signal-safe calls are made.
    std::string programCopy = program, argumentCopy = argument;
    // The pointers refer to the local copies, which must outlive the exec; the null entry ends the
    // list.
    std::vector<char*> argv{programCopy.data(), argumentCopy.data(), nullptr};
    int report[2];
    // Close-on-exec makes a successful exec close the write end by itself, which the parent sees
    // as end of file.
    if (pipe2(report, O_CLOEXEC) != 0) {
        Log::Warning("Could not start " + program + ": " + std::strerror(errno));
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        // Saved first, because close may overwrite errno.
        int err = errno;
        close(report[0]);
        close(report[1]);
        Log::Warning("Could not start " + program + ": " + std::strerror(err));
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild < 0) {
            WriteErrno(report[1], errno);
            // _exit skips the exit handlers and stdio buffers inherited from the parent, which
            // would otherwise run or be flushed twice.
            _exit(1);
        }
        if (grandchild > 0) _exit(0);
        // A new session detaches the program from the terminal, so Ctrl+C there does not reach it.
        setsid();
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            if (devNull > STDERR_FILENO) close(devNull);
        }
        execvp(argv[0], argv.data());
        // execvp returns only on failure, so this line means that the program did not start.
        WriteErrno(report[1], errno);
        _exit(127);
    }
    // The parent's own write end must be closed, or the read below would never see end of file.
    close(report[1]);
    // The intermediate child exits at once; reaping it here leaves no zombie. With
    // SIGCHLD ignored it is reaped by the system and waitpid reports ECHILD.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes on a successful exec; an errno arrives when it failed.
    int err = 0;
    ssize_t n;
    while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // Reading 0 bytes means the exec succeeded; a full int is the errno of a failed fork or exec,
    // such as ENOENT for a program not on PATH.
    if (n == ssize_t(sizeof err)) {
        Log::Warning("Could not start " + program + ": " + std::strerror(err));
        return false;
    }
    return true;
}

}  // namespace sk
