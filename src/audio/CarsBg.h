// Background traffic: one car at a time drives from the start to the end of a road
// stretch in 10 seconds with a horn and an engine sound, is parked hidden at the
// start again, and the next drive follows 10 seconds later.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sk {

class CarsBg : public Component {
    SK_TYPE(CarsBg)
public:
    std::vector<Ref<GameObject>> carsGameObject;
    Ref<Transform> startingPosition;
    Ref<Transform> endingPoistion;

    void Start() override;

    // Picks a car, puts it at the start, shows it and sends it off.
    void MakeCarReadyForDeparture();
    // A uniformly chosen car of the list; repeats are allowed.
    Ref<GameObject> GetRandomCar();
    void MoveCarToEndingPosition(const Ref<GameObject>& car);

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("carsGameObject", carsGameObject);
        v.Field("startingPosition", startingPosition);
        v.Field("endingPoistion", endingPoistion);
        v.Method("MakeCarReadyForDeparture", &CarsBg::MakeCarReadyForDeparture);
    }

private:
    Routine PauseThenDepart();
};

}  // namespace sk
