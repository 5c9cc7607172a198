/*
 * Records the customer that enters the trigger and, on MakeCustomerExit, walks it out: a step back
 * to pointToCome, one leg for each exit point, then destruction. When a customer leaves the
 * trigger, an event reports this point to its listeners.
 */
#include "floor/OrderPlacingPointData.h"

#include "floor/CustomerDataScript.h"
#include "floor/OrderDeliveryPointData.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "state/EventsInProject.h"

namespace sk {

namespace {
constexpr float kStepBackSeconds = 1.0f;
constexpr float kExitTurnSeconds = 0.2f;
constexpr float kExitLegSeconds = 1.5f;
}  // namespace

void OrderPlacingPointData::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("customer")) return;
    cusDataScript = other.gameObject().GetComponent<CustomerDataScript>();
}

void OrderPlacingPointData::OnTriggerExit(Collider& other) {
    if (!other.gameObject().CompareTag("customer")) return;
    auto& removed = EventsInProject::GameEvents::RemoveOrderPlacingPointDataEvent;
    removed.RaiseIfHeard(*this);
}

void OrderPlacingPointData::MakeCustomerExit() {
    // The local reference carries the customer through the tween and the coroutine, because the
    // field is emptied at once and may hold the next customer by then.
    Ref<CustomerDataScript> c = cusDataScript;
    cusDataScript.Reset();
    CustomerDataScript& customer = *c;
    Tweens::Move(customer.transform(), pointToCome->position(), kStepBackSeconds)
        .OnComplete([this, c] { StartCoroutine(CustomerMoveToExit(c)); });
}

Routine OrderPlacingPointData::CustomerMoveToExit(Ref<CustomerDataScript> c) {
    for (const Ref<Transform>& spot : exitPoints) {
        Transform& walker = c->transform();
        // The turn is not awaited, so it plays during the first 0.2 s of the 1.5 s leg. Three exit
        // points take 3 x 1.5 = 4.5 s.
        Tweens::Rotate(walker, spot->eulerAngles(), kExitTurnSeconds);
        TweenHandle move =
            Tweens::Move(walker, spot->position(), kExitLegSeconds).SetEase(Ease::Linear);
        co_await WaitForCompletion(move);
    }
    Destroy(c->gameObject());
}

SK_REGISTER_COMPONENT(OrderPlacingPointData, 0);

}  // namespace sk
