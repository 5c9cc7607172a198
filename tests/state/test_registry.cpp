// The stand registry's lookups and next-level arrow, and the order choice.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "state/Items.h"
#include "state/OrderManager.h"
#include "state/OrderSO.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetCulture(Culture::Get("en-US"));
        world.level->machineMaxLevel = 3;
        first = &world.AddStand<Burger>("BurgerA", ItemNames::burger, {-4, 6, 0}, 2);
        second = &world.AddStand<Burger>("BurgerB", ItemNames::burger, {-4, 2, 0}, 2);
        fries = &world.AddStand<Fries>("Fries", ItemNames::fries, {-4, -2, 0}, 2);
        arrow = &test::Child<Image>(*world.managers, "NextArrow");
        world.ui->nextLevelArrow = arrow;
        world.ui->nextStallPice = 500;
        world.Start();
        arrow->gameObject().SetActive(false);
    }
    void AllAtMax() {
        for (auto* r : {first, second, fries}) r->stand->machineLevel = 3;
    }
    void SetCoins(int64_t c) { Field<int64_t>(*world.wallet, "totalCoins") = c; }

    Engine engine;
    test::World world{engine};
    test::StandRig *first = nullptr, *second = nullptr, *fries = nullptr;
    Image* arrow = nullptr;
};

}  // namespace

TEST_F(RegistryTest, FindsTheFirstStandOfAnItem) {
    EXPECT_EQ(world.registry->GetMainMachine("burger"), first->stand);
    EXPECT_EQ(world.registry->GetMainMachine("fries"), fries->stand);
    EXPECT_EQ(world.registry->GetMainMachine("Burger"), nullptr);
    EXPECT_EQ(world.registry->GetMainMachine("wine"), nullptr);
}

TEST_F(RegistryTest, NextLevelArrowNeedsEveryStandAtTheTopAndMoreCoins) {
    SetCoins(10'000);
    world.registry->NextLevelPossible();
    EXPECT_FALSE(arrow->gameObject().activeSelf());

    AllAtMax();
    SetCoins(500);
    world.registry->NextLevelPossible();
    EXPECT_FALSE(arrow->gameObject().activeSelf());  // equal is not enough
    SetCoins(501);
    world.registry->NextLevelPossible();
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    SetCoins(0);
    world.registry->NextLevelPossible();
    EXPECT_TRUE(arrow->gameObject().activeSelf());  // nothing here hides it again

    fries->stand->machineLevel = 2;  // also a stand not bought
    fries->stand->SetEnabled(false);
    world.registry->NextLevelPossible();
    EXPECT_FALSE(arrow->gameObject().activeSelf());

    world.ui->nextLevelArrow = nullptr;
    world.registry->NextLevelPossible();  // no arrow: nothing to do
}

TEST_F(RegistryTest, OrderChoiceTakesOnlyTemplatesTheFloorCanServe) {
    std::vector<std::unique_ptr<Asset>> data;
    auto item = [&](ItemNames n) {
        Items& i = test::Keep<Items>(data);
        Field<ItemNames>(i, "nameOfItem") = n;
        return &i;
    };
    auto order = [&](std::vector<ItemData> lines) {
        OrderSO& o = test::Keep<OrderSO>(data);
        Field<std::vector<ItemData>>(o, "itemsData") = std::move(lines);
        return Ref<OrderSO>(&o);
    };
    Items* burger = item(ItemNames::burger);
    Items* friesItem = item(ItemNames::fries);
    Ref<OrderSO> burgerCombo = order({{burger, 1}, {friesItem, 2}});
    Ref<OrderSO> friesOnly = order({{friesItem, 1}});
    Ref<OrderSO> burgerNoFries = order({{burger, 1}, {friesItem, 0}});
    Field<std::vector<Ref<OrderSO>>>(*world.level, "ordersList") = {burgerCombo, friesOnly,
                                                                    burgerNoFries};

    GameObject& go = test::Dormant("Orders");
    OrderManager& chooser = go.AddComponent<OrderManager>();
    Field<Ref<SO_LVL>>(chooser, "levelSo") = world.level;
    go.SetActive(true);
    ASSERT_EQ(OrderManager::Instance.get(), &chooser);

    auto unlock = [](test::StandRig* r, bool on) {
        r->stand->GetMachinePointsList()[0].isUnlocked = on;
    };
    auto counts = [&] {
        std::map<const OrderSO*, int> n;
        for (int i = 0; i < 300; ++i) n[chooser.GetOrderSo().get()] += 1;
        return n;
    };

    // Nothing can be served: the level's first template, as before.
    EXPECT_EQ(counts()[burgerCombo.get()], 300);

    // Fries only: whatever is drawn, a template the floor can serve.
    unlock(fries, true);
    EXPECT_EQ(counts()[friesOnly.get()], 300);

    // A bought stand with an unlocked point is needed: an unbought one does not count.
    fries->stand->SetEnabled(false);
    EXPECT_EQ(counts()[burgerCombo.get()], 300);
    fries->stand->SetEnabled(true);

    // The second burger stand never gets a unit (the floor sends burgers to the first),
    // so its unlocked point does not make burgers servable.
    unlock(second, true);
    EXPECT_EQ(counts()[friesOnly.get()], 300);

    // Burgers without fries: a line of quantity 0 asks for nothing. With both stands
    // open every template can come.
    unlock(first, true);
    unlock(fries, false);
    EXPECT_EQ(counts()[burgerNoFries.get()], 300);
    unlock(fries, true);
    auto all = counts();
    for (const OrderSO* o : {burgerCombo.get(), friesOnly.get(), burgerNoFries.get()}) {
        EXPECT_GT(all[o], 60);
        EXPECT_LT(all[o], 140);
    }
}

}  // namespace sk
