// The level scene's HUD controller: its menus, the next level's price and arrow, and
// the level change's event that deletes saved progress.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Ref.h"

namespace sk {

class UIManager : public Component {
    SK_TYPE(UIManager)
public:
    static inline Ref<UIManager> Instance;
    // Raised by the level change right after the store was cleared: every holder of
    // saved progress deletes its own keys.
    static inline Event<> DeletePref;

    int64_t nextStallPice = 0;
    // May be absent.
    Ref<Image> nextLevelArrow;
    Ref<GameObject> settingsMenu;

    // Hides the settings, power-up and next-level menus; nothing else.
    void TurnOffAllMenus();
    static std::string FormatNumber(int64_t number);

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("upgradeMenu", upgradeMenu);
        v.Field("stallUpgradeMenu", stallUpgradeMenu);
        v.Field("nextStallPice", nextStallPice);
        v.Field("nextLevelArrow", nextLevelArrow);
        v.Field("settingsMenu", settingsMenu);
        v.Method("TurnOffAllMenus", &UIManager::TurnOffAllMenus);
    }

private:
    Ref<GameObject> upgradeMenu;
    Ref<GameObject> stallUpgradeMenu;
};

}  // namespace sk
