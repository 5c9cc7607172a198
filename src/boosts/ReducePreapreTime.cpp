/*
 * Sells a halved preparation time and puts it back on the stand at later starts.
 */
#include "boosts/ReducePreapreTime.h"

#include "platform/scene/Prefs.h"

namespace sk {

namespace {
// Not tied to the stand: every half-time card of a scene shares it.
const char* const kTimeKey = "time";
}  // namespace

void ReducePreapreTime::Awake() {
    button->onClick.AddListener(this, &ReducePreapreTime::OnTimeReduceButtonDown);
}

void ReducePreapreTime::Start() {
    if (LoadPref() != 1) return;
    mainMachine->timeToPrepare = Prefs::GetFloat(kTimeKey, 0.0f);
    mainMachine->SetPrepareTime();
    RemoveFromMenu();
    Refresh();
    Hide();
}

void ReducePreapreTime::OnTimeReduceButtonDown() {
    if (!CanAfford()) return;
    SoundAndHaptic();
    SetPref();
    // The result is stored, not the factor: 6 seconds become 3, and Start sets 3 again instead of
    // halving once more. Both paths call SetPrepareTime after they change the field.
    float halved = mainMachine->timeToPrepare * 0.5f;
    Prefs::SetFloat(kTimeKey, halved);
    mainMachine->timeToPrepare = halved;
    mainMachine->SetPrepareTime();
    Spend();
    RemoveFromMenu();
    Refresh();
    Hide();
}

SK_REGISTER_KEYED_COMPONENT(ReducePreapreTime, AbstractParent::kStartOrder);

}  // namespace sk
