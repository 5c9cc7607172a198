/*
 * Follows the outcome of each store commit and keeps the log, the text and the banner in step with
 * it. The remembered problem is the state: a commit that works clears it and removes the banner,
 * and one that fails sets it. The log gets a line only when that state changes, however often
 * commits fail.
 */
#include "platform/app/SaveNotice.h"

#include "platform/ui/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sk {

namespace {
// Made with every engine, after the input and the UI modules.
const bool kRegistered =
    Engine::AddStandardModule(2, [](Engine& e) { e.Module<SaveNotice>(); });
}  // namespace

void SaveNotice::OnPrefsCommitted(Engine& engine,
                                  const std::optional<PrefsWriteFailure>& failure,
                                  bool showBanner) {
    if (!failure) {
        if (!problem_) return;
        problem_.reset();
        text_.clear();
        if (GameObject* banner = banner_.get()) engine.Destroy(*banner);
        banner_ = nullptr;
        Log::Info("Progress is saved again");
        return;
    }
    // A repeat of the same problem keeps the first text and logs nothing; a different problem
    // replaces both.
    if (problem_ != failure->problem) {
        problem_ = failure->problem;
        text_ = "Progress cannot be saved: " + failure->Reason();
        Log::Error(text_ + " (" + failure->detail + "); the game goes on and tries again");
    }
    // Comes after the logging, so a failure while quitting is still logged though no object is
    // made.
    if (!showBanner) return;
    // Tests the banner rather than the problem, so one is also made when the problem was first met
    // with showBanner false.
    if (!banner_) ShowBanner(engine);
    // An existing banner gets the text again, which is how it follows a change of problem.
    if (GameObject* banner = banner_.get())
        if (auto* label = banner->GetComponentInChildren<Text>(true)) label->text = text_;
}

void SaveNotice::ShowBanner(Engine& engine) {
    GameObject& root = engine.CreateObject(kObjectName, nullptr);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 32767;  // over everything the game draws
    auto& frame = root.AddComponent<RectTransform>();
    frame.anchorMin = {0, 0};
    frame.anchorMax = {1, 1};
    frame.sizeDelta = {0, 0};

    GameObject& strip = engine.CreateObject("Banner", &root.transform());
    auto& stripRect = strip.AddComponent<RectTransform>();
    // Along the bottom edge, clear of the coin counter at the top.
    stripRect.anchorMin = {0, 0};
    stripRect.anchorMax = {1, 0};
    stripRect.pivot = {0.5f, 0};
    stripRect.sizeDelta = {0, 88};
    auto& background = strip.AddComponent<Image>();
    background.color = Color(0.62f, 0.11f, 0.11f, 0.92f);
    // The strip and its text both opt out of raycasts, so neither takes a click.
    background.raycastTarget = false;

    GameObject& line = engine.CreateObject("Text", &strip.transform());
    auto& lineRect = line.AddComponent<RectTransform>();
    lineRect.anchorMin = {0, 0};
    lineRect.anchorMax = {1, 1};
    lineRect.sizeDelta = {-32, 0};
    auto& label = line.AddComponent<Text>();
    label.fontSize = 26;
    label.bold = true;
    label.color = Color(1, 1, 1, 1);
    label.raycastTarget = false;

    engine.DontDestroyOnLoad(root);
    // Later commits test this reference, so one banner serves the whole run of failures.
    banner_ = &root;
}

}  // namespace sk
