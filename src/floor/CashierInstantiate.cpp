/*
 * Spawns copies of the cashier template at the spawn spot and keeps the stored count of those
 * still crated. A hire places one copy and raises the count, the restore places as many copies as
 * the count says without changing it, and an unpacking lowers it.
 */
#include "floor/CashierInstantiate.h"

#include <algorithm>
#include "floor/CashierDataScript.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/CashierTakeOrder.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "state/prefs.h"

namespace sk {

void CashierInstantiate::Awake() {
    Instance = this;
}

namespace {
int PackedCount() {
    return std::max(0, Prefs::GetInt(prefs::packedCashiers, 0));
}
}  // namespace

void CashierInstantiate::GiveCashierFromPowerUp() {
    PlacePackedCashier();
    // Counted only after the placement, so a template without its script stops the call before the
    // count goes up.
    Prefs::SetInt(prefs::packedCashiers, PackedCount() + 1);
}

void CashierInstantiate::RestorePackedCashiers() {
    for (int i = PackedCount(); i > 0; --i) PlacePackedCashier();
}

void CashierInstantiate::PackedCashierUnpacked() {
    int left = PackedCount() - 1;
    // With 1 stored, left is 0 and the key goes; a missing key reads as 0 in PackedCount.
    if (left > 0)
        Prefs::SetInt(prefs::packedCashiers, left);
    else
        Prefs::DeleteKey(prefs::packedCashiers);
}

void CashierInstantiate::PlacePackedCashier() {
    GameObject& copy = Instantiate(*cashier);
    copy.transform().SetPosition(InstantiationPoint->position());
    CashierDataScript* data = copy.GetComponent<CashierDataScript>();
    if (!data) ThrowMissingReference("CashierDataScript");
    data->box->SetActive(true);
}

void CashierInstantiate::InstantiateCashier() {
    GameObject& copy = Instantiate(*cashier);
    copy.transform().SetPosition(InstantiationPoint->position());
}

SK_REGISTER_COMPONENT(CashierInstantiate, -35);

}  // namespace sk
