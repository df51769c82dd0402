/*
 * Supplies the item table with its source files, new rows and lookups, and turns the summary
 * table's text triples into vectors. A row's class decides which file belongs to it, while
 * `itemType` chooses the class of a row added by hand. The initial items and type names are read
 * from the table's own maps.
 */
#include "game/data/KnapsackItemSOConfig.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/AssembliesUtils.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/core/text/StringConverter.h"

#include <charconv>
#include <string_view>

namespace Orvane::inline Data
{

using namespace Engine;

std::vector<DataSOJson> KnapsackItemSOData::JsonFiles() const
{
    return {{&TypeOf<ToolItemData>(), "tb_itemtools"},
            {&TypeOf<FoodItemData>(), "tb_itemfoods"},
            {&TypeOf<EquipmentItemData>(), "tb_itemequipments"},
            {&TypeOf<CreatureItemData>(), "tb_itemcreatures"},
            {&TypeOf<MaterialItemData>(), "tb_itemmaterials"},
            {&TypeOf<DeviceItemData>(), "tb_itemdevices"}};
}

bool KnapsackItemSOData::CanStack(const KnapsackItemSOData* other) const
{
    // Equal ids are enough; the classes of the two rows are not compared.
    return other != nullptr && other->id == id;
}

void KnapsackItemSOConfig::AddData()
{
    if (!itemType)
        return;
    std::unique_ptr<KnapsackItemSOData> row = itemType->Create<KnapsackItemSOData>();
    if (!row)
        return;
    row->assetName = itemType->name;
    datas.push_back(std::move(row));
}

void KnapsackItemSOConfig::ForEachInitialItems(const Action<std::int32_t, std::int32_t>& func) const
{
    if (!func)
        return;
    for (const auto& [itemID, count] : initialItem)
        func(itemID, count);
}

void KnapsackItemSOConfig::ForEachTypes(const Action<KnapsackItemType, std::int32_t>& func) const
{
    if (!func)
        return;
    for (const auto& [type, languageID] : languages)
        func(type, languageID);
}

std::string KnapsackItemSOConfig::GetTypeName(KnapsackItemType type) const
{
    // `find` adds no entry for an unknown type, which gives an empty name. For a known type the
    // map holds only a language id, resolved to text on each call.
    const auto found = languages.find(type);
    return found == languages.end() ? std::string() : LanguageUtils::GetContent(found->second);
}

std::vector<const Type*> KnapsackItemSOConfig::GetItemClasses()
{
    return AssembliesUtils::GetSubclassTypes<KnapsackItemSOData>();
}

Vector3 tb_itemsummarySOData::String2Vector(const std::optional<std::string>& text)
{
    const auto fail = [] {
        LogManager::Error(
            "String2Vector error, bindingOffset/bindingRotation, please check tb_itemsummary.json.");
        // The zero vector equals the result of a valid "0|0|0", so only the logged error tells a
        // failure apart.
        return Vector3(0.0f);
    };
    if (!text)
        return fail();
    const std::vector<std::string> parts = StringConverter::Split(*text, "|");
    // Parts after the third are ignored.
    if (parts.size() < 3)
        return fail();
    float values[3] = {};
    for (int index = 0; index < 3; ++index)
    {
        const std::string part = StringConverter::ClearEndRN(parts[static_cast<std::size_t>(index)]);
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be one integer. "10|-20|30" gives (10, -20, 30), but in "10|1.5|30"
        // the parse stops at the point, `end` falls short of the part's end, and the entire vector
        // becomes zero.
        if (error != std::errc() || end != part.data() + part.size() || part.empty())
            return fail();
        values[index] = static_cast<float>(value);
    }
    return {values[0], values[1], values[2]};
}

} // namespace Orvane::inline Data
