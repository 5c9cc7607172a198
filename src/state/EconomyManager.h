// The scene's coin wallet: a signed 64-bit total kept in the preferences store as two
// 32-bit halves, credited (doubled while the double-income flag is set), spent and
// shown on the HUD's coin counter.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace sk {

class EconomyManager : public Component {
    SK_TYPE(EconomyManager)
public:
    static inline Ref<EconomyManager> Instance;

    // While true every credit is doubled; never saved.
    bool reward2X = false;

    void AddCoins(int64_t coinsGained);
    void DecreaseCoins(int64_t coinsLost);
    int64_t GetTotalCoins() const { return totalCoins; }
    void SetCoinsText();
    static std::string FormatNumber(int64_t number);
    void SaveCoinPref(int64_t coinQty);
    int64_t LoadCoinPref();
    void DeletePrefsNow();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("totalCoinsText", totalCoinsText);
        v.Field("totalCoins", totalCoins);
        v.Field("reward2X", reward2X);
        v.Method("SetCoinsText", &EconomyManager::SetCoinsText);
        v.Method("DeletePrefsNow", &EconomyManager::DeletePrefsNow);
    }

private:
    Ref<Text> totalCoinsText;
    int64_t totalCoins = 0;
};

}  // namespace sk
