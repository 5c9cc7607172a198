/*
 * Keeps the coin total in memory and writes it through to the preferences on each credit or debit,
 * then refreshes the counter text. Start loads the stored total, so a change made before it would
 * be overwritten in memory by what the store holds. While enabled, the component also listens for
 * the request to delete the stored coins.
 */
#include "state/EconomyManager.h"

#include <limits>

#include "menus/UIManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Prefs.h"
#include "state/MoneyFormat.h"
#include "state/prefs.h"

namespace sk {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

std::string HighKey() {
    return prefs::totalcoinPref + "_high";
}
std::string LowKey() {
    return prefs::totalcoinPref + "_low";
}

// The total never wraps: a step past either end of the range stops at that end.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    // An addition overflows only when both operands have the same sign, so the sign of b tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kMax : kMin;
    return r;
}

int64_t SaturatingSub(int64_t a, int64_t b) {
    int64_t r;
    // Subtracting a negative number can only pass the upper end, and subtracting a positive one
    // only the lower.
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kMax : kMin;
    return r;
}

int64_t SaturatingDouble(int64_t a) {
    // The range is checked before multiplying, because signed overflow is undefined behaviour.
    if (a > kMax / 2) return kMax;
    if (a < kMin / 2) return kMin;
    return a * 2;
}

}  // namespace

void EconomyManager::Awake() {
    Instance = this;
}

void EconomyManager::OnEnable() {
    UIManager::DeletePref.Add(this, &EconomyManager::DeletePrefsNow);
}

void EconomyManager::OnDisable() {
    UIManager::DeletePref.Remove(this, &EconomyManager::DeletePrefsNow);
}

void EconomyManager::Start() {
    totalCoins = LoadCoinPref();
    Log::Info("total coins here" + std::to_string(totalCoins));
    SetCoinsText();
}

void EconomyManager::AddCoins(int64_t coinsGained) {
    int64_t amount = reward2X ? SaturatingDouble(coinsGained) : coinsGained;
    totalCoins = SaturatingAdd(totalCoins, amount);
    SaveCoinPref(totalCoins);
    SetCoinsText();
}

void EconomyManager::DecreaseCoins(int64_t coinsLost) {
    // The balance is not checked here, so the total can go below zero; OnUnlockButtonDown compares
    // it with the price first.
    totalCoins = SaturatingSub(totalCoins, coinsLost);
    SaveCoinPref(totalCoins);
    SetCoinsText();
}

void EconomyManager::SetCoinsText() {
    totalCoinsText->text = FormatNumber(totalCoins);
}

std::string EconomyManager::FormatNumber(int64_t number) {
    return FormatCoinCounter(number);
}

void EconomyManager::SaveCoinPref(int64_t coinQty) {
    // Split as unsigned bits: 5,000,000,000 is stored as high 1 and low 705,032,704.
    auto bits = static_cast<uint64_t>(coinQty);
    Prefs::SetInt(HighKey(), static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
    Prefs::SetInt(LowKey(), static_cast<int32_t>(static_cast<uint32_t>(bits)));
}

int64_t EconomyManager::LoadCoinPref() {
    // A total counts as stored only when both halves exist; otherwise the wallet starts with 10
    // coins.
    if (!Prefs::HasKey(HighKey()) || !Prefs::HasKey(LowKey())) return 10;
    auto high = static_cast<uint32_t>(Prefs::GetInt(HighKey()));
    // Going through uint32_t keeps a low half stored as a negative int from spreading its sign
    // into the high half.
    auto low = static_cast<uint32_t>(Prefs::GetInt(LowKey()));
    return static_cast<int64_t>((uint64_t(high) << 32) | uint64_t(low));
}

// The total in memory stays, so the next credit or debit writes both keys again.
void EconomyManager::DeletePrefsNow() {
    Prefs::DeleteKey(HighKey());
    Prefs::DeleteKey(LowKey());
}

SK_REGISTER_COMPONENT(EconomyManager, -100);

}  // namespace sk
