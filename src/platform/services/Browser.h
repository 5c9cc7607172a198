// Opening a web page in the system browser. Only http and https addresses are
// opened; the browser is started directly, never through a shell, and not waited for.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Engine.h"

namespace sk {

class Browser {
public:
    // Journals "browser <url>" and, in desktop mode, starts the system browser.
    // Any other address is refused with a warning. True when accepted.
    static bool OpenURL(const std::string& url);
    // An http:// or https:// address (scheme in any case) with something after the
    // scheme and no spaces or control characters.
    static bool IsOpenable(std::string_view url);
    // Desktop mode: accepted addresses are handed to the launcher program.
    static void SetLaunchSystemBrowser(bool launch);
    // The program started with the address as its one argument ("xdg-open").
    static void SetLauncherProgram(std::string program);
};

// The per-engine settings behind Browser.
class BrowserModule : public EngineModule {
public:
    bool launchSystemBrowser = false;
    std::string launcherProgram = "xdg-open";
};

// Starts `program` with the one argument `argument`, found on PATH, detached (a
// double fork: nothing is left to reap). False, with a warning, when it could not
// be started.
bool StartDetached(const std::string& program, const std::string& argument);

}  // namespace sk
