// The service floor in a small level world: the taker's trip and its timing, the
// split of a taken order into units and their hand-out, preparation, delivery and
// payout, the roster rebuilt from its stored count, and a hire unpacked by a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "floor/CashierCanvas.h"
#include "floor/CashierCentralizationScript.h"
#include "floor/CashierDataScript.h"
#include "floor/CashierInstantiate.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/CashierTakeOrder.h"
#include "floor/CustomerCanvas.h"
#include "floor/CustomerDataScript.h"
#include "floor/CustomerFollowWaypoints.h"
#include "floor/OrderDeliveryPointData.h"
#include "floor/OrderPlacingPointData.h"
#include "floor/OrdersInList.h"
#include "floor/RemoveCashierBox.h"
#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/scene/Prefs.h"
#include "state/Items.h"
#include "state/OrderManager.h"
#include "state/OrderSO.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;
using test::Keep;
using test::kStep;

// Builds a small service floor by hand and follows orders through it: a customer lands, a cashier
// takes the order at the counter, the order is split into single units, and these are prepared at
// a stand, carried back and paid for. Build makes the floor and its cashier template, Start
// supplies the order templates and switches the floor on, and Customer and Land put a customer on
// the order point. Build comes first, and a stored cashier count must be written before Start,
// which brings up the roster. Time passes only as tests run frames.
class FloorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Prices are compared as formatted text, so the culture is fixed and does not depend on
        // the machine.
        engine.SetCulture(Culture::Get("en-US"));
        engine.Module<InputModule>();
    }

    Items& Item(ItemNames name) {
        Items& item = Keep<Items>(world.assets);
        // Field reaches a member by its type and its name as a string, so renaming a member in the
        // class means changing the string here too; the compiler will not point it out.
        Field<ItemNames>(item, "nameOfItem") = name;
        Field<Ref<Sprite>>(item, "itemImage") = &Keep<Sprite>(world.assets);
        return item;
    }

    OrderSO& Order(std::vector<ItemData> lines) {
        OrderSO& order = Keep<OrderSO>(world.assets);
        Field<std::vector<ItemData>>(order, "itemsData") = std::move(lines);
        return order;
    }

    // Needs floorRoot, so it can be called only once Build has made it. The root stays at the
    // origin, which makes the local position given here the world position too.
    Transform& Spot(const std::string& name, Vector3 at) {
        GameObject& go = GameObject::Create(name, &floorRoot->transform());
        go.transform().localPosition = at;
        return go.transform();
    }

    // The floor managers, one order point with its counter spot, the cashier template
    // and a lemonade stand with `lemonPoints` unlocked service points (of three).
    void Build(int lemonPoints = 1, bool friesStand = false) {
        lemon = &world.AddStand<LemonadeMachine>("Lemonade", ItemNames::lemonade, {-4, 6, 0}, 3);
        // The stand has three service points, so lemonPoints must not exceed 3. The points beyond
        // that number are left as AddStand made them, as is the single point of the fries stand.
        for (int i = 0; i < lemonPoints; ++i)
            lemon->stand->GetMachinePointsList()[size_t(i)].isUnlocked = true;
        if (friesStand) fries = &world.AddStand<Fries>("Fries", ItemNames::fries, {-4, -2, 0}, 1);
        for (auto* rig : {lemon, fries}) {
            if (!rig) continue;
            for (auto& p : rig->stand->GetMachinePointsList()) {
                GameObject& table = *p.table;
                // Each service point gets its own animation and food object, on both stands.
                p.machineAnim = &table.AddComponent<TweenAnimation>();
                GameObject& food = GameObject::Create("Food", &table.transform());
                p.foodObject = &food;
            }
        }
        lemonItem = &Item(ItemNames::lemonade);
        friesItem = &Item(ItemNames::fries);

        orders = &world.managers->AddComponent<OrderManager>();

        // The floor stays inactive while its parts are wired together. Start switches it on only
        // when every reference is in place.
        floorRoot = &test::Dormant("Floor");
        queue = &floorRoot->AddComponent<OrdersInList>();
        taker = &floorRoot->AddComponent<CashierTakeOrder>();
        prepare = &floorRoot->AddComponent<CashierPrepareOrder>();
        auto& holder = floorRoot->AddComponent<CashierCentralizationScript>();
        holder.orderInListScript = queue;
        holder.cashierToTakeOrderScript = taker;
        holder.cashierPrepareOrderScript = prepare;
        // The taker and the preparer reach each other through the holder, so it must know both,
        // and both must know it.
        Field<Ref<CashierCentralizationScript>>(*taker, "cashierCentralizationScript") = &holder;
        Field<Ref<CashierCentralizationScript>>(*prepare, "cashierCentralizationScript") = &holder;
        spawner = &floorRoot->AddComponent<CashierInstantiate>();
        // The layout fixes the trip times the tests count on: from the spawn point at y 8 it is 6
        // units to the counter's approach spot at y 2, then 2 more to the counter at y 0.
        spawner->InstantiationPoint = &Spot("CashierSpawn", {2, 8, 0});

        GameObject& pointObject = GameObject::Create("Point", &floorRoot->transform());
        pointObject.transform().localPosition = {4.5f, -6, 0};
        point = &pointObject.AddComponent<OrderPlacingPointData>();
        Field<Ref<Transform>>(*point, "pointToCome") = &Spot("Approach", {4.5f, -8, 0});
        GameObject& counterObject = GameObject::Create("Counter", &floorRoot->transform());
        counterObject.transform().localPosition = {2, 0, 0};
        counter = &counterObject.AddComponent<OrderDeliveryPointData>();
        // The order point and the counter refer to each other, so both links are set.
        Field<Ref<OrderDeliveryPointData>>(*point, "orderDeliveryPoint") = counter;
        Field<Ref<OrderPlacingPointData>>(*counter, "orderPlacingPoint") = point;
        Field<Ref<Transform>>(*counter, "comeToDeliverPoint") = &Spot("CounterApproach", {2, 2, 0});

        BuildCashierTemplate();
    }

    // Live but far away and out of every roster, as a scene-held template would be.
    void BuildCashierTemplate() {
        GameObject& c = GameObject::Create("Cashier", &floorRoot->transform());
        c.transform().localPosition = {40, 40, 40};
        auto& anim = c.AddComponent<TweenAnimation>();
        anim.SetEnabled(false);
        auto& data = c.AddComponent<CashierDataScript>();
        // The template's script and animation are off. Cashiers in the roster are expected to have
        // theirs on, so a test can tell one that was put to work from a mere copy.
        data.SetEnabled(false);
        auto& canvas = c.AddComponent<CashierCanvas>();
        GameObject& bar = GameObject::Create("Bar", &c.transform());
        bar.SetActive(false);
        Image& fill = test::Child<Image>(bar, "Fill");
        fill.SetFillAmount(0);
        Text& price = test::Child<Text>(c, "Price");
        price.gameObject().SetActive(false);
        GameObject& carry = GameObject::Create("Carry", &c.transform());
        auto& coins = test::Child<ParticleSystem>(c, "Coins");
        GameObject& crate = GameObject::Create("Crate", &c.transform());
        auto& collider = crate.AddComponent<BoxCollider>();
        // The box reaches from 0.05 below the crate's origin to 2.05 above it. For a crate at the
        // spawn point (2, 8), a tap at (2, 9) therefore hits its centre.
        collider.center = {0, 1, 0};
        collider.size = {1.3f, 2.1f, 1.3f};
        auto& box = crate.AddComponent<RemoveCashierBox>();
        box.box = &crate;
        box.cashierDataScript = &data;
        box.cashierAnim = &anim;
        box.unlockCashierParticle = &coins;
        // Hidden from the start, and still hidden on cashiers rebuilt from the stored count; only
        // a new hire has a crate to tap.
        crate.SetActive(false);
        data.box = &crate;
        Field<Ref<RemoveCashierBox>>(data, "cashierBox") = &box;
        Field<Ref<ParticleSystem>>(data, "coinPartilce") = &coins;
        Field<Ref<Transform>>(data, "orderCarryPoint") = &carry.transform();
        Field<Ref<CashierCanvas>>(data, "cashierCanvas") = &canvas;
        Field<Ref<GameObject>>(canvas, "loadingCanvas") = &bar;
        Field<Ref<Image>>(canvas, "loadingImage") = &fill;
        Field<Ref<CashierDataScript>>(canvas, "cashierDataScript") = &data;
        Field<Ref<Text>>(canvas, "currentItemPrice") = &price;
        spawner->cashier = &c;
    }

    // A customer standing on the point with a bubble of three slots.
    CustomerDataScript& Customer() {
        // The new customer has no order yet. Tests run a frame after this call, and only then rely
        // on its lines and bubble.
        GameObject& go = GameObject::Create("Customer");
        go.tag = "customer";
        go.transform().localPosition = point->transform().position();
        auto& customer = go.AddComponent<CustomerDataScript>();
        auto& bubble = go.AddComponent<CustomerCanvas>();
        GameObject& food = GameObject::Create("Bubble", &go.transform());
        // A reference to the bubble's own list, so the slots pushed below go straight into the
        // component.
        auto& slots = Field<std::vector<CusCanvasDetails>>(bubble, "cusCanvasDetails");
        for (int i = 0; i < 3; ++i) {
            CusCanvasDetails slot;
            slot.foodImage = &test::Child<Image>(food, "Slot");
            slot.qtyText = &test::Child<Text>(slot.foodImage->gameObject(), "Qty");
            slots.push_back(slot);
        }
        Field<Ref<GameObject>>(bubble, "foodCanvas") = &food;
        Field<Ref<CustomerCanvas>>(customer, "cusCanvas") = &bubble;
        return customer;
    }

    void Start(std::vector<OrderSO*> templates) {
        // The order templates go into the level, and the level into the order manager, before
        // anything starts. The floor wakes after the world, and one frame lets its components
        // start and the roster appear.
        auto& list = Field<std::vector<Ref<OrderSO>>>(*world.level, "ordersList");
        for (OrderSO* o : templates) list.push_back(o);
        Field<Ref<SO_LVL>>(*orders, "levelSo") = world.level;
        world.Start();
        floorRoot->SetActive(true);
        engine.Frame(kStep);
    }

    // The landing steps of a customer on the point.
    void Land(CustomerDataScript& customer) {
        point->SetHasCustomerTrue();
        // The point must hold its customer before it is queued, because the last call can send a
        // free cashier to it at once.
        point->SetCustomerDataScript(&customer);
        OrdersInList::Instance->AddToCustomerOrderTakingList(*point);
        CashierTakeOrder::Instance->CalledWhenCustomerLands();
    }

    // Reads the preparer's roster, which is a separate list from the taker's. Past its end, at()
    // throws instead of reading stray memory.
    CashierDataScript& Cashier(size_t i) {
        return *Field<std::vector<Ref<CashierDataScript>>>(*prepare, "cashierDataScriptList").at(i);
    }
    // Counts the units still waiting. One handed to a cashier has left this list, so 0 can also
    // mean that all the work is under way.
    size_t Units() {
        return Field<std::vector<ExtractedOrder>>(*prepare, "extractedOrderList").size();
    }
    int64_t Coins() { return world.wallet->GetTotalCoins(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    bool Journaled(const std::string& line) { return engine.Module<Journal>().Contains(line); }

    Engine engine;
    // Takes the engine in its constructor, so it must be declared after it.
    test::World world{engine};
    test::StandRig* lemon = nullptr;
    test::StandRig* fries = nullptr;
    Items* lemonItem = nullptr;
    Items* friesItem = nullptr;
    OrderManager* orders = nullptr;
    GameObject* floorRoot = nullptr;
    OrdersInList* queue = nullptr;
    CashierTakeOrder* taker = nullptr;
    CashierPrepareOrder* prepare = nullptr;
    CashierInstantiate* spawner = nullptr;
    OrderPlacingPointData* point = nullptr;
    OrderDeliveryPointData* counter = nullptr;
};

TEST_F(FloorTest, TakeTripWalksAtFourUnitsPerSecondThenFillsAOneSecondBar) {
    Build();
    OrderSO& order = Order({{lemonItem, 1}});
    Start({&order});
    CashierDataScript& cashier = Cashier(0);
    CustomerDataScript& customer = Customer();
    engine.Frame(kStep);
    Land(customer);
    EXPECT_TRUE(cashier.IsOrderProcessing());
    EXPECT_TRUE(taker->IsTakingOrder());
    // Six units to the approach spot: 1.5 s (90 frames).
    Frames(87);
    // 87 frames are 1.45 s, or 5.8 units at 4 units per second, which leaves the cashier at about
    // y 2.2, just short of the approach spot.
    EXPECT_GT(cashier.transform().position().y, 2.1f);
    Frames(4);
    // One frame moves the cashier about 0.07 units, so the tolerance allows for a frame or two
    // around the turn.
    EXPECT_NEAR(cashier.transform().position().y, 2.0f, 0.15f);
    // Two more to the counter spot: 0.5 s, then the bar.
    Frames(31);
    // 122 frames have passed where the two legs need 120, so the cashier stands still and the bar
    // has begun.
    EXPECT_NEAR(cashier.transform().position().y, 0.0f, 1e-4f);
    auto& canvas = *cashier.GetCashierCanvas();
    auto& bar = *Field<Ref<GameObject>>(canvas, "loadingCanvas");
    EXPECT_TRUE(bar.activeSelf());
    // The sound marks the end of the take, so it must not be heard while the bar is still filling.
    EXPECT_FALSE(Journaled("sound order"));
    world.Run(1.0f);
    // Taken: the bubble shows, the bar is hidden and empty, the order became a unit
    // that went straight to the released taker.
    EXPECT_TRUE(Journaled("sound order"));
    EXPECT_FALSE(bar.activeSelf());
    EXPECT_FLOAT_EQ(Field<Ref<Image>>(canvas, "loadingImage")->fillAmount(), 0.0f);
    EXPECT_TRUE(Field<Ref<GameObject>>(*customer.GetCustomerCanvas(), "foodCanvas")->activeSelf());
    EXPECT_FALSE(taker->IsTakingOrder());
    EXPECT_EQ(taker->GetCashierToTakeOrder(), nullptr);
    EXPECT_TRUE(cashier.IsOrderProcessing());
    EXPECT_EQ(Units(), 0u);
    EXPECT_TRUE(lemon->stand->GetMachinePointsList()[0].isOccupied);
}

TEST_F(FloorTest, UnitsArePreparedCarriedAndPaidUntilTheCustomerLeaves) {
    Build();
    OrderSO& order = Order({{lemonItem, 2}});
    Start({&order});
    CashierDataScript& cashier = Cashier(0);
    CustomerDataScript& customer = Customer();
    engine.Frame(kStep);
    int64_t price = lemon->stand->GetSellPrice();
    int64_t before = Coins();
    Land(customer);
    // The legs of 1.5 s and 0.5 s and the bar of 1 s make 3 s; the rest is a small margin.
    world.Run(3.05f);  // the take
    ASSERT_TRUE(Journaled("sound order"));
    EXPECT_EQ(Units(), 1u);  // one point: the second unit waits
    world.Run(1.2f + 1.5f);  // walk and preparation
    auto& priceLabel = *Field<Ref<Text>>(*cashier.GetCashierCanvas(), "currentItemPrice");
    world.Run(0.1f);
    EXPECT_TRUE(priceLabel.gameObject().activeSelf());
    EXPECT_EQ(priceLabel.text, EconomyManager::FormatNumber(price));
    EXPECT_FALSE(lemon->stand->GetMachinePointsList()[0].isOccupied);
    // Carrying the food earns nothing: the coins come only on arrival at the counter.
    EXPECT_EQ(Coins(), before);
    world.Run(1.2f);
    EXPECT_EQ(Coins(), before + price);
    EXPECT_FALSE(priceLabel.gameObject().activeSelf());
    // Each payout takes one off the line, so the order of 2 is down to 1 and the customer must
    // stay.
    EXPECT_EQ(customer.lines().at(0).itemQty, 1);
    EXPECT_TRUE(point->IsHasCustomer());
    // The freed cashier picks up the waiting unit at the payout.
    EXPECT_TRUE(cashier.IsOrderProcessing());
    EXPECT_EQ(Units(), 0u);
    // The second unit repeats the whole round of walk, preparation and delivery, but needs no
    // second take.
    world.Run(1.2f + 1.5f + 0.1f + 1.2f);
    EXPECT_EQ(Coins(), before + 2 * price);
    EXPECT_FALSE(point->IsHasCustomer());
    EXPECT_EQ(point->GetCustomerDataScript(), nullptr);
    EXPECT_FALSE(cashier.IsOrderProcessing());
    // A Ref turns false once its object is destroyed, while the plain reference could no longer be
    // used after that.
    Ref<CustomerDataScript> gone = &customer;
    world.Run(1.2f);  // the step back; the exit path is empty
    EXPECT_FALSE(gone);
}

TEST_F(FloorTest, DoubleIncomePaysTwiceThePriceShownOverTheCashier) {
    Build();
    OrderSO& order = Order({{lemonItem, 1}});
    Start({&order});
    CustomerDataScript& customer = Customer();
    engine.Frame(kStep);
    // The doubling applies to the payout alone. The label goes on showing the single price, which
    // is why the two checks below differ by a factor of two.
    world.wallet->reward2X = true;
    int64_t price = lemon->stand->GetSellPrice();
    int64_t before = Coins();
    Land(customer);
    // The take, then 1.2 s of walking, 1.5 s of preparation and a margin of 0.1 s, which stops the
    // clock while the cashier still carries the food.
    world.Run(3.05f + 2.8f);
    EXPECT_EQ(Field<Ref<Text>>(*Cashier(0).GetCashierCanvas(), "currentItemPrice")->text,
              EconomyManager::FormatNumber(price));
    world.Run(1.2f);
    EXPECT_EQ(Coins(), before + 2 * price);
}

TEST_F(FloorTest, OnlyTheHeadUnitIsHandedOutAndItWaitsForAFreePointOfItsStand) {
    Build(2, true);  // the fries stand has no unlocked point
    // Written before Start, since the roster is built from this count while the floor starts up.
    Prefs::SetInt("numberofcashiers", 2);
    OrderSO& order = Order({{friesItem, 1}, {lemonItem, 2}, {friesItem, 0}});
    Start({&order});
    CustomerDataScript& customer = Customer();
    engine.Frame(kStep);
    point->SetCustomerDataScript(&customer);
    // Splits the order directly, without Land. A landing would send one of the two cashiers off to
    // take it, and both must be free for the hand-out.
    prepare->ExtractOrderFromPlacingPoint(*point);
    EXPECT_EQ(Units(), 3u);  // fries, lemonade, lemonade; a zero line gives none
    // The head unit is for fries, which has no point to offer. Both lemonade units wait behind it,
    // although two cashiers and two lemonade points are free.
    prepare->DistributeOrderAmongFreeCashiers();
    EXPECT_FALSE(Cashier(0).IsOrderProcessing());
    EXPECT_FALSE(Cashier(1).IsOrderProcessing());
    EXPECT_EQ(Units(), 3u);
    // Without the blocking head, both cashiers get a lemonade unit, in roster order,
    // each on its own point.
    auto& units = Field<std::vector<ExtractedOrder>>(*prepare, "extractedOrderList");
    prepare->RemoveFirstExtractedItem(units.front());
    // One call hands out as many units as it can: both go here, not one per call.
    prepare->DistributeOrderAmongFreeCashiers();
    EXPECT_TRUE(Cashier(0).IsOrderProcessing());
    EXPECT_TRUE(Cashier(1).IsOrderProcessing());
    EXPECT_EQ(Units(), 0u);
    EXPECT_TRUE(lemon->stand->GetMachinePointsList()[0].isOccupied);
    EXPECT_TRUE(lemon->stand->GetMachinePointsList()[1].isOccupied);
}

TEST_F(FloorTest, TheTakerGoesStraightOnAndTheNextOrderIsSplitBeforeItsTake) {
    Build();
    OrderSO& order = Order({{lemonItem, 1}});
    Start({&order});
    // A second order point, served by the same single cashier.
    GameObject& secondObject = GameObject::Create("Point2", &floorRoot->transform());
    secondObject.transform().localPosition = {-4.5f, -6, 0};
    auto& second = secondObject.AddComponent<OrderPlacingPointData>();
    // Only this direction is linked. The counter itself still names the first point.
    Field<Ref<OrderDeliveryPointData>>(second, "orderDeliveryPoint") = counter;
    CustomerDataScript& first = Customer();
    CustomerDataScript& next = Customer();
    engine.Frame(kStep);
    Land(first);
    // Not done through Land, so that the queueing and the second call can be checked one by one
    // while the first take is running.
    second.SetCustomerDataScript(&next);
    queue->AddToCustomerOrderTakingList(second);
    taker->CalledWhenCustomerLands();  // a take is under way: it only queues
    EXPECT_FALSE(queue->IsCustomerOrderTakingListEmpty());
    world.Run(3.05f);
    // An order leaves the queue when its take begins. The list is therefore empty although the
    // second customer's take has only just started.
    EXPECT_TRUE(queue->IsCustomerOrderTakingListEmpty());
    EXPECT_TRUE(taker->IsTakingOrder());
    EXPECT_EQ(taker->GetCashierToTakeOrder(), &Cashier(0));
    // Both orders are units now; the taker is busy, so none was handed out.
    EXPECT_EQ(Units(), 2u);
}

TEST_F(FloorTest, RosterIsRebuiltFromTheStoredCount) {
    Build();
    Prefs::SetInt("numberofcashiers", 3);
    Start({});
    auto& rosterTake = taker->GetCashiersList();
    ASSERT_EQ(rosterTake.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // Both rosters must hold the same cashiers in the same order, not separate copies.
        EXPECT_EQ(rosterTake[i].get(), &Cashier(i));
        EXPECT_TRUE(Cashier(i).enabled());
        EXPECT_FALSE(Cashier(i).box->activeSelf());
        EXPECT_EQ(Cashier(i).transform().position(), Vector3(2, 8, 0));
    }
    // Rebuilding must leave the stored count alone. If each rebuilt cashier were counted as a
    // hire, the number would grow with every start.
    EXPECT_EQ(Prefs::GetInt("numberofcashiers"), 3);
    EXPECT_TRUE(world.logs.Has(LogLevel::Info, "2"));
}

TEST_F(FloorTest, ZeroStoredCashiersBuildsNone) {
    Build();
    Prefs::SetInt("numberofcashiers", 0);
    Start({});
    EXPECT_TRUE(taker->GetCashiersList().empty());
    // The fallback of -1 tells a stored 0 from a missing entry. A stored 0 is kept as it is,
    // whereas with nothing stored the floor starts with one cashier.
    EXPECT_EQ(Prefs::GetInt("numberofcashiers", -1), 0);
}

TEST_F(FloorTest, HiredCashierJoinsTheRostersWhenItsCrateIsTapped) {
    Build();
    Start({});
    spawner->GiveCashierFromPowerUp();
    engine.Frame(kStep);
    // The hire stands in its crate but belongs to no roster yet, and the stored count does not
    // include it until the crate is tapped.
    ASSERT_EQ(taker->GetCashiersList().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("numberofcashiers"), 1);
    world.Tap({-2, -8, 0});  // elsewhere: nothing
    EXPECT_EQ(taker->GetCashiersList().size(), 1u);
    world.Tap({2, 9, 0});
    ASSERT_EQ(taker->GetCashiersList().size(), 2u);
    CashierDataScript& hired = *taker->GetCashiersList()[1];
    // The preparer's roster has to gain the very same cashier as the taker's, or it could take
    // orders without being given units.
    EXPECT_EQ(&Cashier(1), &hired);
    EXPECT_TRUE(hired.enabled());
    EXPECT_FALSE(hired.box->activeSelf());
    EXPECT_EQ(Prefs::GetInt("numberofcashiers"), 2);
    EXPECT_TRUE(Journaled("sound crate"));
    EXPECT_TRUE(Journaled("haptic heavy"));
    world.Tap({2, 9, 0});  // the crate is gone
    // A second tap at the same place must neither add the cashier again nor raise the count.
    EXPECT_EQ(taker->GetCashiersList().size(), 2u);
}

TEST_F(FloorTest, CountDownRedrawsTheBubbleAndCompletesAtZero) {
    Build(1, true);
    OrderSO& order = Order({{lemonItem, 2}, {friesItem, 1}});
    Start({&order});
    CustomerDataScript& customer = Customer();
    engine.Frame(kStep);
    auto& slots =
        Field<std::vector<CusCanvasDetails>>(*customer.GetCustomerCanvas(), "cusCanvasDetails");
    // Slots follow the order's lines by position. The third has no line, so its text is empty and
    // not "0".
    EXPECT_EQ(slots[0].qtyText->text, "2");
    EXPECT_EQ(slots[1].qtyText->text, "1");
    EXPECT_EQ(slots[2].qtyText->text, "");
    customer.RemoveOrderFromCustomerList("fries");
    customer.RemoveOrderFromCustomerList("burger");  // no such line
    // A finished line stays in place and shows 0; a name that matches no line changes nothing.
    EXPECT_EQ(slots[1].qtyText->text, "0");
    EXPECT_FALSE(customer.IsOrderComplete());
    customer.RemoveOrderFromCustomerList("lemonade");
    customer.RemoveOrderFromCustomerList("lemonade");
    EXPECT_TRUE(customer.IsOrderComplete());
    customer.RemoveOrderFromCustomerList("lemonade");
    // The count does not stop at zero: a third removal from the line of 2 gives -1. Only lines at
    // exactly zero count as done, so the order is no longer complete.
    EXPECT_EQ(slots[0].qtyText->text, "-1");
    EXPECT_FALSE(customer.IsOrderComplete());
}

// Customers move leg by leg with fixed durations, however long the legs are: 1.0 s
// per waypoint and for the approach, 1.5 s for the landing; on the way out 1.0 s
// back to the approach spot and 1.5 s per exit spot, then the customer is gone.
TEST_F(FloorTest, CustomerLegsHaveFixedDurationsInAndOut) {
    Build();
    OrderSO& order = Order({{lemonItem, 1}});
    Start({&order});
    auto& walk = floorRoot->AddComponent<CustomerFollowWaypoints>();
    Transform& w1 = Spot("W1", {10, -20, 0});
    Transform& w2 = Spot("W2", {10.5f, -20, 0});
    Field<std::vector<Ref<Transform>>>(walk, "cusWayPointList") = {&w1, &w2};
    Transform& e1 = Spot("E1", {30, -8, 0});
    Transform& e2 = Spot("E2", {31, -8, 0});
    Field<std::vector<Ref<Transform>>>(*point, "exitPoints") = {&e1, &e2};
    CustomerDataScript& customer = Customer();
    // The first leg is 30 units long and the second half a unit, yet both must take 60 frames.
    customer.transform().localPosition = {-20, -20, 0};
    point->SetHasCustomerTrue();
    CustomerFollowWaypoints::Instance->CustomerFollowWayPoint(customer, *point);
    auto at = [&](Vector3 where) {
        return Vector3::Distance(customer.transform().position(), where) < 1e-3f;
    };
    Frames(59);
    // Checked a frame before and a frame after the expected end, which pins the leg to exactly 60
    // frames.
    EXPECT_FALSE(at(w1.position()));
    Frames(1);
    EXPECT_TRUE(at(w1.position()));
    Frames(60);  // a half-unit leg lasts as long
    EXPECT_TRUE(at(w2.position()));
    Frames(60);
    EXPECT_TRUE(at(point->GetPointToCome()->position()));
    Frames(89);
    // One frame short of the landing's 90, neither the queue nor the taker may know of the
    // customer yet.
    EXPECT_TRUE(queue->IsCustomerOrderTakingListEmpty());
    EXPECT_FALSE(taker->IsTakingOrder());
    Frames(1);
    // Landed: queued and at once dispatched to the free cashier.
    EXPECT_TRUE(at(point->transform().position()));
    EXPECT_TRUE(taker->IsTakingOrder());
    EXPECT_EQ(Field<Ref<OrderPlacingPointData>>(customer, "orderPlacingPoint").get(), point);

    point->SetCustomerDataScript(&customer);
    point->SetHasCustomerFalse();
    point->MakeCustomerExit();
    // The point lets go of its customer as soon as the exit begins, so it is free while the
    // customer is still walking away.
    EXPECT_EQ(point->GetCustomerDataScript(), nullptr);
    Frames(60);
    EXPECT_TRUE(at(point->GetPointToCome()->position()));
    Frames(90);
    EXPECT_TRUE(at(e1.position()));
    // Watches the customer without keeping it alive, to catch the moment it is destroyed.
    Ref<CustomerDataScript> leaving = &customer;
    Frames(89);
    EXPECT_TRUE(leaving);
    // One frame more than the leg needs, as the customer may be removed only after it has arrived.
    Frames(2);
    EXPECT_FALSE(leaving);
}

}  // namespace

}  // namespace sk
