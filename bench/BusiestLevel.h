// The busiest level of the game, as a long-time player has it: the fourth level with
// every stand bought and at level 100, every service point open, every power-up card
// bought (their effects stored as buying them stores them, the extra cashier
// unpacked) and the tutorial done. Set through the stored keys, then loaded headless
// as the scenario runner does, or written out as runner commands.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIEventSystem.h"

namespace sk::bench {

inline const char* const kBusiestScene = "TenvorGameScene 4";

// Swallows the game's log lines, which would otherwise go to the console.
class QuietLog : public LogSink {
public:
    QuietLog() { Log::AddSink(this); }
    ~QuietLog() override { Log::RemoveSink(this); }
    void Write(const LogEntry&) override {}
};

struct StoredKey {
    std::string key;
    std::variant<int32_t, float, std::string> value;
};

inline std::vector<StoredKey> BusiestLevelKeys() {
    std::vector<StoredKey> keys = {
        {"policy", 1},
        {"sceneName", std::string(kBusiestScene)},
        {"OLS" + std::string(kBusiestScene), 1},
        {"CurrentTaskIndex", 3},
        {"start", 1},
        {"HotDogStandisunlock", std::string("HotDogStand")},
        {"ShawarmaStandisunlock", std::string("ShawarmaStand")},
        {"WineStandisunlock", std::string("WineStand")},
        {"MoreCustomersCard", 1},
        {"BurgerProfitCard", 1},
        {"ExtraCashierCard", 1},
        {"WineHalfTimeCard", 1},
        {"AllProfitsCard", 1},
        {"maxcustomers", 8},
        {"numberofcashiers", 2},
        {"time", 2.25f},
        {"burgerx", 4},
        {"hotdogx", 3},
        {"shawarmax", 3},
        {"winex", 3},
        {"totalCoinPref_high", 0},
        {"totalCoinPref_low", 2000000000},
    };
    for (const char* item : {"burger", "hotdog", "shawarma", "wine"}) {
        keys.push_back({item, 100});
        for (int point = 1; point <= 3; ++point)
            keys.push_back({std::string(item) + "point" + std::to_string(point), 1});
    }
    return keys;
}

inline void StoreBusiestLevelKeys(PrefsStore& store) {
    for (const StoredKey& k : BusiestLevelKeys()) {
        if (auto* i = std::get_if<int32_t>(&k.value))
            store.SetInt(k.key, *i);
        else if (auto* f = std::get_if<float>(&k.value))
            store.SetFloat(k.key, *f);
        else
            store.SetString(k.key, std::get<std::string>(k.value));
    }
}

// The runner commands that set the keys and load the level, its offline-earnings
// panel closed.
inline std::string BusiestLevelScript() {
    std::string script;
    for (const StoredKey& k : BusiestLevelKeys()) {
        script += "pref-set \"" + k.key + "\" ";
        if (auto* i = std::get_if<int32_t>(&k.value))
            script += "int " + std::to_string(*i);
        else if (auto* f = std::get_if<float>(&k.value))
            script += "float " + std::to_string(*f);
        else
            script += "string \"" + std::get<std::string>(k.value) + "\"";
        script += "\n";
    }
    script += "scene \"" + std::string(kBusiestScene) + "\"\n";
    script += "click HUD/OfflinePanel/CloseButton\n";
    script += "expect powerUpManager powerUpManager.absParentList == []\n";
    return script;
}

// Loads the level into `engine` (its store in memory), set up as the runner sets up a
// launch, and plays its first frame.
inline void LoadBusiestLevel(Engine& engine) {
    StoreBusiestLevelKeys(engine.prefs());
    engine.Module<InputModule>();
    UIEventSystem::Ensure();
    Screen::SetSize(720, 1280);
    engine.LoadSceneNow(kBusiestScene);
    engine.Frame(1.0f / 60);
    if (GameObject* close = GameObject::Find("HUD/OfflinePanel/CloseButton"))
        if (auto* button = close->GetComponent<Button>()) button->onClick.Invoke(button);
}

}  // namespace sk::bench
