#include "floor/CustomerCanvas.h"

#include <string>

#include "platform/render/Camera.h"

namespace sk {

void CustomerCanvas::Start() {
    FoodCanvasOff();
}

void CustomerCanvas::SetSpriteAndQty(const std::vector<ItemStringAndQty>& itemNameAndQty) {
    for (size_t i = 0; i < itemNameAndQty.size(); ++i) {
        // A slot missing for a line is an authoring fault of the bubble; the lines
        // that have a slot are still drawn.
        if (i >= cusCanvasDetails.size()) return;
        CusCanvasDetails& slot = cusCanvasDetails[i];
        const ItemStringAndQty& line = itemNameAndQty[i];
        Image& image = *slot.foodImage;
        image.SetSprite(line.foodSprite);
        image.SetNativeSize();
        slot.foodQty = line.itemQty;
        slot.qtyText->text = std::to_string(slot.foodQty);
    }
}

void CustomerCanvas::FoodCanvasOn() {
    foodCanvas->SetActive(true);
}

void CustomerCanvas::FoodCanvasOff() {
    foodCanvas->SetActive(false);
}

void CustomerCanvas::CanvasLookAtCamera() {
    Camera* camera = Camera::main();
    if (!camera) ThrowMissingReference("Camera");
    foodCanvas->transform().LookAt(camera->transform().position(), Vector3::up());
}

SK_REGISTER_COMPONENT(CustomerCanvas, 0);

}  // namespace sk
