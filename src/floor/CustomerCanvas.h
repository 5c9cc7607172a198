// A customer's order bubble: one slot per order line with the item's picture and
// the quantity still to come. Hidden until the order is taken.
#pragma once

#include <cstdint>
#include <vector>

#include "floor/ItemStringAndQty.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sk {

// One slot of the bubble.
struct CusCanvasDetails {
    Ref<Image> foodImage;
    int32_t foodQty = 0;
    Ref<Text> qtyText;

    template <class V>
    void Reflect(V& v) {
        v.Field("foodImage", foodImage);
        v.Field("foodQty", foodQty);
        v.Field("qtyText", qtyText);
    }
};

class CustomerCanvas : public Component {
    SK_TYPE(CustomerCanvas)
public:
    // Slot i shows line i; slots past the last line keep what they show.
    void SetSpriteAndQty(const std::vector<ItemStringAndQty>& itemNameAndQty);
    void FoodCanvasOn();
    void FoodCanvasOff();
    // Turns the bubble to the main camera once; it keeps that orientation.
    void CanvasLookAtCamera();

    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("foodCanvas", foodCanvas);
        v.Field("cusCanvasDetails", cusCanvasDetails);
        v.Method("FoodCanvasOn", &CustomerCanvas::FoodCanvasOn);
        v.Method("FoodCanvasOff", &CustomerCanvas::FoodCanvasOff);
        v.Method("CanvasLookAtCamera", &CustomerCanvas::CanvasLookAtCamera);
    }

private:
    Ref<GameObject> foodCanvas;
    std::vector<CusCanvasDetails> cusCanvasDetails;
};

}  // namespace sk
