#pragma once

#include "kernel/data/DataSOConfigBase.h"

#include <cstdint>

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

/// One item that a player can carry: its kind and how many of it one knapsack slot holds.
struct KnapsackItemSOData : DataSOBase
{
    KnapsackItemType itemType = KnapsackItemType::Tool;
    std::int32_t maxStack = 1;

    std::string_view JsonFilename() const override { return "KnapsackItems"; }

    ORVANE_TYPE(KnapsackItemSOData, DataSOBase, itemType, maxStack)
};

struct KnapsackItemSOConfig : DataSOConfigBase<KnapsackItemSOData>
{
    std::string_view InspectorName() const override { return "背包道具"; }

    ORVANE_TYPE(KnapsackItemSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
