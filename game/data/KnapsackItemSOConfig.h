#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::inline Data
{

/// The kind of a knapsack item.
enum class KnapsackItemType : std::int32_t
{
    None = 0,
    Tool = 1,
    Food = 2,
    Equipment = 3,
    Creature = 4,
    Material = 5,
    Device = 6,
};
ORVANE_ENUM(KnapsackItemType, None, Tool, Food, Equipment, Creature, Material, Device)

/// One item that a player can carry: its kind and how many of it one knapsack slot holds. Its rows come from
/// the source tables of the six kinds.
struct KnapsackItemSOData : DataSOBase
{
    KnapsackItemType itemType = KnapsackItemType::Tool;
    std::int32_t itemgroup = 0;
    std::string itemNameID;
    std::string descriptionID;
    std::int32_t maxStack = 1;
    std::string itemIcon;
    std::string model;
    std::vector<std::int32_t> actionLink;

    /// The six kinds with their source tables: tools, foods, equipments, creatures, materials, devices.
    std::vector<DataSOJson> JsonFiles() const override;

    /// Whether `other` may share a slot with this item: an item of the same row, unless the kind never
    /// stacks. Never a null item.
    virtual bool CanStack(const KnapsackItemSOData* other) const;

    ORVANE_TYPE(KnapsackItemSOData, DataSOBase, itemType, itemgroup, itemNameID, descriptionID, maxStack,
                itemIcon, model, actionLink)
};

/// The kinds that never share a slot.
#define ORVANE_UNSTACKABLE_ITEM                                                                              \
    bool CanStack(const KnapsackItemSOData* /*other*/) const override                                        \
    {                                                                                                        \
        return false;                                                                                        \
    }

struct ToolItemData : KnapsackItemSOData
{
    std::int32_t maxDurability = 100;
    std::vector<Engine::Color> durabilityColors;

    ORVANE_UNSTACKABLE_ITEM
    ORVANE_TYPE(ToolItemData, KnapsackItemSOData, maxDurability, durabilityColors)
};

struct FoodItemData : KnapsackItemSOData
{
    std::int64_t freshness = 1440;
    std::int64_t expiration = 1440;
    std::int32_t unexpiredInfoID = -1;
    std::int32_t expiredInfoID = -1;
    std::int32_t vitamin = 100;
    std::int32_t carbohydrate = 100;
    std::int32_t mineral = 100;
    std::int32_t axunge = 50;
    std::int32_t water = 100;
    std::int32_t protein = 100;
    std::vector<Engine::Color> timeColors;

    ORVANE_UNSTACKABLE_ITEM
    ORVANE_TYPE(FoodItemData, KnapsackItemSOData, freshness, expiration, unexpiredInfoID, expiredInfoID,
                vitamin, carbohydrate, mineral, axunge, water, protein, timeColors)
};

enum class EquipmentType : std::int32_t
{
    Weapon = 1,
    Armor = 2,
};
ORVANE_ENUM(EquipmentType, Weapon, Armor)

enum class EquipmentGender : std::int32_t
{
    Male = 1,
    Female = 2,
    All = 3,
};
ORVANE_ENUM(EquipmentGender, Male, Female, All)

enum class EquipmentSlot : std::int32_t
{
    Hand = 0,
    Head = 1,
};
ORVANE_ENUM(EquipmentSlot, Hand, Head)

struct EquipmentItemData : KnapsackItemSOData
{
    std::int32_t durability = 100;
    std::int32_t atk = 1;
    std::int32_t def = 1;
    float increase = 0.0f;
    float reduce = 0.0f;
    float crit = 0.0f;
    float critDef = 0.0f;
    float critDamage = 0.0f;
    EquipmentType equipType = EquipmentType::Weapon;
    EquipmentGender equipGender = EquipmentGender::Male;
    EquipmentSlot equipSlot = EquipmentSlot::Hand;

    ORVANE_UNSTACKABLE_ITEM
    ORVANE_TYPE(EquipmentItemData, KnapsackItemSOData, durability, atk, def, increase, reduce, crit, critDef,
                critDamage, equipType, equipGender, equipSlot)
};

struct CreatureItemData : KnapsackItemSOData
{
    std::int64_t maxLive = 1440;
    std::int32_t maxHealth = 100;
    std::optional<std::string> model1;
    std::optional<std::string> model2;

    ORVANE_UNSTACKABLE_ITEM
    ORVANE_TYPE(CreatureItemData, KnapsackItemSOData, maxLive, maxHealth, model1, model2)
};

/// Stacks with items of the same row.
struct MaterialItemData : KnapsackItemSOData
{
    ORVANE_TYPE(MaterialItemData, KnapsackItemSOData)
};

struct DeviceItemData : KnapsackItemSOData
{
    std::int64_t retirement = 144000;
    std::int32_t maxState = 1000;
    std::int32_t maintainState = 100;
    std::int32_t reclamation = 100;
    std::vector<Engine::Color> timeColors;

    ORVANE_UNSTACKABLE_ITEM
    ORVANE_TYPE(DeviceItemData, KnapsackItemSOData, retirement, maxState, maintainState, reclamation,
                timeColors)
};

#undef ORVANE_UNSTACKABLE_ITEM

struct KnapsackItemSOConfig : DataSOConfigBase<KnapsackItemSOData>
{
    /// The kind that `AddData` appends next; an editor's choice, not stored.
    const Engine::Type* itemType = nullptr;
    /// What every player starts with: item id to count.
    Engine::OrderedMap<std::int32_t, std::int32_t> initialItem;
    /// The language id of each kind's name.
    Engine::OrderedMap<KnapsackItemType, std::int32_t> languages;

    std::string_view InspectorName() const override { return "背包道具"; }

    /// Appends a row of `itemType`, when that is an item kind.
    void AddData() override;

    /// In the map's order; nothing for a null callback.
    void ForEachInitialItems(const Engine::Action<std::int32_t, std::int32_t>& func) const;
    void ForEachTypes(const Engine::Action<KnapsackItemType, std::int32_t>& func) const;
    /// The text of the kind's name; empty when the kind has no language id.
    std::string GetTypeName(KnapsackItemType type) const;

    ORVANE_TYPE(KnapsackItemSOConfig, DataSOConfigBase, initialItem, languages)

private:
    /// The kinds on offer for `itemType`.
    static std::vector<const Engine::Type*> GetItemClasses();
};

/// A row of the app's general item list.
struct tb_itemsummarySOData : DataSOBase
{
    std::optional<std::string> itemname;
    std::optional<std::string> desc;
    std::optional<std::string> iocn;
    std::int32_t itemType = 0;
    std::int32_t itemgroup = 0;
    std::int32_t maxStack = 0;
    std::optional<std::string> actionLink;
    std::int32_t handletype = 0;
    std::int32_t timelimit = 0;
    std::int32_t recycle = 0;
    std::optional<std::string> bindGameObjectName;
    std::optional<std::string> y_offset_on_ground;
    /// Vector texts: three integers separated by "|".
    std::optional<std::string> rotation_offset_on_ground;
    std::optional<std::string> bindingOffset;
    std::optional<std::string> bindingRotation;

    std::string_view JsonFilename() const override { return "tb_itemsummary"; }

    /// (0, 0, 0), with an error, for text that is not three integers.
    Engine::Vector3 GetBindingOffset() const { return String2Vector(bindingOffset); }
    Engine::Vector3 GetBindingRotation() const { return String2Vector(bindingRotation); }
    Engine::Vector3 GetRotationOnGround() const { return String2Vector(rotation_offset_on_ground); }

    ORVANE_TYPE(tb_itemsummarySOData, DataSOBase, itemname, desc, iocn, itemType, itemgroup, maxStack,
                actionLink, handletype, timelimit, recycle, bindGameObjectName, y_offset_on_ground,
                rotation_offset_on_ground, bindingOffset, bindingRotation)

private:
    static Engine::Vector3 String2Vector(const std::optional<std::string>& text);
};

struct tb_itemsummarySOConfig : DataSOConfigBase<tb_itemsummarySOData>
{
    std::string_view InspectorName() const override { return "道具总表"; }

    ORVANE_TYPE(tb_itemsummarySOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
