// Base of the one-time power-up cards: the card's price, its price label and its buy
// button.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Button.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Ref.h"
#include "platform/Text.h"

namespace sk {

class AbstractParent : public Component {
    SK_TYPE(AbstractParent)
public:
    int64_t cost = 0;
    Ref<Text> priceText;
    Ref<Button> button;
    Ref<Image> buttonImage;

    static std::string FormatNumber(int64_t number);

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cost", cost);
        v.Field("priceText", priceText);
        v.Field("button", button);
        v.Field("buttonImage", buttonImage);
    }

protected:
    AbstractParent() = default;
};

}  // namespace sk
