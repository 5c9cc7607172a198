// What the player is told while progress cannot be saved. When the store's commits
// (PrefsBatchScope) start failing, one error in the log says why, and a banner across
// the bottom of the screen (an overlay canvas of its own, kept across scene loads, that
// takes no pointer) says so until a commit goes through again. The game plays on
// meanwhile, on what the store keeps in memory.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/scene/Engine.h"
#include "platform/store/PrefsStore.h"

namespace sk {

class GameObject;

class SaveNotice : public EngineModule {
public:
    // The banner's object, in the DontDestroyOnLoad scene.
    static constexpr const char* kObjectName = "SaveProblemNotice";

    // Takes the store's state after a commit. `showBanner` is false while quitting.
    void OnPrefsCommitted(Engine& engine, const std::optional<PrefsWriteFailure>& failure,
                          bool showBanner) override;

    // The banner's text, empty while progress is saved.
    const std::string& text() const { return text_; }

private:
    void ShowBanner(Engine& engine);

    std::optional<PrefsWriteProblem> problem_;
    std::string text_;
    Ref<GameObject> banner_;
};

}  // namespace sk
