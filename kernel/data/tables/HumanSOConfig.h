#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/AvatarTypes.h"

namespace Orvane::inline Data
{

/// A body with its default parts.
struct HumanSOData : DataSOBase
{
    float height = 0.0f;
    Engine::OrderedMap<CharacterPartType, int> parts; ///< The default part of each slot.

    std::string_view JsonFilename() const override { return "Humans"; }

    ORVANE_TYPE(HumanSOData, DataSOBase, height, parts)
};

struct HumanSOConfig : DataSOConfigBase<HumanSOData>
{
    std::string_view InspectorName() const override { return "人型"; }

    ORVANE_TYPE(HumanSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
