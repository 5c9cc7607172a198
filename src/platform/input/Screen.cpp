#include "platform/input/Screen.h"

#include <algorithm>

namespace sk {

int Screen::width() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Module<ScreenModule>().width : ScreenModule{}.width;
}

int Screen::height() {
    Engine* e = Engine::TryCurrent();
    return e ? e->Module<ScreenModule>().height : ScreenModule{}.height;
}

void Screen::SetSize(int w, int h) {
    auto& m = Engine::Current().Module<ScreenModule>();
    m.width = std::max(w, 1);
    m.height = std::max(h, 1);
}

}  // namespace sk
