// The progress bar above a cashier and the price label shown while it carries food.
// The bar fills frame by frame for a take or a preparation and always faces the
// main camera.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sk {

class CashierDataScript;

class CashierCanvas : public Component {
    SK_TYPE(CashierCanvas)
public:
    void LoadingCanvasOn();
    void LoadingCanvasOff();
    void SetSellPrice(const std::string& x);
    void HideSellPrice();
    void StartFillOfCanvas(float t);
    void StartFillOfCanvasPreparing(float t);
    void SetTimeToTakeOrder(float t) { timeToTakeOrder = t; }
    void SetTimeToPrepareOrder(float t) { timeToPrepareOrder = t; }

    // The take bar: at its end the order counts as taken.
    Routine StartFillOfloadingImage(float fillTime);
    // The prepare bar: at its end the service point is released and the carry starts.
    Routine StartFillOfloadingImagePreparing(float fillTime);

    void Update() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("loadingCanvas", loadingCanvas);
        v.Field("loadingImage", loadingImage);
        v.Field("timeToPrepareOrder", timeToPrepareOrder, 0, 3600);
        v.Field("timeToTakeOrder", timeToTakeOrder, 0, 3600);
        v.Field("cashierDataScript", cashierDataScript);
        v.Field("currentItemPrice", currentItemPrice);
        v.Method("LoadingCanvasOn", &CashierCanvas::LoadingCanvasOn);
        v.Method("LoadingCanvasOff", &CashierCanvas::LoadingCanvasOff);
        v.Method("HideSellPrice", &CashierCanvas::HideSellPrice);
    }

private:
    Ref<GameObject> loadingCanvas;
    Ref<Image> loadingImage;
    float timeToPrepareOrder = 0;
    float timeToTakeOrder = 0;
    Ref<CashierDataScript> cashierDataScript;
    Ref<Text> currentItemPrice;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierDataScript.h"  // IWYU pragma: keep
