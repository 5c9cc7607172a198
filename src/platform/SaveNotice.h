// Saving progress whole frames at a time, and what the player is told while it
// cannot be saved. PrefsBatchScope keeps the store writes of one engine step (a
// frame, the quit steps, a scene load outside a frame) in one batch. When the
// store's commits start failing, one error in the log says why, and a banner across
// the bottom of the screen (an overlay canvas of its own, kept across scene loads, that
// takes no pointer) says so until a commit goes through again. The game plays on
// meanwhile, on what the store keeps in memory.
#pragma once

#include <optional>
#include <string>

#include "platform/Engine.h"
#include "platform/PrefsStore.h"
#include "platform/Ref.h"

namespace sk {

class GameObject;

class SaveNotice : public EngineModule {
public:
    friend class PrefsBatchScope;

    // The banner's object, in the DontDestroyOnLoad scene.
    static constexpr const char* kObjectName = "SaveProblemNotice";

    // Takes the store's state after a commit. `showBanner` is false while quitting.
    void Update(Engine& engine, const std::optional<PrefsWriteFailure>& failure, bool showBanner);

    // The banner's text, empty while progress is saved.
    const std::string& text() const { return text_; }

private:
    void ShowBanner(Engine& engine);

    int depth_ = 0;  // open batch scopes
    std::optional<PrefsWriteProblem> problem_;
    std::string text_;
    Ref<GameObject> banner_;
};

// Begins a batch of the engine's store; Commit (or the end of the scope) commits it.
// Scopes nest: only the outermost one commits and then brings the notice up to date.
class PrefsBatchScope {
public:
    // `showBanner`: false while quitting, when no object should be made.
    explicit PrefsBatchScope(Engine& engine, bool showBanner = true);
    ~PrefsBatchScope() { Commit(); }
    PrefsBatchScope(const PrefsBatchScope&) = delete;
    PrefsBatchScope& operator=(const PrefsBatchScope&) = delete;
    void Commit();

private:
    Engine& engine_;
    bool showBanner_;
    bool open_ = true;
};

}  // namespace sk
