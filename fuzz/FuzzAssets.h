// What both fuzz targets share: an assets folder that sees the game's own assets
// with a build list of one small scene, and a log that keeps quiet.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/core/Log.h"

namespace sk::fuzz {

// Drops every log line: the inputs make the loader and the runner complain a lot.
class QuietLog : public LogSink {
public:
    QuietLog() { Log::AddSink(this); }
    void Write(const LogEntry&) override {}
};

// A temporary folder linking to each of the game's asset folders, with scenes/
// holding only the runner's test scene as the whole build list, and a fuzz/ folder
// for the input under test. Made once per process.
inline const std::filesystem::path& AssetsRoot() {
    static const std::filesystem::path root = [] {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "sk-fuzz-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder");
        const fs::path dir = pattern, game = SK_ASSETS_DIR_FOR_FUZZ;
        for (const auto& entry : fs::directory_iterator(game))
            if (entry.path().filename() != "scenes")
                fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "fuzz");
        fs::create_symlink(game / "scenes" / "RunnerTest.json", dir / "scenes" / "RunnerTest.json");
        std::ofstream(dir / "scenes" / "build.json") << R"(["RunnerTest"])";
        std::atexit([] { fs::remove_all(AssetsRoot()); });
        return dir;
    }();
    return root;
}

}  // namespace sk::fuzz
