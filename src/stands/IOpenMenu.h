// What the tap-to-open component asks of a tapped object: open its menu.
#pragma once

namespace sk {

class IOpenMenu {
public:
    virtual ~IOpenMenu() = default;
    virtual void OpenMenu() = 0;
};

}  // namespace sk
