#include "floor/CashierInstantiate.h"

#include "floor/CashierDataScript.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/CashierTakeOrder.h"
#include "platform/Engine.h"

namespace sk {

void CashierInstantiate::Awake() {
    Instance = this;
}

void CashierInstantiate::GiveCashierFromPowerUp() {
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
