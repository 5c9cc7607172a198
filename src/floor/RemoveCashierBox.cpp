/*
 * While the crate is shown, casts a ray from each press through the main camera and unpacks when
 * the hit collider belongs to this very object. Unpacking enables the cashier and hides the crate
 * before the cashier is counted and entered in the rosters.
 */
#include "floor/RemoveCashierBox.h"

#include "audio/SoundManager.h"
#include "floor/CashierDataScript.h"
#include "floor/CashierInstantiate.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/CashierTakeOrder.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace sk {

void RemoveCashierBox::Update() {
    if (!box->activeSelf() || !Input::PointerDown()) return;
    Camera* camera = Camera::main();
    if (!camera) ThrowMissingReference("Camera");
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::pointerPosition()), hit)) return;
    if (!hit.collider || &hit.collider->gameObject() != &gameObject()) return;
    Unpack();
}

void RemoveCashierBox::Unpack() {
    cashierDataScript->SetEnabled(true);
    SoundManager::Instance->OnCrateOpenSound();
    SoundManager::Instance->PlayStrongvibration();
    cashierAnim->SetEnabled(true);
    unlockCashierParticle->Play();
    box->SetActive(false);
    // Deactivating its own object ends the Update polling, while the rest of this method still
    // runs.
    gameObject().SetActive(false);
    CashierInstantiate::PackedCashierUnpacked();
    CashierPrepareOrder::Instance->AddInstantiatedCustomer(*cashierDataScript);
    CashierTakeOrder::Instance->AddInstantiatedCustomer(*cashierDataScript);
    // Comes after both additions, so the new cashier is already on the rosters when orders are
    // shared out.
    CashierPrepareOrder::Instance->DistributeOrderAmongFreeCashiers();
}

SK_REGISTER_COMPONENT(RemoveCashierBox, 0);

}  // namespace sk
