/*
 * Keeps traffic going as a chain in which each link starts the next: a car is chosen and shown, a
 * tween drives it, the tween's completion hides it and starts a pause, and the pause chooses
 * again.
 */
#include "audio/CarsBg.h"

#include "audio/SoundManager.h"
#include "platform/scene/Random.h"
#include "platform/tween/Tween.h"

namespace sk {

namespace {

constexpr float kDriveSeconds = 10.0f;
constexpr float kPauseSeconds = 10.0f;

}  // namespace

void CarsBg::Start() {
    MakeCarReadyForDeparture();
}

Ref<GameObject> CarsBg::GetRandomCar() {
    // The upper bound is excluded, so three cars give 0, 1 or 2. An empty list would make at()
    // throw, which is why the caller checks first.
    return carsGameObject.at(size_t(Random::Range(0, int(carsGameObject.size()))));
}

void CarsBg::MakeCarReadyForDeparture() {
    // Without cars there is no traffic.
    if (carsGameObject.empty()) return;
    Ref<GameObject> car = GetRandomCar();
    // Placed while still hidden, so the car does not show up at its old position.
    car->transform().SetPosition(startingPosition->position());
    car->SetActive(true);
    MoveCarToEndingPosition(car);
}

void CarsBg::MoveCarToEndingPosition(const Ref<GameObject>& car) {
    SoundManager& sound = *SoundManager::Instance;
    sound.PlayCarHornSounds();
    sound.PlayCarEngineSound();
    Tweens::Move(car->transform(), endingPoistion->position(), kDriveSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([self = Ref<CarsBg>(this), car] {
            car->transform().SetPosition(self->startingPosition->position());
            car->SetActive(false);
            // The pause belongs to this object: hiding it ends the traffic for good.
            self->StartCoroutine(self->PauseThenDepart());
        });
}

Routine CarsBg::PauseThenDepart() {
    co_await WaitForSeconds{kPauseSeconds};
    MakeCarReadyForDeparture();
}

SK_REGISTER_COMPONENT(CarsBg, 0);

}  // namespace sk
