// The record of every outside effect (sounds, haptics, ads, analytics, review,
// browser, scene loads), one text line each, in order. The headless backend and the
// scenario runner read it whole; the desktop game keeps only its latest lines, for
// diagnostics, so that a long session does not grow it without end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/RecentList.h"
#include "platform/scene/Engine.h"

namespace sk {

class Journal : public EngineModule {
public:
    static void Write(std::string line) { Engine::Current().Module<Journal>().Record(std::move(line)); }

    void Record(std::string line) { lines_.Add(std::move(line)); }
    const std::vector<std::string>& lines() const { return lines_.items(); }
    bool Contains(std::string_view line) const {
        for (auto& l : lines_.items())
            if (l == line) return true;
        return false;
    }
    void Clear() { lines_.Clear(); }
    // "scene <name>": written by the engine as a loaded scene goes live, before its
    // objects wake, so that the effects of their first steps follow the line.
    void RecordSceneLoad(const std::string& sceneName);

    // Keeps at least the latest `count` lines and at most twice as many, dropping the
    // oldest; 0 (the default) keeps every line.
    void KeepLatest(size_t count) { lines_.KeepLatest(count); }

private:
    RecentList<std::string> lines_;
};

}  // namespace sk
