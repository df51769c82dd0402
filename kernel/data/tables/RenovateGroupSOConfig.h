#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The nodes that can take one another's place in a scene.
struct RenovateGroupSOData : DataSOBase
{
    int scene = 0;
    int origin = 0;
    std::vector<int> nodes;

    std::string_view JsonFilename() const override { return "RenovateGroup"; }

    ORVANE_TYPE(RenovateGroupSOData, DataSOBase, scene, origin, nodes)
};

struct RenovateGroupSOConfig : DataSOConfigBase<RenovateGroupSOData>
{
    std::string_view InspectorName() const override { return "装修组"; }

    ORVANE_TYPE(RenovateGroupSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
