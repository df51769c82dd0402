#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The prompts that a loading screen may show.
struct InfoPromptsSOData : DataSOBase
{
    Engine::OrderedMap<int, int> contents; ///< Language ids with their weights.

    std::string_view JsonFilename() const override { return "InfoPrompts"; }

    ORVANE_TYPE(InfoPromptsSOData, DataSOBase, contents)
};

struct InfoPromptsSOConfig : DataSOConfigBase<InfoPromptsSOData>
{
    std::string_view InspectorName() const override { return "提示信息"; }

    ORVANE_TYPE(InfoPromptsSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
