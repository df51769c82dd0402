#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// An icon of the minimap.
struct MinimapSOData : DataSOBase
{
    float factor = 5.0f;
    std::string assetKey; ///< The address of the icon template.

    std::string_view JsonFilename() const override { return "Minimap"; }

    ORVANE_TYPE(MinimapSOData, DataSOBase, factor, assetKey)
};

struct MinimapSOConfig : DataSOConfigBase<MinimapSOData>
{
    std::string_view InspectorName() const override { return "小地图配置"; }

    ORVANE_TYPE(MinimapSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
