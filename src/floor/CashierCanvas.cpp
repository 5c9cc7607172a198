/*
 * Runs a cashier's progress bar and price label. Each fill is a routine that advances once per
 * frame and, when full, calls back into the cashier's data script, which starts the next stage of
 * the order. Both fills share one image, so they must not overlap.
 */
#include "floor/CashierCanvas.h"

#include "audio/SoundManager.h"
#include "floor/CashierDataScript.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace sk {

void CashierCanvas::LoadingCanvasOn() {
    loadingCanvas->SetActive(true);
}

void CashierCanvas::LoadingCanvasOff() {
    loadingCanvas->SetActive(false);
}

void CashierCanvas::SetSellPrice(const std::string& x) {
    currentItemPrice->gameObject().SetActive(true);
    currentItemPrice->text = x;
}

void CashierCanvas::HideSellPrice() {
    currentItemPrice->gameObject().SetActive(false);
}

void CashierCanvas::StartFillOfCanvas(float t) {
    StartCoroutine(StartFillOfloadingImage(t));
}

void CashierCanvas::StartFillOfCanvasPreparing(float t) {
    StartCoroutine(StartFillOfloadingImagePreparing(t));
}

Routine CashierCanvas::StartFillOfloadingImage(float fillTime) {
    LoadingCanvasOn();
    float elapsed = 0;
    // The bar starts from what it shows; both bars leave it empty when they end.
    while (loadingImage->fillAmount() < 1.0f) {
        elapsed += Time::deltaTime();
        // With a fillTime of 2 seconds, 0.5 seconds elapsed shows a quarter of the bar.
        loadingImage->SetFillAmount(elapsed / fillTime);
        co_await NextFrame{};
    }
    // Emptied because the loop tests the image itself: a bar left full would end the next fill at
    // once.
    loadingImage->SetFillAmount(0);
    SoundManager::Instance->OnOrderTaken();
    LoadingCanvasOff();
    cashierDataScript->OnOrderTakingBarFull();
}

Routine CashierCanvas::StartFillOfloadingImagePreparing(float fillTime) {
    LoadingCanvasOn();
    float elapsed = 0;
    while (loadingImage->fillAmount() < 1.0f) {
        elapsed += Time::deltaTime();
        loadingImage->SetFillAmount(elapsed / fillTime);
        co_await NextFrame{};
    }
    // The cashier frees its service point and starts the carry inside this call, before the bar is
    // emptied.
    cashierDataScript->OnPreparingBarFull();
    loadingImage->SetFillAmount(0);
}

void CashierCanvas::Update() {
    // Turned every frame, since the cashier that carries the bar moves and rotates. Without a main
    // camera the bar keeps its last direction.
    Camera* camera = Camera::main();
    if (!camera || !loadingCanvas) return;
    loadingCanvas->transform().LookAt(camera->transform().position(), Vector3::up());
}

SK_REGISTER_COMPONENT(CashierCanvas, 0);

}  // namespace sk
