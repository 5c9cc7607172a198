/*
 * Walks an arriving customer through chained tweens and puts it in the order queue at the end. A
 * coroutine takes the waypoints one by one, then MoveToLandingPoint chains the approach and the
 * final step through completion callbacks. Nothing here blocks the caller.
 */
#include "floor/CustomerFollowWaypoints.h"

#include "audio/SoundManager.h"
#include "floor/CashierTakeOrder.h"
#include "floor/CustomerDataScript.h"
#include "floor/OrderPlacingPointData.h"
#include "floor/OrdersInList.h"
#include "platform/tween/Tween.h"

namespace sk {

namespace {
constexpr float kTurnSeconds = 0.2f;
// Legs have fixed times, so a longer leg is walked faster. With four waypoints, landing comes
// after about 4 + 1 + 1.5 = 6.5 seconds.
constexpr float kWaypointLegSeconds = 1.0f;
constexpr float kApproachSeconds = 1.0f;
constexpr float kLandingSeconds = 1.5f;
}  // namespace

void CustomerFollowWaypoints::Awake() {
    Instance = this;
}

void CustomerFollowWaypoints::CustomerFollowWayPoint(CustomerDataScript& cusNew,
                                                     OrderPlacingPointData& customerOrderPoint) {
    StartCoroutine(MoveOnWayPoints(&cusNew, &customerOrderPoint));
}

Routine CustomerFollowWaypoints::MoveOnWayPoints(Ref<CustomerDataScript> cusNew,
                                                 Ref<OrderPlacingPointData> point) {
    for (const Ref<Transform>& spot : cusWayPointList) {
        Transform& walker = cusNew->transform();
        Tweens::Rotate(walker, spot->eulerAngles(), kTurnSeconds);
        TweenHandle move =
            Tweens::Move(walker, spot->position(), kWaypointLegSeconds).SetEase(Ease::Linear);
        // Only the move is awaited; the shorter turn runs alongside it.
        co_await WaitForCompletion(move);
    }
    MoveToLandingPoint(*cusNew, *point);
}

void CustomerFollowWaypoints::MoveToLandingPoint(CustomerDataScript& cusNew,
                                                 OrderPlacingPointData& customerOrderPoint) {
    // The callbacks run after this function has returned, so they capture these Refs by value
    // rather than its reference parameters.
    Ref<CustomerDataScript> customer = &cusNew;
    Ref<OrderPlacingPointData> p = &customerOrderPoint;
    Transform& approach = *p->GetPointToCome();
    Tweens::Move(cusNew.transform(), approach.position(), kApproachSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([customer, p] {
            Transform& spot = *p->GetPointToCome();
            Tweens::Rotate(customer->transform(), spot.eulerAngles(), kTurnSeconds);
            Tweens::Move(customer->transform(), p->transform().position(), kLandingSeconds)
                .SetEase(Ease::Linear)
                .OnComplete([customer, p] {
                    // Queued before the call below, which looks for waiting customers in that
                    // list; in the other order this customer could be missed and left waiting.
                    OrdersInList::Instance->AddToCustomerOrderTakingList(*p);
                    CashierTakeOrder::Instance->CalledWhenCustomerLands();
                    customer->SetOrderPlacingPoint(p.get());
                    SoundManager::Instance->PlayCustomerSound();
                });
        });
}

SK_REGISTER_COMPONENT(CustomerFollowWaypoints, -35);

}  // namespace sk
