/*
 * Takes a cashier through an order: walk to the customer, fill the take bar, walk to a stand, fill
 * the prepare bar, carry the food and collect the coins. Each stage is started by the completion
 * callback of a tween or a bar, so there is no per-frame update here. The stand and point index
 * stored when a point is claimed link the preparing stages. The dispatch managers are called again
 * after a take, after a point is freed and after a payout, which is how waiting work gets picked
 * up.
 */
#include "floor/CashierDataScript.h"

#include "audio/SoundManager.h"
#include "boosts/powerUpManager.h"
#include "floor/CashierCanvas.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/CashierTakeOrder.h"
#include "floor/CustomerCanvas.h"
#include "floor/CustomerDataScript.h"
#include "floor/OrderDeliveryPointData.h"
#include "floor/OrderPlacingPointData.h"
#include "floor/RemoveCashierBox.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "stands/MainMachine.h"
#include "stands/UnlockMachines.h"
#include "state/EconomyManager.h"
#include "state/GameManager.h"

namespace sk {

namespace {
// Walking pace of a cashier on its way to take an order: 4 units per second.
constexpr float kSecondsPerUnit = 0.25f;
constexpr float kTurnToTakeSeconds = 0.5f;
constexpr float kTurnToPrepareSeconds = 0.5f;
constexpr float kTurnToDeliverSeconds = 0.2f;
constexpr float kPrepareWalkSeconds = 1.2f;
constexpr float kCarrySeconds = 1.2f;
}  // namespace

// Looks the point up by index at each use, so no pointer into the stand's vector is kept across a
// walk. An index outside the list makes at() throw; a negative one becomes a huge size_t and
// throws too.
MachinePoints& CashierDataScript::ClaimedPoint() const {
    auto& points = newMachineStand->GetMachinePointsList();
    return points.at(size_t(newMachinePointIndex));
}

void CashierDataScript::GoToTakeOrder(OrderPlacingPointData& p) {
    newOrderPlacingData = &p;
    Ref<OrderDeliveryPointData> d = p.GetOrderDeliveryPointdata();
    Transform& a = *d->GetComeToDeliverPoint();
    // The second leg joins two fixed places, so it can be timed before the walk starts. At 0.25
    // seconds per unit, 6 units take 1.5 seconds.
    float secondLeg = Vector3::Distance(a.position(), d->transform().position()) * kSecondsPerUnit;
    // The turn runs alongside the first leg and takes half a second whatever the distance.
    Tweens::Rotate(transform(), a.eulerAngles(), kTurnToTakeSeconds);
    float firstLeg = Vector3::Distance(transform().position(), a.position()) * kSecondsPerUnit;
    Tweens::Move(transform(), a.position(), firstLeg)
        .SetEase(Ease::Linear)
        .OnComplete([this, d, secondLeg] {
            Tweens::Move(transform(), d->transform().position(), secondLeg)
                .SetEase(Ease::Linear)
                .OnComplete([this] { FillLoadingCanvas(1.0f); });
        });
}

// Started on the canvas component, so the routine belongs to the canvas and not to this cashier.
void CashierDataScript::FillLoadingCanvas(float x) {
    CashierCanvas& canvas = *cashierCanvas;
    canvas.StartCoroutine(canvas.StartFillOfloadingImage(x));
}

void CashierDataScript::OnOrderTakingBarFull() {
    // A customer whose units were all delivered before its own take ended has left
    // already: there is no bubble to show, and order taking goes on all the same.
    if (OrderPlacingPointData* point = newOrderPlacingData.get()) {
        if (CustomerDataScript* customer = point->GetCustomerDataScript()) {
            CustomerCanvas& bubble = *customer->GetCustomerCanvas();
            bubble.FoodCanvasOn();
            bubble.CanvasLookAtCamera();
        }
    }
    CashierTakeOrder::Instance->SendCashierToOtherCustomerToTakeOrder();
    // Extraction comes before distribution, so the units of the order just taken can be handed out
    // straight away.
    CashierPrepareOrder::Instance->ExtractAllOrderFromList();
    CashierPrepareOrder::Instance->DistributeOrderAmongFreeCashiers();
}

void CashierDataScript::GoToPrepareOrder(const std::string& itemNameToMake,
                                         OrderDeliveryPointData& orederDeliveryPoint) {
    SoundManager::Instance->PlayCashierSound();
    orderDeliveryPoint = &orederDeliveryPoint;
    MainMachine* stand = GameManager::Instance->GetMainMachine(itemNameToMake);
    // Both lookups are checked before isOccupied is set, so a failed one leaves no point claimed.
    if (!stand) ThrowMissingReference("MainMachine");
    sharedItemName = itemNameToMake;
    MachinePoints* free = stand->GetFreeMachinePoint();
    if (!free) ThrowMissingReference("MachinePoints");
    newMachineStand = stand;
    // Pointer distance from the start of the list gives the index: the third point gives 2. This
    // needs GetFreeMachinePoint to return an element of that same list.
    newMachinePointIndex = int(free - stand->GetMachinePointsList().data());
    newMachinePoint = free->table ? free->table : Ref<GameObject>(&free->point->gameObject());
    // Claimed at departure, not on arrival, so that a cashier sent out during the 1.2 second walk
    // is not given the same point.
    free->isOccupied = true;
    Transform& spot = *free->point;
    Tweens::Rotate(transform(), spot.eulerAngles(), kTurnToPrepareSeconds);
    Tweens::Move(transform(), spot.position(), kPrepareWalkSeconds).OnComplete([this] {
        MachinePoints& point = ClaimedPoint();
        point.machineAnim->Play();
        // The stand's time is read now: a halving bought during the walk counts.
        float prepareTime = newMachineStand->timeToPrepare;
        CashierCanvas& canvas = *cashierCanvas;
        canvas.StartCoroutine(canvas.StartFillOfloadingImagePreparing(prepareTime));
    });
}

void CashierDataScript::OnPreparingBarFull() {
    // Freed before the distribution call, so that a waiting unit can claim this point at once. The
    // stand and index stay set, and GoToDeliverOrder still finds the point through them.
    ClaimedPoint().isOccupied = false;
    CashierPrepareOrder::Instance->DistributeOrderAmongFreeCashiers();
    GoToDeliverOrder();
}

void CashierDataScript::GoToDeliverOrder() {
    MachinePoints& point = ClaimedPoint();
    Ref<MainMachine> stand = point.mainMachine;
    cashierCanvas->SetSellPrice(EconomyManager::FormatNumber(stand->GetSellPrice()));

    GameObject& food = Instantiate(*point.foodObject);
    // As a child of the cashier the food follows the walk without a tween of its own.
    food.transform().SetParent(&transform(), true);
    food.transform().SetPosition(orderCarryPoint->position());
    Ref<GameObject> foodRef = &food;

    // Point and customer are looked up before the walk and captured by the callback, so the payout
    // goes to the customer who was there when the carry began.
    Ref<OrderDeliveryPointData> d = orderDeliveryPoint;
    Ref<OrderPlacingPointData> o = d->GetOrderPlacingPoint();
    Ref<CustomerDataScript> c = o->GetCustomerDataScript();

    point.machineAnim->Pause();

    Tweens::Rotate(transform(), d->transform().eulerAngles(), kTurnToDeliverSeconds);
    Tweens::Move(transform(), d->transform().position(), kCarrySeconds)
        .OnComplete(
            [this, stand, o, c, foodRef] { Payout(*stand, o.get(), c.get(), foodRef.get()); });
}

void CashierDataScript::Payout(MainMachine& stand, OrderPlacingPointData* point,
                               CustomerDataScript* customer, GameObject* food) {
    cashierCanvas->HideSellPrice();
    // The price is read on arrival, so an upgrade bought during the carry already counts.
    EconomyManager::Instance->AddCoins(stand.GetSellPrice());
    // Needs the new coin total, and must run before the loop below: SetColors only switches stand
    // arrows off, and the loop then lights those whose upgrade can be paid.
    powerUpManager::Instance->SetColors();
    SoundManager::Instance->OnCoinGained();
    coinPartilce->Play();
    if (UnlockMachines* unlock = UnlockMachines::Instance.get()) unlock->UnlockMachineArrow();
    for (const auto& s : GameManager::Instance->GetMainMachineList()) {
        // Disabled stands are skipped, and so are those already at their maximum level.
        if (!s || !s->enabled()) continue;
        if (s->machineLevel != s->levleSo->machineMaxLevel && s->IsUpgradePossible())
            s->UpAroowOn();
    }
    GameManager::Instance->NextLevelPossible();
    if (food) Destroy(*food);
    // A point left without a customer (an order template naming an item twice can
    // complete early) pays the coins and frees the cashier all the same.
    if (customer) {
        // The unit is removed before the completeness test. With two units ordered, the first
        // payout leaves one open and the customer stays; the second empties the order and sends
        // the customer out.
        customer->RemoveOrderFromCustomerList(sharedItemName);
        if (customer->IsOrderComplete()) {
            TurnOffCustomerCanvas(*customer);
            if (point) {
                point->SetHasCustomerFalse();
                point->MakeCustomerExit();
            }
        }
    }
    // Cleared before the two calls below, so that this cashier counts as free when they look for
    // one. Taking orders is offered first, then preparing.
    processingOrder = false;
    CashierTakeOrder::Instance->CalledWhenCustomerLands();
    CashierPrepareOrder::Instance->DistributeOrderAmongFreeCashiers();
}

void CashierDataScript::TurnOffCustomerCanvas(CustomerDataScript& c) {
    c.GetCustomerCanvas()->FoodCanvasOff();
}

void CashierDataScript::TurnOnCustomerCanvas() {
    NewCusDataScript->GetCustomerCanvas()->FoodCanvasOn();
}

SK_REGISTER_COMPONENT(CashierDataScript, 0);

}  // namespace sk
