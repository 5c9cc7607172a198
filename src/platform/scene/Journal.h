// The record of every outside effect (sounds, haptics, ads, analytics, review,
// browser, scene loads), one text line each, in order. The headless backend and the
// scenario runner read it; the desktop backend keeps it too, for diagnostics.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Engine.h"

namespace sk {

class Journal : public EngineModule {
public:
    static void Write(std::string line) { Engine::Current().Module<Journal>().Record(std::move(line)); }

    void Record(std::string line) { lines_.push_back(std::move(line)); }
    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view line) const {
        for (auto& l : lines_)
            if (l == line) return true;
        return false;
    }
    void Clear() { lines_.clear(); }
    // "scene <name>": written by the engine as a loaded scene goes live, before its
    // objects wake, so that the effects of their first steps follow the line.
    void RecordSceneLoad(const std::string& sceneName);

private:
    std::vector<std::string> lines_;
};

}  // namespace sk
