// The power-up cards in a small level world: each kind's purchase at the exact price,
// refused purchases, the manager's refresh, restore after a restart, the half-time
// card's stored time, the all-stands card on a stand not bought yet, and the delete
// event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boosts/IncreaseCustomer.h"
#include "boosts/IncreaseProfit.h"
#include "boosts/ReducePreapreTime.h"
#include "boosts/overrideAllProfits.h"
#include "menus/UIManager.h"
#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/scene/Prefs.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;
using test::StandRig;

class PowerUpCardsTest : public ::testing::Test {
public:
    // Fixes the culture because the tests compare formatted numbers such as "12.5k" and "1.5S",
    // whose decimal sign depends on it.
    void SetUp() override { engine.SetCulture(Culture::Get("en-US")); }

    // Lemonade (bought) and fries (not bought, unless `friesBought`), and a menu with
    // the four cards that need no cashier roster, listed in this order.
    void Build(bool friesBought = false) {
        lemonade = &world.AddStand<LemonadeMachine>("Lemonade", ItemNames::lemonade, {-4, 6, 0});
        fries = &world.AddStand<Fries>("Fries", ItemNames::fries, {-4, -2, 0});
        // A known starting time, so that the half-time card has a definite result: 3.0 becomes
        // 1.5.
        lemonade->stand->timeToPrepare = 3.0f;
        // A disabled stand component is what counts as not bought here.
        if (!friesBought) fries->stand->SetEnabled(false);

        // The menu stays inactive while cards are added, so they can be given their cost, button
        // and texts before their enable step runs in StartAndOpen.
        menu = &test::Dormant("PowerUps");
        customers = &Card<IncreaseCustomer>("MoreCustomersCard", 100);
        customers->customerInstantiate = world.spawner;
        profit = &Card<IncreaseProfit>("LemonadeProfitCard", 200);
        profit->mainMachine = lemonade->stand;
        halfTime = &Card<ReducePreapreTime>("LemonadeHalfTimeCard", 300);
        halfTime->mainMachine = lemonade->stand;
        allProfits = &Card<overrideAllProfits>("AllProfitsCard", 400);
        // The kind table needs members of the base pointer type, because a pointer to an
        // IncreaseCustomer* member does not convert to a pointer to an AbstractParent* member.
        // Both names refer to the same card.
        customersCard = customers;
        profitCard = profit;
        halfTimeCard = halfTime;
        allProfitsCard = allProfits;
    }

    // Makes a card under the menu and lists it with the manager. The object's name matters: it is
    // also the key under which the purchase flag is stored, so tests use the same text with Prefs.
    template <class T>
    T& Card(const std::string& name, int64_t cost) {
        GameObject& go = GameObject::Create(name, &menu->transform());
        T& card = go.AddComponent<T>();
        card.cost = cost;
        card.button = &go.AddComponent<Button>();
        card.priceText = &test::Child<Text>(go, "Price");
        world.power->absParentList.push_back(&card);
        return card;
    }

    // The world's start steps, then the menu's first opening.
    void StartAndOpen(int64_t coins) {
        // The coins are stored before anything starts, so the first refresh of the buttons already
        // works with this total.
        world.wallet->SaveCoinPref(coins);
        world.Start();
        menu->SetActive(true);
        // One frame lets the start steps of the newly opened cards run. The journal is cleared
        // afterwards, so it holds just what the test's own clicks cause.
        engine.Frame(test::kStep);
        engine.Module<Journal>().Clear();
    }

    int64_t Coins() const { return world.wallet->GetTotalCoins(); }
    // Compares addresses, so it finds this very card and not one of the same kind.
    bool Listed(const AbstractParent& card) const {
        auto& list = world.power->absParentList;
        return std::any_of(list.begin(), list.end(), [&](auto& r) { return r.get() == &card; });
    }
    size_t JournalCount(const std::string& line) {
        auto& lines = engine.Module<Journal>().lines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }

    // The world takes the engine by reference, so the engine must be declared first: it is then
    // built before the world and destroyed after it.
    Engine engine;
    test::World world{engine};
    StandRig* lemonade = nullptr;
    StandRig* fries = nullptr;
    GameObject* menu = nullptr;
    IncreaseCustomer* customers = nullptr;
    IncreaseProfit* profit = nullptr;
    ReducePreapreTime* halfTime = nullptr;
    overrideAllProfits* allProfits = nullptr;
    // The same cards through their base, for tables.
    AbstractParent* customersCard = nullptr;
    AbstractParent* profitCard = nullptr;
    AbstractParent* halfTimeCard = nullptr;
    AbstractParent* allProfitsCard = nullptr;
};

}  // namespace

TEST_F(PowerUpCardsTest, EnableStepShowsThePriceWithTheStandPriceText) {
    Build();
    // The cost is changed before the menu opens because the price text is written at the enable
    // step. 100 stays as it is, while 12500 is shortened to "12.5k".
    allProfits->cost = 12500;
    StartAndOpen(10);
    EXPECT_EQ(customers->priceText->text, "100");
    EXPECT_EQ(allProfits->priceText->text, "12.5k");
}

// Each kind at a coin total equal to its price: the refresh enables its button, the
// click buys it (total 0, flag stored, card hidden and unlisted) and has its effect.
struct KindCase {
    const char* name;
    // A pointer to a member rather than to a card: the table is built before any fixture exists,
    // and the card is looked up in the running test's own fixture.
    AbstractParent* PowerUpCardsTest::*card;
    // A plain function pointer, which works because the lambdas in the table capture nothing and
    // get the fixture as their argument.
    void (*effect)(PowerUpCardsTest&);
};

class PowerUpCardKindTest : public PowerUpCardsTest,
                            public ::testing::WithParamInterface<KindCase> {};

TEST_P(PowerUpCardKindTest, BuysAtExactlyItsPrice) {
    Build();
    AbstractParent& card = *(this->*GetParam().card);
    // Coins equal to the price are the boundary case: a check for strictly more coins than the
    // price would refuse this purchase.
    StartAndOpen(card.cost);
    EXPECT_TRUE(card.button->interactable);
    card.button->onClick.Invoke();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Prefs::GetInt(card.name()), 1);
    EXPECT_FALSE(card.gameObject().activeSelf());
    EXPECT_FALSE(Listed(card));
    EXPECT_EQ(JournalCount("sound power"), 1u);
    // The checks above hold for every kind; what the card changes in the world is left to the
    // table's function.
    GetParam().effect(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PowerUpCardKindTest,
    ::testing::Values(KindCase{"customers", &PowerUpCardsTest::customersCard,
                               [](PowerUpCardsTest& t) {
                                   EXPECT_EQ(t.world.spawner->maxCustomers, 1);
                                   EXPECT_EQ(Prefs::GetInt("maxcustomers"), 1);
                               }},
                      KindCase{"profit", &PowerUpCardsTest::profitCard,
                               [](PowerUpCardsTest& t) {
                                   EXPECT_EQ(t.lemonade->stand->profitMultipler, 1);
                                   EXPECT_EQ(Prefs::GetInt("lemonadex"), 1);
                                   // Each profit step doubles the price: the base of 10 becomes 20
                                   // after one step.
                                   EXPECT_EQ(t.lemonade->stand->GetSellPrice(), 20);
                                   EXPECT_EQ(t.lemonade->sellText->text, "20");
                                   // This purchase gives two selection haptics, where the customer
                                   // card gives one.
                                   EXPECT_EQ(t.JournalCount("haptic selection"), 2u);
                               }},
                      KindCase{"halfTime", &PowerUpCardsTest::halfTimeCard,
                               [](PowerUpCardsTest& t) {
                                   EXPECT_FLOAT_EQ(t.lemonade->stand->timeToPrepare, 1.5f);
                                   // The new time itself is stored, not a flag or a count of
                                   // halvings, so a restart can put it straight back.
                                   EXPECT_FLOAT_EQ(Prefs::GetFloat("time"), 1.5f);
                                   EXPECT_EQ(t.lemonade->timeText->text, "1.5S");
                               }},
                      KindCase{"allProfits", &PowerUpCardsTest::allProfitsCard,
                               [](PowerUpCardsTest& t) {
                                   EXPECT_EQ(t.lemonade->stand->profitMultipler, 3);
                                   // Three steps at once mean three doublings: 10, 20, 40, 80.
                                   EXPECT_EQ(t.lemonade->stand->GetSellPrice(), 80);
                                   EXPECT_EQ(t.lemonade->sellText->text, "80");
                               }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(PowerUpCardsTest, TooFewCoinsDoNothingAndKeepTheButtonOff) {
    Build();
    // One coin below the cheapest card, which costs 100, so all four must refuse.
    StartAndOpen(99);
    EXPECT_FALSE(customers->button->interactable);
    EXPECT_FALSE(allProfits->button->interactable);
    // The click events are raised directly although the buttons are off, so a card must turn down
    // the purchase itself and cannot lean on its button's state.
    for (AbstractParent* card :
         {static_cast<AbstractParent*>(customers), static_cast<AbstractParent*>(profit),
          static_cast<AbstractParent*>(halfTime), static_cast<AbstractParent*>(allProfits)})
        card->button->onClick.Invoke();
    EXPECT_EQ(Coins(), 99);
    EXPECT_EQ(world.power->absParentList.size(), 4u);
    // A refused purchase is silent too: it leaves neither a sound nor a haptic.
    EXPECT_TRUE(engine.Module<Journal>().lines().empty());
    EXPECT_FALSE(Prefs::HasKey("MoreCustomersCard"));
    EXPECT_FALSE(world.power->redArrow->activeSelf());
}

TEST_F(PowerUpCardsTest, RedArrowFollowsAffordabilityAndTheLastCardShowsAllComplete) {
    Build();
    // Exactly the sum of the four prices, 100 + 200 + 300 + 400, so the last purchase ends at
    // zero.
    StartAndOpen(1000);
    EXPECT_TRUE(world.power->redArrow->activeSelf());
    EXPECT_FALSE(world.power->allUpgradesComplete->gameObject().activeSelf());

    allProfits->button->onClick.Invoke();  // 600 left
    halfTime->button->onClick.Invoke();    // 300 left
    profit->button->onClick.Invoke();      // 100 left
    // With 100 coins left the remaining card is still affordable at its exact price, so the arrow
    // must stay on.
    EXPECT_TRUE(customers->button->interactable);
    EXPECT_TRUE(world.power->redArrow->activeSelf());
    customers->button->onClick.Invoke();
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(world.power->absParentList.empty());
    EXPECT_FALSE(world.power->redArrow->activeSelf());
    // The notice appears once the list of cards is empty, not when the coins run out.
    EXPECT_TRUE(world.power->allUpgradesComplete->gameObject().activeSelf());
}

TEST_F(PowerUpCardsTest, CardsBoughtBeforeARestartStartHiddenAndUnlisted) {
    // The flags and the time are stored before the world is built, as an earlier session would
    // have left them.
    Prefs::SetInt("AllProfitsCard", 1);
    Prefs::SetInt("LemonadeHalfTimeCard", 1);
    Prefs::SetFloat("time", 1.5f);
    Build();
    // Only the bought cards would be affordable: the arrow must not count them.
    StartAndOpen(300);
    EXPECT_FALSE(allProfits->gameObject().activeSelf());
    EXPECT_FALSE(halfTime->gameObject().activeSelf());
    EXPECT_FALSE(Listed(*allProfits));
    EXPECT_FALSE(Listed(*halfTime));
    // Two of the four cards remain, the customer card and the profit card.
    EXPECT_EQ(world.power->absParentList.size(), 2u);
    EXPECT_TRUE(customers->gameObject().activeSelf());
    // The half-time card puts the stored time back although the stand's is 3.0.
    EXPECT_FLOAT_EQ(lemonade->stand->timeToPrepare, 1.5f);
    EXPECT_EQ(lemonade->timeText->text, "1.5S");
    // A stored value other than 1 leaves a card listed.
    EXPECT_TRUE(world.power->redArrow->activeSelf());
    // Both listed cards now cost one coin more than the 300 in the wallet, while the bought
    // half-time card would still be affordable at 300. The arrow going out shows that the refresh
    // looks at listed cards alone.
    customers->cost = 301;
    profit->cost = 301;
    // Changing a cost does not refresh anything by itself, so the manager is asked to do it.
    world.power->SetColors();
    EXPECT_FALSE(world.power->redArrow->activeSelf());
}

TEST_F(PowerUpCardsTest, AllStandsCardGivesAStandNotBoughtItsStepsInTheStore) {
    Build();
    StartAndOpen(400);
    EXPECT_EQ(fries->stand->profitMultipler, 0);
    allProfits->button->onClick.Invoke();
    // The stand that is not bought gets its three steps in the store, under its own key, just like
    // the bought one.
    EXPECT_EQ(Prefs::GetInt("friesx"), 3);
    EXPECT_EQ(Prefs::GetInt("lemonadex"), 3);

    // Bought later: it loads the steps and sells at eight times its base.
    fries->stand->SetEnabled(true);
    // The stand picks up its stored steps when it starts, which takes a frame after it is enabled.
    engine.Frame(test::kStep);
    EXPECT_EQ(fries->stand->profitMultipler, 3);
    EXPECT_EQ(fries->stand->GetSellPrice(), 80);
}

TEST_F(PowerUpCardsTest, ProfitStepsOnAStandNotBoughtAddToItsStoredSteps) {
    // One step is already stored, so a purchase that overwrote the value instead of adding to it
    // would be noticed.
    Prefs::SetInt("friesx", 1);
    Build();
    // The card is pointed at the stand that is not bought, which must happen before the menu opens
    // and the card starts.
    profit->mainMachine = fries->stand;
    // Pays for both purchases exactly, 200 + 400. The stored steps go from 1 to 2 with the profit
    // card, then to 5 with the three steps of the other.
    StartAndOpen(600);
    profit->button->onClick.Invoke();
    EXPECT_EQ(Prefs::GetInt("friesx"), 2);
    allProfits->button->onClick.Invoke();
    EXPECT_EQ(Prefs::GetInt("friesx"), 5);
}

TEST_F(PowerUpCardsTest, SoundOffStillGivesTheHapticUnlessVibrationIsOffToo) {
    Build();
    StartAndOpen(1000);
    world.sound->stopSound = true;
    customers->button->onClick.Invoke();
    EXPECT_EQ(JournalCount("sound power"), 0u);
    // The power sound and the haptic have separate switches, so the haptic still comes with the
    // sound off.
    EXPECT_EQ(JournalCount("haptic selection"), 1u);

    world.sound->stopVibration = true;
    allProfits->button->onClick.Invoke();
    // The count stays at the one from the first purchase. The stored flag below shows that the
    // second purchase went through all the same.
    EXPECT_EQ(JournalCount("haptic selection"), 1u);
    EXPECT_EQ(Prefs::GetInt("AllProfitsCard"), 1);
}

TEST_F(PowerUpCardsTest, DeleteEventReachesOnlyCardsStillShown) {
    Build();
    StartAndOpen(1000);
    customers->button->onClick.Invoke();  // hidden: no longer hears the event
    // The flag is written by hand while the card is still on show, so the event has something to
    // delete without the card being bought and hidden.
    Prefs::SetInt("LemonadeProfitCard", 1);
    UIManager::DeletePref.Raise();
    EXPECT_FALSE(Prefs::HasKey("LemonadeProfitCard"));
    // The bought card was hidden before the event was raised, so its flag survives.
    EXPECT_EQ(Prefs::GetInt("MoreCustomersCard"), 1);
}

}  // namespace sk
