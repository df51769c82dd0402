/*
 * Checks the rows and the table of knapsack items: which items stack, which files the kinds are
 * read from, how offsets written as text become vectors, and what a loaded table hands out. The
 * first two tests build rows by hand and need no table. The last installs JSON and reads it back
 * through DataSOManager.
 */
#include "game/data/AttributeSOConfig.h"
#include "game/data/KnapsackItemSOConfig.h"
#include "kernel/data/DataSOManager.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/KernelTest.h"
#include "tests/support/TestTables.h"

#include <fmt/format.h>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

using testing::ElementsAre;
using testing::Pair;

class KnapsackTableTest : public KernelTest
{
};

// Stacking needs both the material kind and the same id. The tools share id 4 as well, so it is
// their kind that refuses.
TEST_F(KnapsackTableTest, MaterialsOfOneRowStackAndTheOtherKindsNever)
{
    MaterialItemData material;
    material.id = 4;
    MaterialItemData sameMaterial;
    sameMaterial.id = 4;
    MaterialItemData otherMaterial;
    otherMaterial.id = 5;
    ToolItemData tool;
    tool.id = 4;
    ToolItemData sameTool;
    sameTool.id = 4;
    FoodItemData food;
    DeviceItemData device;
    EXPECT_TRUE(material.CanStack(&sameMaterial));
    EXPECT_FALSE(material.CanStack(&otherMaterial));
    EXPECT_FALSE(material.CanStack(nullptr));
    EXPECT_FALSE(tool.CanStack(&sameTool));
    // An item is compared with itself here, so no difference in data can be the cause of the
    // refusal.
    EXPECT_FALSE(food.CanStack(&food));
    EXPECT_FALSE(device.CanStack(&device));

    std::vector<std::string> sources;
    // The list is asked of a material row but names the files of all six kinds, and the order is
    // checked too.
    for (const DataSOJson& file : material.JsonFiles())
        sources.push_back(fmt::format("{} {}", file.soType->name, file.jsonFile));
    EXPECT_THAT(sources,
                ElementsAre("ToolItemData tb_itemtools", "FoodItemData tb_itemfoods",
                            "EquipmentItemData tb_itemequipments", "CreatureItemData tb_itemcreatures",
                            "MaterialItemData tb_itemmaterials", "DeviceItemData tb_itemdevices"));

    KnapsackItemSOConfig editor;
    // With no item type chosen there is nothing to create, so the list stays empty and the call
    // does not fail.
    editor.AddData();
    EXPECT_TRUE(editor.datas.empty());
    editor.itemType = &TypeOf<FoodItemData>();
    editor.AddData();
    ASSERT_EQ(editor.datas.size(), 1u);
    EXPECT_EQ(editor.datas[0]->assetName, "FoodItemData");
    // The cast is unchecked and relies on the type chosen above. The 50 is there without any data
    // being loaded, so it is set when the item is created.
    EXPECT_EQ(static_cast<const FoodItemData&>(*editor.datas[0]).axunge, 50);
}

// Parts after the third are ignored and blanks around a number are allowed, but a fraction, a
// letter, a missing part or null text makes the whole vector zero. In "1.5|2|3" the valid 2 and 3
// are not kept either.
TEST_F(KnapsackTableTest, VectorTextIsThreeIntegersOrTheZeroVectorWithAnError)
{
    const ConsoleCapture console;
    const struct
    {
        std::optional<std::string> text;
        Vector3 vector;
        bool error;
    } cases[] = {{"1|2|3", {1.0f, 2.0f, 3.0f}, false},     {"1|2", {0.0f, 0.0f, 0.0f}, true},
                 {"1|2|3|4", {1.0f, 2.0f, 3.0f}, false},   {"1.5|2|3", {0.0f, 0.0f, 0.0f}, true},
                 {"-4| 5 |6", {-4.0f, 5.0f, 6.0f}, false}, {std::nullopt, {0.0f, 0.0f, 0.0f}, true},
                 {"a|b|c", {0.0f, 0.0f, 0.0f}, true}};
    for (const auto& [text, vector, error] : cases)
    {
        tb_itemsummarySOData row;
        row.bindingOffset = text;
        row.bindingRotation = text;
        row.rotation_offset_on_ground = text;
        // The console is not cleared between cases, so only the growth of the count belongs to
        // this row.
        const int before = console.Count("String2Vector error, bindingOffset/bindingRotation, please check "
                                         "tb_itemsummary.json.");
        EXPECT_EQ(row.GetBindingOffset(), vector) << text.value_or("null");
        EXPECT_EQ(row.GetBindingRotation(), vector) << text.value_or("null");
        EXPECT_EQ(row.GetRotationOnGround(), vector) << text.value_or("null");
        // The three getters share one message, so a bad text logs it three times, once for each
        // call.
        EXPECT_EQ(console.Count("String2Vector error, bindingOffset/bindingRotation, please check "
                                "tb_itemsummary.json.") -
                      before,
                  error ? 3 : 0)
            << text.value_or("null");
    }
}

TEST_F(KnapsackTableTest, TheLoadedTableKeepsItsKindsStartingItemsAndLanguages)
{
    // The second argument puts members beside the rows in the table's JSON: the starting items by
    // id with their count, and a language id for each item type.
    TestTables()
        .Table<KnapsackItemSOConfig>(
            fmt::format(R"([{{"$type": "{}", "id": 7, "maxStack": 10, "itemType": "Material"}},
                           {{"$type": "{}", "id": 8, "maxDurability": 30, "itemType": "Tool"}}])",
                        TypeOf<MaterialItemData>().fullName, TypeOf<ToolItemData>().fullName),
            R"("initialItem": {"7": 3, "2": 1}, "languages": {"Tool": 11})")
        .Install(m_Content.Path());
    const KnapsackItemSOConfig* const table = DataSOManager::Get<KnapsackItemSOConfig>();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->Get(7), nullptr);
    EXPECT_EQ(table->Get(7)->maxStack, 10);
    EXPECT_TRUE(table->Get(7)->CanStack(table->Get(7)));
    // Shows that "$type" decides the class of the loaded row, so columns that only tools have are
    // available.
    ASSERT_NE(dynamic_cast<const ToolItemData*>(table->Get(8)), nullptr);
    EXPECT_EQ(dynamic_cast<const ToolItemData*>(table->Get(8))->maxDurability, 30);
    EXPECT_FALSE(table->Get(8)->CanStack(table->Get(8)));

    std::vector<std::pair<int, int>> items;
    table->ForEachInitialItems([&](std::int32_t id, std::int32_t count) { items.emplace_back(id, count); });
    // The pairs come in the order of the JSON text, 7 before 2, and not sorted by id. Item 2 is
    // passed on although the table has no row for it.
    EXPECT_THAT(items, ElementsAre(Pair(7, 3), Pair(2, 1)));
    // An empty callback must be accepted even though there are two items to visit.
    table->ForEachInitialItems({});
    std::vector<std::pair<KnapsackItemType, int>> languages;
    table->ForEachTypes([&](KnapsackItemType type, std::int32_t id) { languages.emplace_back(type, id); });
    EXPECT_THAT(languages, ElementsAre(Pair(KnapsackItemType::Tool, 11)));
    EXPECT_EQ(table->GetTypeName(KnapsackItemType::Food), "");
}

} // namespace
} // namespace Orvane::Tests
