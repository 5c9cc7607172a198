// Saving progress whole steps at a time: a PrefsBatchScope keeps the store writes of
// one engine step (a frame, the quit steps, a scene load outside a frame) in one
// batch of the engine's store. Scopes nest: only the outermost one commits, and then
// tells every engine module how the commit went (EngineModule::OnPrefsCommitted).
#pragma once

namespace sk {

class Engine;

class PrefsBatchScope {
public:
    // `showNotice`: false while quitting, when no object should be made.
    explicit PrefsBatchScope(Engine& engine, bool showNotice = true);
    ~PrefsBatchScope() { Commit(); }
    PrefsBatchScope(const PrefsBatchScope&) = delete;
    PrefsBatchScope& operator=(const PrefsBatchScope&) = delete;
    void Commit();

private:
    Engine& engine_;
    bool showNotice_;
    bool open_ = true;
};

}  // namespace sk
