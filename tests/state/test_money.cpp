// The coin counter's and the stand price's number texts, the wallet's two saved
// halves and its saturating total, and the price-curve console tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/ui/Text.h"
#include "state/EconomyManager.h"
#include "state/ExponentialPriceCurve.h"
#include "state/MilkShakeMachineSellPrice.h"
#include "state/MoneyFormat.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;
using test::kStep;
using test::LogCapture;

// Pins down how coin amounts are shown, stored and added up. The formatter tests run the coin
// counter and the stand price over the same numbers. The wallet tests start a real wallet on
// Prefs, where the 64-bit total is kept as two 32-bit halves, and follow it through credits,
// spends and the ends of its range. A last test counts the lines that two price-curve components
// log in their start steps.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
// Compared with the log as a whole line, so it must match the logged wording exactly.
const char* const kMillionLine = "Number is between 1,000,000 and 999,999,999, converting to M.";

struct FormatCase {
    int64_t number;
    const char* coin;
    const char* stand;
};

class MoneyFormatTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetCulture(Culture::Get("en-US")); }
    Engine engine;
    LogCapture quiet;
};

}  // namespace

TEST_F(MoneyFormatTest, BothFormattersFollowTheirTables) {
    // The suffix is chosen before rounding, so 999,950 becomes 999.95 and then 1000.0k, not 1.0M.
    // Halves round away from zero: 1,050 gives 1.1k and 2,250 gives 2.3k. Negative numbers are
    // written out without a suffix. The two columns part at 1,000,000,000,000,000, where the coin
    // counter goes on to Q and the stand price gives up.
    const FormatCase cases[] = {
        {0, "0", "0"},
        {-5, "-5", "-5"},
        {-1'000'000, "-1000000", "-1000000"},
        {kMin, "-9223372036854775808", "-9223372036854775808"},
        {999, "999", "999"},
        {1'000, "1.0k", "1.0k"},
        {1'049, "1.0k", "1.0k"},
        {1'050, "1.1k", "1.1k"},
        {2'250, "2.3k", "2.3k"},
        {999'949, "999.9k", "999.9k"},
        {999'950, "1000.0k", "1000.0k"},
        {999'999, "1000.0k", "1000.0k"},
        {1'000'000, "1.0M", "1.0M"},
        {999'999'999, "1000.0M", "1000.0M"},
        {1'000'000'000, "1.0B", "1.0B"},
        {1'000'000'000'000, "1.0T", "1.0T"},
        {999'999'999'999'999, "1000.0T", "1000.0T"},
        {1'000'000'000'000'000, "1.0Q", "Too large"},
        {999'999'999'999'999'999, "1000.0Q", "Too large"},
        {1'000'000'000'000'000'000, "Too large", "Too large"},
        {kMax, "Too large", "Too large"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(FormatCoinCounter(c.number), c.coin);
        EXPECT_EQ(FormatStandPrice(c.number), c.stand);
        EXPECT_EQ(EconomyManager::FormatNumber(c.number), c.coin);
    }
}

TEST_F(MoneyFormatTest, OnlyTheCoinCounterLogsTheMillionRange) {
    LogCapture logs;
    FormatStandPrice(1'000'000);
    EXPECT_EQ(logs.Count(kMillionLine), 0u);
    FormatCoinCounter(1'000'000);
    FormatCoinCounter(999'999'999);
    // This value and the next lie just outside the two ends of the million range, so the count
    // stays at the two lines logged before them.
    FormatCoinCounter(999'999);
    FormatCoinCounter(1'000'000'000);
    EXPECT_EQ(logs.Count(kMillionLine), 2u);
    EXPECT_TRUE(logs.Has(LogLevel::Info, kMillionLine));
}

TEST_F(MoneyFormatTest, UsesTheCulturesDecimalSeparator) {
    // The culture changes the decimal sign alone; 1000,0k still has no thousands separator.
    engine.SetCulture(Culture::Get("de-DE"));
    EXPECT_EQ(FormatCoinCounter(1'500), "1,5k");
    EXPECT_EQ(FormatStandPrice(2'250'000), "2,3M");
    EXPECT_EQ(FormatCoinCounter(999'950), "1000,0k");
    EXPECT_EQ(FormatCoinCounter(1'234), "1,2k");
}

// ---- wallet ---------------------------------------------------------------------

namespace {

// The wallet is built dormant so that a test can prepare Prefs and the label is connected before
// the start step loads the total.
class WalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetCulture(Culture::Get("en-US"));
        GameObject& go = test::Dormant("Wallet");
        wallet = &go.AddComponent<EconomyManager>();
        label = &test::Child<Text>(go, "Coins");
        Field<Ref<Text>>(*wallet, "totalCoinsText") = label;
    }
    // Activates the wallet and runs its start step.
    void StartWallet() {
        wallet->gameObject().SetActive(true);
        engine.Frame(kStep);
    }
    // Gives direct write access to the total. Setting it neither saves nor updates the label, so
    // tests that need those call them separately.
    int64_t& total() { return Field<int64_t>(*wallet, "totalCoins"); }

    Engine engine;
    LogCapture quiet;
    EconomyManager* wallet = nullptr;
    Text* label = nullptr;
};

}  // namespace

TEST_F(WalletTest, NewPlayerStartsWithTenCoins) {
    LogCapture logs;
    StartWallet();
    EXPECT_EQ(EconomyManager::Instance.get(), wallet);
    EXPECT_EQ(wallet->GetTotalCoins(), 10);
    EXPECT_EQ(label->text, "10");
    EXPECT_TRUE(logs.Has(LogLevel::Info, "total coins here10"));
}

TEST_F(WalletTest, OneMissingHalfMeansTenAndTheNextSaveWritesBoth) {
    // With just the high half stored the pair is incomplete, so it is ignored and the wallet
    // starts as for a new player.
    Prefs::SetInt("totalCoinPref_high", 0);
    StartWallet();
    EXPECT_EQ(wallet->GetTotalCoins(), 10);
    wallet->AddCoins(5);
    // The default of 99 tells a stored 0 apart from a missing key.
    EXPECT_EQ(Prefs::GetInt("totalCoinPref_high", 99), 0);
    EXPECT_EQ(Prefs::GetInt("totalCoinPref_low", 99), 15);
}

TEST_F(WalletTest, HalvesRoundTripBitForBit) {
    struct Case {
        int64_t total;
        int32_t high, low;
        const char* text;
    };
    // The low half is stored as a signed number: 3,000,000,000 - 4,294,967,296 = -1,294,967,296,
    // with a high half of 0. Loading must therefore join it back as unsigned bits, since sign
    // extension would overwrite the high half. For -5 the high half is -1, the sign bits alone.
    const Case cases[] = {
        {3'000'000'000, 0, -1'294'967'296, "3.0B"},
        {-5, -1, -5, "-5"},
        {kMax, 0x7fffffff, -1, "Too large"},
        {kMin, std::numeric_limits<int32_t>::min(), 0, "-9223372036854775808"},
        {(int64_t(7) << 32) | 0x80000001, 7, std::numeric_limits<int32_t>::min() + 1, "32.2B"},
    };
    StartWallet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        wallet->SaveCoinPref(c.total);
        EXPECT_EQ(Prefs::GetInt("totalCoinPref_high"), c.high);
        EXPECT_EQ(Prefs::GetInt("totalCoinPref_low"), c.low);
        EXPECT_EQ(wallet->LoadCoinPref(), c.total);
        total() = c.total;
        wallet->SetCoinsText();
        EXPECT_EQ(label->text, c.text);
    }
}

// From the starting 10, a doubled credit of 50 gives 110. The spends of 50 and 100 are not
// doubled, giving 60 and then -40: the total may go below zero and is saved that way.
TEST_F(WalletTest, CreditDoublesWhileRewardIsOnSpendNever) {
    StartWallet();
    wallet->reward2X = true;
    wallet->AddCoins(50);
    EXPECT_EQ(wallet->GetTotalCoins(), 110);
    wallet->DecreaseCoins(50);
    EXPECT_EQ(wallet->GetTotalCoins(), 60);
    wallet->DecreaseCoins(100);
    EXPECT_EQ(wallet->GetTotalCoins(), -40);
    EXPECT_EQ(label->text, "-40");
    EXPECT_EQ(wallet->LoadCoinPref(), -40);
}

TEST_F(WalletTest, TotalSaturatesAtTheEndsOfTheRange) {
    struct Case {
        const char* label;
        int64_t start;
        bool doubled;
        int64_t credit, spend;
        int64_t expect;
    };
    // kMax / 2 + 1 doubled is one more than kMax and is clamped, while kMax / 2 doubled fits and
    // gives kMax - 1. Spending kMin adds 2^63: from 0 that is one too many and is clamped, but
    // from -1 it lands exactly on kMax. Clamping the negated amount first would give kMax - 1
    // there, so the limit has to apply to the final result.
    const Case cases[] = {
        {"huge credit", 10, false, kMax, 0, kMax},
        {"doubled huge credit", 10, true, kMax / 2 + 1, 0, kMax},
        {"doubled credit lands exactly", 0, true, kMax / 2, 0, kMax - 1},
        {"negative credit", -10, false, kMin, 0, kMin},
        {"doubled negative credit", 0, true, kMin / 2 - 1, 0, kMin},
        {"huge spend", -10, false, 0, kMax, kMin},
        {"spend of the minimum", 0, false, 0, kMin, kMax},
        {"spend of the minimum from below zero", -1, false, 0, kMin, kMax},
        {"in range", 100, false, 0, 30, 70},
    };
    StartWallet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        total() = c.start;
        wallet->reward2X = c.doubled;
        // A zero in the table means the call is skipped, so each row exercises just the operations
        // it names.
        if (c.credit) wallet->AddCoins(c.credit);
        if (c.spend) wallet->DecreaseCoins(c.spend);
        EXPECT_EQ(wallet->GetTotalCoins(), c.expect);
        EXPECT_EQ(wallet->LoadCoinPref(), c.expect);
    }
}

TEST_F(WalletTest, DeletePrefLeavesTheTotalShown) {
    StartWallet();
    wallet->AddCoins(90);
    // The event removes both stored halves, but the total in memory stays at 10 + 90 = 100 and so
    // does the label.
    UIManager::DeletePref.Raise();
    EXPECT_FALSE(Prefs::HasKey("totalCoinPref_high"));
    EXPECT_FALSE(Prefs::HasKey("totalCoinPref_low"));
    EXPECT_EQ(wallet->GetTotalCoins(), 100);
    EXPECT_EQ(label->text, "100");
    wallet->gameObject().SetActive(false);
    // The event is static and outlives the wallet, so a wallet that is switched off must have
    // unsubscribed.
    EXPECT_FALSE(UIManager::DeletePref.HasSubscribers());
}

// ---- price-curve loggers --------------------------------------------------------

TEST(PriceCurveTest, StartStepsWriteTheirTables) {
    Engine engine;
    engine.SetCulture(Culture::Get("en-US"));
    LogCapture logs;
    GameObject& go = GameObject::Create("Curves");
    go.AddComponent<economyManager>();
    go.AddComponent<MilkShakeMachineSellPrice>();
    engine.Frame(kStep);
    size_t curveLines = 0;
    // rfind with position 0 matches only at the start of the line, and the resulting bool adds 0
    // or 1.
    for (auto& e : logs.sink.entries) curveLines += e.text.rfind("f(", 0) == 0;
    // Two tables in one log, 151 lines and 30 lines, so a missing or an extra step in either
    // changes the sum.
    EXPECT_EQ(curveLines, 151u + 30u);
    EXPECT_TRUE(logs.Has(LogLevel::Info, "f(0) = 287"));
    EXPECT_TRUE(logs.Has(LogLevel::Info, "f(7) = 335"));
    EXPECT_TRUE(logs.Has(LogLevel::Info, "f(1) = 12800"));
    EXPECT_TRUE(logs.Has(LogLevel::Info, "f(30) = 41800"));
}

}  // namespace sk
