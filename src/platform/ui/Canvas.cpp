#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Screen.h"
#include "platform/ui/UIEventSystem.h"

namespace sk {

SK_REGISTER_COMPONENT(Canvas, 0);

float Canvas::scaleFactor() const {
    float w = float(Screen::width()), h = float(Screen::height());
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(w > 0) || !(h > 0))
        return 1.0f;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(w / referenceResolution.x, h / referenceResolution.y);
    // Blending in log space keeps the scale symmetric: a screen twice as wide and
    // half as high scales by 1 at match 0.5.
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log(w / referenceResolution.x);
    float logH = std::log(h / referenceResolution.y);
    return std::exp(logW + (logH - logW) * match);
}

void Canvas::Awake() {
    UIEventSystem::Ensure();
}

}  // namespace sk
