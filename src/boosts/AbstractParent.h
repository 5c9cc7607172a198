// Base of the one-time power-up cards: the card's price, its price label and its buy
// button, and the bought flag kept under the card object's name. The kinds override
// the purchase handler they bind to the button.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sk {

class MainMachine;

class AbstractParent : public Component {
    SK_TYPE(AbstractParent)
public:
    // The cards' execution order: their start steps (the restore of a bought card) run
    // after the stands have loaded and before the HUD's start, which hides the
    // power-up menu that holds them once they have run.
    static constexpr int kStartOrder = -20;

    int64_t cost = 0;
    Ref<Text> priceText;
    Ref<Button> button;
    Ref<Image> buttonImage;

    // The bought flag: 1 under the card object's name.
    void SetPref();
    // The flag stored under the card object's name, 0 when missing.
    int LoadPref() const;
    void DeletePrefsNow();
    static std::string FormatNumber(int64_t number);

    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cost", cost, 0, 1e15);
        v.Field("priceText", priceText);
        v.Field("button", button);
        v.Field("buttonImage", buttonImage);
        v.Method("SetPref", &AbstractParent::SetPref);
        v.Method("DeletePrefsNow", &AbstractParent::DeletePrefsNow);
    }

protected:
    AbstractParent() = default;

    // Purchase handlers; each kind overrides the one it binds to its button.
    virtual void OnInstantiateButtonDown() {}
    virtual void OnTimeReduceButtonDown() {}
    virtual void IncreaseCustomersNow() {}
    virtual void IncreaseProfit() {}

    // Shared steps of the purchases and restores.
    bool CanAfford() const;
    // The coin total falls by `cost`, is saved and redrawn.
    void Spend();
    // The power-button sound, then the selection haptic.
    static void SoundAndHaptic();
    void RemoveFromMenu();
    static void Refresh();
    void Hide();
    // Adds profit steps to a stand, saves them and reprices it. A stand that has not
    // started yet (not bought) holds its stored steps only in the store, so the steps
    // are added to the stored value, which the stand loads when it starts.
    static void AddProfitSteps(MainMachine& stand, int steps);
};

}  // namespace sk
