/*
 * Scales the font size by the rect's vertical scale alone, so horizontal stretching does not
 * change it.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"

namespace sk {

SK_REGISTER_COMPONENT(Text, 0);

float Text::PixelSize() const {
    const RectTransform* rt = rectTransform();
    return float(fontSize) * (rt ? rt->ScreenScale().y : 1.0f);
}

}  // namespace sk
