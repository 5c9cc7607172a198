// The desktop's advertisement: a full-window overlay with a countdown. A rewarded
// advertisement is watched to the end by waiting out the countdown and tapping; the
// close box in the corner ends it early, without a reward. An interstitial closes
// with a tap once its countdown is over. While it shows, the game gets no pointer.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/draw/DrawList.h"
#include "platform/services/Ads.h"

namespace sk {

class DesktopAdPresenter : public AdPresenter {
public:
    static constexpr double kCountdownSeconds = 5;

    void Present(FullScreenAd& ad) override;
    void Dismiss(FullScreenAd& ad) override;
    // Forgets the advertisement without ending it (its engine is going away).
    void Reset() { ad_ = nullptr; }

    bool showing() const { return ad_ != nullptr; }
    AdKind kind() const { return kind_; }
    // Whole seconds of the countdown left (0 once it is over), by the engine's real time.
    int secondsLeft() const;
    // The close box, in screen pixels (origin bottom-left).
    static Rect CloseBox(int screenWidth, int screenHeight);

    // Takes a pointer state while an advertisement shows; false when none shows (the
    // game gets the pointer then).
    bool HandlePointer(bool pressed, Vector2 position, int screenWidth, int screenHeight);

    // Adds the overlay, while an advertisement shows, over what `screen` holds.
    void AddOverlay(UiLayer& screen, int screenWidth, int screenHeight) const;

private:
    FullScreenAd* ad_ = nullptr;
    AdKind kind_ = AdKind::Interstitial;
    double start_ = 0;
    bool pressed_ = false;
    Vector2 pressPosition_;
};

// The draw list of the current engine's frame on a width x height screen, with the
// advertisement that `ads` shows, if any, over it.
void BuildFrame(DrawList& out, int width, int height, const DesktopAdPresenter* ads);

}  // namespace sk
