// The authored level data as the game relies on it: every level asset, the ten items,
// the first level scene's stands against its level asset, and numbers out of their
// sane ranges refused at load.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Sprite.h"
#include "stands/MainMachine.h"
#include "state/GameManager.h"
#include "state/Items.h"
#include "state/SO_LVL.h"

namespace sk {

namespace {

// Checks the shipped level data against the rules the game depends on, and the loader against bad
// numbers. The first tests load the real assets through the engine's database: levels on their
// own, then the items, then the first scene's stands matched against its level. The last test
// writes a tiny item, order and level into a temporary directory and loads the level, so the fault
// is met by following references. A level added to the game must be added to this list to be
// checked.
const std::vector<std::string> kLevels = {"levels/level1", "levels/level2", "levels/level3",
                                          "levels/level4"};

// A stand has at most three service points, each needing a table level.
constexpr size_t kMaxServicePoints = 3;

class LevelDataTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{SK_ASSETS_DIR_FOR_TESTS, 0}};
    // Refers into the engine, which must therefore be declared first.
    AssetDatabase& db = engine.assets();
};

// Merges the items of a level's orders into one set, so an item wanted by several orders appears
// once. Each line must have its item set, as it is dereferenced here.
std::set<ItemNames> ItemsNamedBy(const SO_LVL& level) {
    std::set<ItemNames> items;
    for (const Ref<OrderSO>& order : level.GetOrdersList())
        for (const ItemData& line : order->GetItemsDataList())
            items.insert(line.item->GetNameOfItem());
    return items;
}

}  // namespace

TEST_F(LevelDataTest, EveryLevelHoldsServableTemplatesAndGaplessRanges) {
    for (const std::string& path : kLevels) {
        SCOPED_TRACE(path);
        const SO_LVL& level = db.Load<SO_LVL>(path);
        ASSERT_FALSE(level.GetOrdersList().empty());
        for (const Ref<OrderSO>& order : level.GetOrdersList()) {
            SCOPED_TRACE(order->assetPath());
            const auto& lines = order->GetItemsDataList();
            ASSERT_FALSE(lines.empty());
            std::set<ItemNames> seen;
            for (const ItemData& line : lines) {
                ASSERT_TRUE(line.item);
                EXPECT_GE(line.qty, 1);
                // insert reports false for an item already in the set, so an order listing fries
                // on two lines fails; a larger amount belongs in qty.
                EXPECT_TRUE(seen.insert(line.item->GetNameOfItem()).second) << "item named twice";
            }
        }
        EXPECT_GE(level.GetMaxCustomer(), 1);
        EXPECT_GE(level.machineLevels.size(), kMaxServicePoints);
        // The first table stands from the start; the others come later, in order.
        EXPECT_LE(level.machineLevels.at(0), 1);
        // Strictly rising and below the top: {0, 10, 25} with a top of 50 passes, while {0, 10,
        // 10} fails.
        for (size_t i = 1; i < level.machineLevels.size(); ++i) {
            EXPECT_GT(level.machineLevels[i], level.machineLevels[i - 1]);
            EXPECT_LT(level.machineLevels[i], level.machineMaxLevel);
        }
        // The progress ranges cover every level from 1 to the top without a gap.
        ASSERT_FALSE(level.sliderStats.empty());
        EXPECT_EQ(level.sliderStats.front().startingLevel, 1);
        EXPECT_EQ(level.sliderStats.back().endingLevel, level.machineMaxLevel);
        // Neighbouring ranges share their boundary level: 1-10, 10-25, 25-50 passes, whereas
        // starting the second range at 11 fails. Together with the fixed first start and last end,
        // this leaves no level uncovered.
        for (size_t i = 0; i < level.sliderStats.size(); ++i) {
            EXPECT_GT(level.sliderStats[i].endingLevel, level.sliderStats[i].startingLevel);
            if (i > 0) {
                EXPECT_EQ(level.sliderStats[i].startingLevel, level.sliderStats[i - 1].endingLevel);
            }
        }
    }
}

TEST_F(LevelDataTest, TheTenItemsEachHaveTheirOwnPicture) {
    std::set<std::string> looks;
    // Walks the enum by index, which needs its values to run from 0 in the order of the name
    // table. The name also forms the asset path, so an item's file must be called exactly what its
    // enum value is.
    for (size_t i = 0; i < EnumNames<ItemNames>::names.size(); ++i) {
        auto item = static_cast<ItemNames>(i);
        std::string name(EnumName(item));
        SCOPED_TRACE(name);
        const Items& asset = db.Load<Items>("items/" + name);
        EXPECT_EQ(asset.GetNameOfItem(), item);
        ASSERT_TRUE(asset.GetItemImage());
        const Sprite& picture = *asset.GetItemImage();
        EXPECT_FALSE(picture.glyph.empty());
        Color c = picture.color;
        // Alpha is left out of the key, so two items that differ in transparency alone count as
        // sharing a colour.
        looks.insert(std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
        // Stricter than the loader, which accepts 0 for both the preparation time and the starting
        // cost.
        EXPECT_GT(asset.TimeToPrepare(), 0);
        EXPECT_GT(asset.GetStartingCost(), 0);
    }
    EXPECT_EQ(looks.size(), EnumNames<ItemNames>::names.size()) << "two items share a colour";
}

TEST_F(LevelDataTest, FirstLevelSceneServesEveryItemOfItsTemplates) {
    SceneLoader loader(db);
    // These pointers own the scene's objects, so they must outlive the registry and stands read
    // from them below.
    std::vector<std::unique_ptr<GameObject>> roots = loader.LoadSceneFile("TenvorGameScene");
    // Only root objects are searched, so the manager has to sit on a root and not on a child.
    GameManager* registry = nullptr;
    for (const auto& root : roots)
        if (auto* g = root->GetComponent<GameManager>()) registry = g;
    ASSERT_NE(registry, nullptr);
    const SO_LVL& level = db.Load<SO_LVL>("levels/level1");
    // Compares addresses, not contents: the database hands out one shared instance per asset, so
    // the scene must refer to this very level.
    EXPECT_EQ(registry->levelSo.get(), &level);

    std::set<ItemNames> kinds;
    for (const Ref<MainMachine>& stand : registry->GetMainMachineList()) {
        SCOPED_TRACE(stand->gameObject().name);
        kinds.insert(stand->GetItemName());
        EXPECT_EQ(stand->levleSo.get(), &level);
        const auto& points = stand->GetMachinePointsList();
        EXPECT_GE(points.size(), 2u);
        // A stand may not have more service points than the level has table levels, or a point
        // would have no level to appear at.
        EXPECT_LE(points.size(), level.machineLevels.size());
        for (const MachinePoints& p : points) {
            ASSERT_TRUE(p.box);
            // The tag is plain text and has to spell the item's enum name exactly.
            EXPECT_EQ(p.box->tag, EnumName(stand->GetItemName()));
            EXPECT_TRUE(p.table && p.point && p.foodObject && p.machineAnim);
            EXPECT_EQ(p.mainMachine.get(), stand.get());
        }
    }
    // A set, so two stands serving the same item count as one kind.
    EXPECT_GE(kinds.size(), 3u);
    for (ItemNames item : ItemsNamedBy(level))
        EXPECT_TRUE(kinds.count(item)) << EnumName(item) << " has no stand";
}

// One bad asset tree and the error it must produce. The pointer is a JSON pointer with indices
// from 0, and referredFrom lists the references from the nearest file outwards to the level.
struct OutOfRange {
    const char* what;
    std::string item;   // items/item.json
    std::string order;  // orders/order.json, lines of items/item
    const char* file;   // the file the error names
    const char* pointer;
    const char* expected;
    std::vector<std::string> referredFrom;
};

TEST(LevelDataRanges, NumbersOutOfTheirRangeNameTheFileAndTheField) {
    const char* goodItem =
        R"({"type": "Items", "itemStartingCost": 5, "timeToPrepare": 2, "nameOfItem": "fries"})";
    // The first line is valid and the second takes the quantity under test, so the error has to
    // point at index 1 and not simply at the first line.
    const auto order = [](const char* qty) {
        return std::string(R"({"type": "OrderSO", "itemsData": [{"item": "items/item", "qty": 1},
                                   {"item": "items/item", "qty": )") +
               qty + "}]}";
    };
    const std::string oneLine = order("1");
    const OutOfRange cases[] = {
        {"a quantity that would allocate gigabytes",
         goodItem,
         order("2147483647"),
         "orders/order.json",
         "/itemsData/1/qty",
         "an integer from 1 to 100",
         {"levels/level.json at /ordersList/0"}},
        {"a negative quantity",
         goodItem,
         order("-2147483648"),
         "orders/order.json",
         "/itemsData/1/qty",
         "an integer from 1 to 100",
         {"levels/level.json at /ordersList/0"}},
        {"a negative price",
         R"({"type": "Items", "itemStartingCost": -5, "nameOfItem": "fries"})",
         oneLine,
         "items/item.json",
         "/itemStartingCost",
         "an integer from 0 to 1000000000",
         {"orders/order.json at /itemsData/0/item", "levels/level.json at /ordersList/0"}},
        {"a preparation time of years",
         R"({"type": "Items", "timeToPrepare": 1e9})",
         oneLine,
         "items/item.json",
         "/timeToPrepare",
         "a number from 0 to 3600",
         {"orders/order.json at /itemsData/0/item", "levels/level.json at /ordersList/0"}},
    };
    for (const OutOfRange& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sk-ranges-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the root
        // path may be taken from the string only afterwards.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        const std::filesystem::path root = pattern;
        // Parent directories come first because ofstream does not create them. The stream is a
        // temporary, so the file is flushed and closed before the load begins.
        const auto write = [&](const std::string& name, const std::string& text) {
            std::filesystem::create_directories((root / name).parent_path());
            std::ofstream(root / name) << text;
        };
        write("items/item.json", c.item);
        write("orders/order.json", c.order);
        write("levels/level.json",
              R"({"type": "SO_LVL", "ordersList": ["orders/order"], "maxCustomers": 4,
                  "machineMaxLevel": 50, "machineLevels": [0, 10, 25]})");
        try {
            // A fresh database for each case, so nothing cached from an earlier one can answer the
            // load.
            AssetDatabase(root).Load<SO_LVL>("levels/level");
            // Reached only when the load did not throw; without it, an accepted bad number would
            // pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, c.file);
            EXPECT_EQ(e.pointer, c.pointer);
            EXPECT_EQ(e.expected, c.expected);
            EXPECT_EQ(e.referredFrom, c.referredFrom);
        }
        // EXPECT failures do not leave the loop body, so the directory is also removed after a
        // mismatch.
        std::filesystem::remove_all(root);
    }
}

}  // namespace sk
