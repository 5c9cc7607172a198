// The four level scenes as a player meets them: each holds its own level's stands, in
// order, with their item's picture and prices; a purchase entry for every stand that
// starts locked; texts that name only the level's stands and show only its prices; a
// tutorial whose every task can be done there; the next-level menu of that level; and
// a look of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "boosts/AbstractParent.h"
#include "boosts/IncreaseProfit.h"
#include "boosts/ReducePreapreTime.h"
#include "floor/CustomerInstantiate.h"
#include "menus/UIManager.h"
#include "platform/core/Culture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/render/Visual.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchor.h"
#include "stands/AchievementMachine.h"
#include "stands/EconomyLemonade.h"
#include "stands/MainMachine.h"
#include "stands/UnlockMachines.h"
#include "state/EconomyManager.h"
#include "state/GameManager.h"
#include "state/Items.h"
#include "state/MoneyFormat.h"
#include "state/OrderManager.h"
#include "state/SO_LVL.h"
#include "support/GameTestSupport.h"
#include "tutorial/FTUE.h"
#include "tutorial/FtueItemBase.h"
#include "tutorial/MachineUpgrade.h"
#include "tutorial/ShowNextLevel.h"
#include "tutorial/ShowObjects.h"
#include "tutorial/ShowUpgrades.h"

namespace sk {

namespace {

using test::Field;

// One row of the parameter table. `scene` is what the engine loads, `level` is the asset that the
// scene's stands and menus must point at, and `loader` is compared with the method name stored on
// the go button.
struct LevelCase {
    const char* scene;
    const char* level;
    const char* loader;  // the go button's level loader; empty in the last level
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of LevelCase. A failing case then prints its scene name instead of the raw bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.scene;
}

// The order counts: the suite names its cases from the row index, and the last test compares each
// level's look with the rows before it. Loader names are matched letter for letter, so the capital
// in "loadLevel2" matters.
const LevelCase kLevels[] = {
    {"TenvorGameScene", "levels/level1", "loadLevel2"},
    {"TenvorGameScene 2", "levels/level2", "loadlevel3"},
    {"TenvorGameScene 3", "levels/level3", "loadlevel4"},
    {"TenvorGameScene 4", "levels/level4", ""},
};

// How a text may name each item, lower case.
const std::map<ItemNames, std::vector<std::string>> kItemWords = {
    {ItemNames::lemonade, {"lemonade"}},
    {ItemNames::cupcake, {"cupcake"}},
    {ItemNames::fries, {"fries"}},
    {ItemNames::donut, {"donut"}},
    {ItemNames::icecream, {"ice cream", "icecream"}},
    {ItemNames::burger, {"burger"}},
    {ItemNames::shawarma, {"shawarma"}},
    {ItemNames::wine, {"wine"}},
    {ItemNames::hotdog, {"hot dog", "hotdog"}},
    {ItemNames::sandwhich, {"sandwich", "sandwhich"}},
};

// Looks for each spelling twice, in the lowered text and in a copy without spaces. "Ice Cream
// Stand" matches as "ice cream", while "Hot  Dog" with two spaces matches only as "hotdog" in the
// joined copy. These are substring matches, so "Donuts" names the donut too. A text that names
// nothing gives an empty set.
std::set<ItemNames> ItemsNamedIn(const std::string& text) {
    std::string low;
    // std::tolower is undefined for negative values other than EOF, and a non-ASCII byte can be
    // negative in a plain char, hence the cast.
    for (char c : text) low += char(std::tolower(static_cast<unsigned char>(c)));
    std::string joined = low;
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    std::set<ItemNames> named;
    for (const auto& [item, words] : kItemWords)
        for (const std::string& w : words)
            if (low.find(w) != std::string::npos || joined.find(w) != std::string::npos)
                named.insert(item);
    return named;
}

// The items of the level's order templates, in order of first appearance.
std::vector<ItemNames> LevelItems(const SO_LVL& level) {
    // A vector searched linearly keeps the order of first appearance, which the stand test
    // compares against; a std::set would sort by enum value. Orders of lemonade, fries, lemonade
    // give lemonade, fries.
    std::vector<ItemNames> items;
    for (const Ref<OrderSO>& order : level.GetOrdersList())
        for (const ItemData& line : order->GetItemsDataList()) {
            ItemNames item = line.item->GetNameOfItem();
            if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
        }
    return items;
}

// Collects every T on every object the scene lists, several per object if there are several. The
// pointers are borrowed from the scene and must not outlive it.
template <class T>
std::vector<T*> All(Scene& scene) {
    std::vector<T*> found;
    for (GameObject* go : scene.allObjects())
        for (T* c : go->GetComponents<T>()) found.push_back(c);
    return found;
}

// Climbs from `go` to the top of its tree. The climb starts at `go` itself, so an object is within
// itself; a caller that wants only descendants has to exclude the root, as the coin search in the
// next-level test does.
bool Within(const GameObject& go, const GameObject& root) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// The level scene started fresh and run past the milestone cards' set-up, with the
// power-up menu shown once so that its cards write their prices.
class LevelSceneTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // The culture and screen size are set before the load, so that everything the scene writes or
    // lays out already uses them; the entry check further down relies on 720 by 1280. A failed
    // ASSERT here keeps the test body from running, so the bodies use these pointers without
    // checking them again.
    void SetUp() override {
        engine.SetCulture(Culture::Get("en-US"));
        Screen::SetSize(720, 1280);
        engine.LoadSceneNow(GetParam().scene);
        scene = engine.activeScene();
        ASSERT_NE(scene, nullptr);
        level = &engine.assets().Load<SO_LVL>(GetParam().level);
        // Taken before the first frame, because the frames below may already show the first task.
        // The tutorial test expects this list to be empty.
        for (auto* task : All<FtueItemBase>(*scene))
            if (task->gameObject().activeSelf())
                shownTasksAtLoad.push_back(task->gameObject().name);
        Run(1.5f);
        ui = UIManager::Instance.get();
        registry = GameManager::Instance.get();
        ASSERT_TRUE(ui && registry);
        // On the UIManager, "upgradeMenu" is the power-up menu. A stand has a field of the same
        // name that holds its own menu, which the tutorial test reads.
        Field<Ref<GameObject>>(*ui, "upgradeMenu")->SetActive(true);
        Run(0.1f);
    }

    // Advances in whole steps of kStep, so a time that is no multiple of the step is rounded up to
    // the next frame.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += test::kStep) engine.Frame(test::kStep);
    }

    // Builds a new vector on each call, in the registry's order. Iterators from two calls belong
    // to different vectors, so code that needs both begin and end must keep one copy.
    std::vector<MainMachine*> Stands() const {
        std::vector<MainMachine*> stands;
        for (const Ref<MainMachine>& s : registry->GetMainMachineList()) stands.push_back(s.get());
        return stands;
    }

    // Locked stands count as well, since the registry's list holds them beside the bought ones. An
    // item is missing only if the level has no stand for it.
    bool HasStandOf(ItemNames item) const {
        for (MainMachine* s : Stands())
            if (s->GetItemName() == item) return true;
        return false;
    }

    // Every amount the level's data puts on screen, in each of its text forms.
    std::set<std::string> LevelAmounts() {
        // Reads the live values at the moment of the call, so it has to run after SetUp has let
        // the cards work out their costs. The coins held are included because the HUD counter is
        // checked like any other text.
        std::vector<int64_t> amounts{ui->nextStallPice, EconomyManager::Instance->GetTotalCoins()};
        for (MainMachine* s : Stands())
            for (int64_t a : {int64_t(s->UnlockPrice), s->upgradeCost, s->GetSellPrice(),
                              int64_t(s->startingSellPrice), int64_t(s->startingUpgradePrice)})
                amounts.push_back(a);
        for (AbstractParent* card : All<AbstractParent>(*scene)) amounts.push_back(card->cost);
        for (AchievementMachine* card : All<AchievementMachine>(*scene))
            amounts.push_back(Field<int32_t>(*card, "rewardAmount"));
        // Zero is accepted from the start, so that a counter or label reading "0" passes even when
        // no amount above is zero.
        std::set<std::string> forms{"0"};
        for (int64_t a : amounts) {
            forms.insert(std::to_string(a));
            forms.insert(FormatStandPrice(a));
            forms.insert(FormatCoinCounter(a));
        }
        return forms;
    }

    // Declared first and so destroyed last, after the members below that point into it. GoogleTest
    // builds a new fixture for each test, so each one gets its own engine.
    Engine engine{EngineConfig{SK_ASSETS_DIR_FOR_TESTS, 0}};
    Scene* scene = nullptr;
    // Points at the asset held by the engine. The tests compare addresses, not contents, so a
    // stand that refers to a separate but equal copy of the level fails.
    const SO_LVL* level = nullptr;
    UIManager* ui = nullptr;
    GameManager* registry = nullptr;
    std::vector<std::string> shownTasksAtLoad;
};

// The expected list comes from the level's order templates, not from a table in this test. Stands
// are collected in registry order and the two lists are compared whole at the end, so a missing,
// extra or swapped stand fails.
TEST_P(LevelSceneTest, StandsAreTheLevelsItemsInOrderEachDrawnAndPricedByItsItem) {
    std::vector<ItemNames> items = LevelItems(*level);
    std::vector<ItemNames> standItems;
    std::set<std::string> names;
    for (MainMachine* stand : Stands()) {
        const GameObject& go = stand->gameObject();
        SCOPED_TRACE(go.name);
        standItems.push_back(stand->GetItemName());
        // `second` is false when the name was already in the set. Names must differ because the
        // booth parts below are looked up by a path that begins with the stand's name; with two
        // equal names, one stand could be checked through the other's booth.
        EXPECT_TRUE(names.insert(go.name).second) << "two stands share a name";
        EXPECT_EQ(stand->levleSo.get(), level);
        const Items& item =
            engine.assets().Load<Items>("items/" + std::string(EnumName(stand->GetItemName())));
        EXPECT_EQ(stand->startingSellPrice, item.GetStartingCost());
        EXPECT_FLOAT_EQ(stand->timeToPrepare, item.TimeToPrepare());
        // A stand is drawn as a booth whose counter takes the item's colour and whose
        // sign shows the item's picture.
        GameObject* counter = GameObject::Find(go.name + "/Booth/Counter");
        GameObject* sign = GameObject::Find(go.name + "/Booth/Sign/Picture");
        ASSERT_TRUE(counter && sign);
        ASSERT_NE(counter->GetComponent<Visual>(), nullptr);
        EXPECT_EQ(counter->GetComponent<Visual>()->color, item.GetItemImage()->color)
            << "not in its item's colour";
        ASSERT_NE(sign->GetComponent<Image>(), nullptr);
        // Compares sprite addresses, so the sign must use the item's own sprite and not a
        // lookalike.
        EXPECT_EQ(sign->GetComponent<Image>()->sprite.get(), item.GetItemImage().get());
        const auto& points = stand->GetMachinePointsList();
        EXPECT_GE(points.size(), 2u);
        // A stand may not have more points than the level has machine levels, and the line above
        // requires at least two.
        EXPECT_LE(points.size(), level->machineLevels.size());
        for (const MachinePoints& p : points) {
            ASSERT_TRUE(p.box && p.foodObject);
            EXPECT_EQ(p.box->tag, EnumName(stand->GetItemName()));
            auto* food = p.foodObject->GetComponent<Visual>();
            ASSERT_NE(food, nullptr);
            EXPECT_EQ(food->color, item.GetItemImage()->color);
        }
    }
    EXPECT_EQ(standItems, items);
    // The HUD, the registry, the order manager and the customer spawners must all share the very
    // level object that the stands use. If one pointed at another level, its prices or orders
    // would disagree with the rest.
    EXPECT_EQ(Field<Ref<SO_LVL>>(*ui, "levelSo").get(), level);
    EXPECT_EQ(registry->levelSo.get(), level);
    EXPECT_EQ(Field<Ref<SO_LVL>>(*OrderManager::Instance, "levelSo").get(), level);
    for (CustomerInstantiate* spawner : All<CustomerInstantiate>(*scene))
        EXPECT_EQ(spawner->level_So.get(), level);
}

// Sorts the stands into two cases: a bought one must have no purchase entry, and a locked one must
// have an entry that shows its name, price and picture. The rectangles gathered on the way are
// then checked for layout.
TEST_P(LevelSceneTest, EveryLockedStandHasAPurchaseEntryWithItsNamePictureAndPrice) {
    UnlockMachines* purchase = UnlockMachines::Instance.get();
    ASSERT_NE(purchase, nullptr);
    std::vector<Rect> entries;
    for (MainMachine* stand : Stands()) {
        SCOPED_TRACE(stand->gameObject().name);
        const Items& item =
            engine.assets().Load<Items>("items/" + std::string(EnumName(stand->GetItemName())));
        // Entries are matched to stands by pointer, so an entry that merely shows the right item
        // but would sell another stand does not count.
        auto entry =
            std::find_if(purchase->machineDetalsList.begin(), purchase->machineDetalsList.end(),
                         [&](const MachineDetails& d) { return d.mainMachine.get() == stand; });
        if (stand->machineUnlocked) {
            EXPECT_EQ(entry, purchase->machineDetalsList.end()) << "a bought stand is for sale";
            continue;
        }
        // This has to be fatal, because `entry` is dereferenced just below and end() must not be.
        ASSERT_NE(entry, purchase->machineDetalsList.end()) << "a locked stand nobody can buy";
        EXPECT_FALSE(stand->enabled());
        EXPECT_GT(stand->UnlockPrice, 0);
        GameObject& panel = *entry->UnlockGameObject;
        EXPECT_TRUE(panel.activeInHierarchy());
        bool named = false, priced = false, pictured = false;
        for (GameObject* go : scene->allObjects()) {
            if (!Within(*go, panel)) continue;
            if (auto* text = go->GetComponent<Text>()) {
                // The sets must be equal: a text that names this item together with another one
                // does not count as the entry's name.
                if (ItemsNamedIn(text->text) == std::set<ItemNames>{stand->GetItemName()})
                    named = true;
                // Only text inside the entry's own button is taken as the price, and it must match
                // FormatStandPrice exactly. The same number elsewhere in the panel does not help.
                if (Within(*go, entry->unlockButton->gameObject()))
                    priced = text->text == FormatStandPrice(stand->UnlockPrice);
            }
            if (auto* image = go->GetComponent<Image>())
                pictured |= image->sprite.get() == item.GetItemImage().get();
        }
        EXPECT_TRUE(named) << "the entry does not name its stand";
        EXPECT_TRUE(priced) << "the entry does not show " << FormatStandPrice(stand->UnlockPrice);
        EXPECT_TRUE(pictured) << "the entry does not show the item's picture";
        entries.push_back(panel.GetComponent<RectTransform>()->GetScreenRect());
    }
    // One rectangle was added per locked stand, so equal sizes rule out entries left over for no
    // stand and a second entry for the same stand.
    EXPECT_EQ(entries.size(), purchase->machineDetalsList.size());
    // Each entry whole on the screen, and none over another.
    for (size_t i = 0; i < entries.size(); ++i) {
        const Rect& a = entries[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.xMax() <= 720 && a.yMax() <= 1280);
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const Rect& b = entries[j];
            // Two rectangles are apart if one ends before the other begins on either axis.
            // Touching edges pass: an entry ending at x = 360 and one beginning at 360 are fine,
            // while a start at 359 fails unless they are apart vertically.
            EXPECT_TRUE(a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y)
                << "purchase entries " << i << " and " << j << " overlap";
        }
    }
}

TEST_P(LevelSceneTest, TextsNameOnlyTheLevelsStandsAndShowOnlyItsPrices) {
    std::set<ItemNames> items;
    for (MainMachine* s : Stands()) items.insert(s->GetItemName());
    std::set<std::string> amounts = LevelAmounts();
    // Used with regex_match, so the whole text must be an amount: "950", "1.5k" and "12M" are
    // checked as prices, while "Level 2" and "1.25k" are not. The thousands suffix is a small k
    // only.
    const std::regex amount(R"([0-9]+(\.[0-9])?[kMBTQ]?)");
    std::vector<GameObject*> widgets;
    // The widgets are gathered first, so that the loop over texts can leave out everything inside
    // them.
    for (EconomyLemonade* w : All<EconomyLemonade>(*scene)) {
        EXPECT_TRUE(HasStandOf(ItemNames::lemonade)) << "a lemonade price without lemonade";
        widgets.push_back(&w->gameObject());
    }
    for (Text* text : All<Text>(*scene)) {
        const GameObject& go = text->gameObject();
        // The lemonade widget shows the price of its own counter.
        if (std::any_of(widgets.begin(), widgets.end(),
                        [&](GameObject* w) { return Within(go, *w); }))
            continue;
        SCOPED_TRACE(go.path() + ": \"" + text->text + "\"");
        std::set<ItemNames> named = ItemsNamedIn(text->text);
        // A text that names no item passes; one that names several must have a stand for each of
        // them.
        for (ItemNames i : named) EXPECT_TRUE(items.count(i)) << "names " << EnumName(i);
        if (std::regex_match(text->text, amount)) {
            EXPECT_TRUE(amounts.count(text->text)) << "a price this level does not have";
        }
    }
    // Descriptions are read from the tasks themselves, so they are checked whether or not a Text
    // shows them at this moment.
    for (FtueItemBase* task : All<FtueItemBase>(*scene)) {
        SCOPED_TRACE(task->gameObject().path() + ": \"" + task->Description + "\"");
        for (ItemNames i : ItemsNamedIn(task->Description))
            EXPECT_TRUE(items.count(i)) << "names " << EnumName(i);
    }
}

// The lemonade price widget means something only beside the lemonade stand, and says
// what its number is.
TEST_P(LevelSceneTest, LemonadePriceIsPinnedBesideTheLemonadeStandAndLabelled) {
    // A level without the widget passes with nothing to check. That a widget appears only where
    // there is a lemonade stand is checked in the test above.
    for (EconomyLemonade* widget : All<EconomyLemonade>(*scene)) {
        GameObject& go = widget->gameObject();
        SCOPED_TRACE(go.path());
        auto* pin = go.GetComponent<WorldAnchor>();
        ASSERT_NE(pin, nullptr) << "not pinned to the world";
        ASSERT_TRUE(pin->target);
        // The anchor must target the very object that carries the MainMachine; a child of the
        // stand would give null here.
        auto* stand = pin->target->gameObject().GetComponent<MainMachine>();
        ASSERT_NE(stand, nullptr) << "pinned to no stand";
        EXPECT_EQ(stand->GetItemName(), ItemNames::lemonade);
        bool labelled = false;
        // The text bound to the price is left out, so the number alone cannot pass as its own
        // label.
        for (GameObject* child : scene->allObjects())
            if (auto* text = child->GetComponent<Text>();
                text && Within(*child, go) && text != widget->sellingPrice.get())
                labelled |= !text->text.empty();
        EXPECT_TRUE(labelled);
    }
}

TEST_P(LevelSceneTest, PowerUpAndMilestoneCardsNameTheirOwnStand) {
    // An ASSERT inside the lambda returns only from the lambda, so one card without a stand fails
    // and the remaining cards are still checked.
    auto check = [&](AbstractParent& card, MainMachine* stand) {
        SCOPED_TRACE(card.gameObject().path());
        ASSERT_NE(stand, nullptr);
        EXPECT_TRUE(HasStandOf(stand->GetItemName()));
        bool labelled = false;
        for (GameObject* go : scene->allObjects())
            if (auto* text = go->GetComponent<Text>();
                text && Within(*go, card.gameObject()) && text != card.priceText.get())
                labelled |= ItemsNamedIn(text->text) == std::set<ItemNames>{stand->GetItemName()};
        EXPECT_TRUE(labelled) << "the label does not name " << EnumName(stand->GetItemName());
    };
    for (IncreaseProfit* card : All<IncreaseProfit>(*scene)) check(*card, card->mainMachine.get());
    for (ReducePreapreTime* card : All<ReducePreapreTime>(*scene))
        check(*card, card->mainMachine.get());

    for (AchievementMachine* card : All<AchievementMachine>(*scene)) {
        SCOPED_TRACE(card->gameObject().path());
        // Milestone cards refer to their stand by its position in the registry's list, not by a
        // pointer. Reordering the stands therefore moves each card to another stand, and this test
        // reports it through the description.
        int32_t index = Field<int32_t>(*card, "machineIndex");
        ASSERT_GE(index, 0);
        ASSERT_LT(size_t(index), Stands().size());
        MainMachine* stand = Stands()[size_t(index)];
        const auto& steps = Field<std::vector<int32_t>>(*card, "steps");
        int32_t step = Field<int32_t>(*card, "stepIndex");
        // Guards the subscript below. A negative index also fails here, because the cast turns it
        // into a huge number.
        ASSERT_LT(size_t(step), steps.size());
        // The sentence is built from the object's name and the current step, and must match
        // exactly: a stand called FriesStand with a step of 25 reads "Upgrade FriesStand To Level
        // 25".
        EXPECT_EQ(Field<Ref<Text>>(*card, "descriptiontext")->text,
                  "Upgrade " + stand->gameObject().name + " To Level " +
                      std::to_string(steps[size_t(step)]));
    }
}

// Each task type is tied to the control it depends on, and that control must belong to this level.
// A new task type ends in the last branch and fails until it gets a branch of its own.
TEST_P(LevelSceneTest, EveryTutorialTaskCanBeDoneInThisLevel) {
    EXPECT_TRUE(shownTasksAtLoad.empty()) << "a task is shown before it is current";
    std::vector<FTUE*> controllers = All<FTUE>(*scene);
    // Fatal because the next line takes the first controller, and exactly one so that no second
    // task list goes unchecked.
    ASSERT_EQ(controllers.size(), 1u);
    const auto& tasks = controllers[0]->Tasks;
    ASSERT_FALSE(tasks.empty());
    for (const Ref<FtueItemBase>& task : tasks) {
        ASSERT_TRUE(task);
        SCOPED_TRACE(task->gameObject().name);
        if (dynamic_cast<ShowObjects*>(task.get())) {
            // Only the lemonade stand's crate completes it.
            EXPECT_TRUE(HasStandOf(ItemNames::lemonade));
        } else if (auto* upgrade = dynamic_cast<MachineUpgrade*>(task.get())) {
            // Kept in a local because the search result is used after the search and must point
            // into a vector that is still alive.
            auto stands = Stands();
            auto stand = std::find_if(stands.begin(), stands.end(), [&](MainMachine* s) {
                return Field<Ref<GameObject>>(*s, "upgradeMenu").get() ==
                       upgrade->machineCanvas.get();
            });
            ASSERT_NE(stand, stands.end()) << "the menu of no stand of this level";
            // The scene was started fresh, so this is the state a new player has. A task on a
            // locked stand would wait for a purchase first.
            EXPECT_TRUE((*stand)->machineUnlocked) << "the stand is not bought at the start";
            // The task must hold the stand's own two buttons. Buttons of another stand's menu
            // would look the same but are different objects.
            EXPECT_EQ(upgrade->closeButton.get(), Field<Ref<Button>>(**stand, "closeButton").get());
            EXPECT_EQ(upgrade->UpgradeButton.get(), (*stand)->GetUpgradeButton().get());
        } else if (auto* boosts = dynamic_cast<ShowUpgrades*>(task.get())) {
            EXPECT_EQ(boosts->upgradeButton.get(),
                      Field<Ref<Button>>(*ui, "powerUpsOpenButton").get());
            EXPECT_EQ(boosts->closeButton.get(),
                      Field<Ref<Button>>(*ui, "powerUpsCloseButton").get());
        } else if (auto* next = dynamic_cast<ShowNextLevel*>(task.get())) {
            EXPECT_EQ(next->nextLevelButton.get(), Field<Ref<Button>>(*ui, "nextLevelOpen").get());
        } else {
            ADD_FAILURE() << "a task that nothing in the level completes";
        }
    }
}

TEST_P(LevelSceneTest, NextLevelMenuHoldsThisLevelsPriceHintAndWayOn) {
    Button& go = *Field<Ref<Button>>(*ui, "upgradeToNextLevel");
    const auto& calls = go.onClick.persistentCalls;
    std::string loader = GetParam().loader;
    // An empty loader marks the last level, where the button must have no stored call and be
    // hidden, and the arrow reference must be null. The other levels need exactly one call, which
    // is why the size is asserted before calls[0] is read.
    if (loader.empty()) {
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(go.gameObject().activeSelf()) << "a go button that leads nowhere";
        EXPECT_FALSE(ui->nextLevelArrow) << "an arrow pointing at no next level";
    } else {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, loader);
        EXPECT_TRUE(go.gameObject().activeSelf());
        EXPECT_GT(ui->nextStallPice, 0);
        // This price is written in plain digits, without the short forms used elsewhere: 15000 has
        // to read "15000".
        EXPECT_EQ(Field<Ref<Text>>(*ui, "buttonText")->text, std::to_string(ui->nextStallPice));
        // The price reads as coins: a coin on the button, beside the price.
        const Sprite* coin = &engine.assets().Load<Sprite>("sprites/ui/coin");
        Rect price = Field<Ref<Text>>(*ui, "buttonText")->rectTransform()->GetScreenRect();
        bool coined = false;
        for (GameObject* child : scene->allObjects())
            if (auto* image = child->GetComponent<Image>(); image && child != &go.gameObject() &&
                                                            Within(*child, go.gameObject()) &&
                                                            image->sprite.get() == coin) {
                Rect r = image->rectTransform()->GetScreenRect();
                // The coin's centre must lie on the button and its right edge may reach at most
                // the middle of the price's box. With a price box from x = 300 to 400, a coin
                // ending at 350 passes and one ending at 351 does not.
                coined = go.GetComponent<RectTransform>()->GetScreenRect().Contains(r.center()) &&
                         r.xMax() <= price.center().x;
            }
        EXPECT_TRUE(coined) << "no coin beside the next level's price";
    }
    // Checked in the last level as well. The two spaces before the number are part of the expected
    // text.
    EXPECT_EQ(Field<Ref<Text>>(*ui, "upgradeAllMachines")->text,
              "upgrade all machine to level  " + std::to_string(level->machineMaxLevel));
}

INSTANTIATE_TEST_SUITE_P(FourLevels, LevelSceneTest, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and the scene names contain spaces, so the row number is
                             // used: index 0 becomes "Level1".
                             return "Level" + std::to_string(info.index + 1);
                         });

// Moving on shows a new place: no two levels share the floor, counter, road or cars.
TEST(LevelScenesTogether, EachLevelLooksLikeANewPlace) {
    // Builds the scenes with the loader alone and runs no frame, so the colours compared are those
    // stored in the scene files. The objects of one level are freed at the end of its turn in the
    // loop.
    Engine engine{EngineConfig{SK_ASSETS_DIR_FOR_TESTS, 0}};
    SceneLoader loader(engine.assets());
    // Lives across all levels and gathers the looks seen so far for each part, whereas `look`
    // below starts empty for each level.
    std::map<std::string, std::set<std::string>> seen;
    // Alpha is left out, so two levels that differ only in transparency count as alike.
    // std::to_string writes six decimals, and smaller differences vanish.
    auto colour = [](const Color& c) {
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    };
    for (const LevelCase& level : kLevels) {
        SCOPED_TRACE(level.scene);
        std::vector<std::unique_ptr<GameObject>> roots = loader.LoadSceneFile(level.scene);
        std::map<std::string, std::string> look;
        for (const auto& root : roots) {
            // Walks the tree with an explicit stack. The order of the walk matters for the cars,
            // whose colours are joined into one string as they are met.
            std::vector<GameObject*> stack{root.get()};
            while (!stack.empty()) {
                GameObject* go = stack.back();
                stack.pop_back();
                for (const auto& c : go->transform().children()) stack.push_back(&c->gameObject());
                auto* v = go->GetComponent<Visual>();
                if (!v) continue;
                std::string p = go->path();
                if (p == "Floor" || p == "Counter" || p == "Ambience/Road")
                    look[p] = colour(v->color);
                // rfind with position 0 tests for a prefix. All the cars form one entry, so two
                // levels may share single car colours as long as the whole sequence differs.
                if (p.rfind("Ambience/CarsBg/", 0) == 0) look["cars"] += colour(v->color) + ";";
            }
        }
        for (const char* part : {"Floor", "Counter", "Ambience/Road", "cars"}) {
            // Asserted first because look[part] would otherwise insert an empty string for a part
            // that was not found, and the comparison would run on that.
            ASSERT_TRUE(look.count(part)) << part;
            EXPECT_TRUE(seen[part].insert(look[part]).second) << part << " as in an earlier level";
        }
    }
}

}  // namespace

}  // namespace sk
