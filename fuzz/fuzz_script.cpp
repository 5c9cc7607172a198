// Feeds arbitrary text to the scenario runner as a script, with the runner's test
// scene as the game: every bad line must end the script with a message and status
// 1 or 2; anything else is a fault. Frames are 10 seconds long, so that the longest
// run a line may ask for stays short.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzAssets.h"
#include "platform/backends/headless/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sk;
    static fuzz::QuietLog quiet;
    RunnerOptions options;
    options.assetsDir = fuzz::AssetsRoot();
    options.step = 10;
    std::ostringstream out, err;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    int status = ScriptRunner(options, out, err).Run(script);
    if (status < 0 || status > 2) __builtin_trap();
    return 0;
}
