#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The labels that each kind of content update fetches.
struct ResUpgradeSOData : DataSOBase
{
    std::vector<std::string> miniLabels;
    std::vector<std::string> hotLabels;
    std::vector<std::string> allLabels;
    std::string miniInfo;
    std::string hotInfo;
    std::string allInfo;

    std::string_view JsonFilename() const override { return "ResUpgrade"; }

    ORVANE_TYPE(ResUpgradeSOData, DataSOBase, miniLabels, hotLabels, allLabels, miniInfo, hotInfo, allInfo)
};

struct ResUpgradeSOConfig : DataSOConfigBase<ResUpgradeSOData>
{
    std::string_view InspectorName() const override { return "资源更新配置"; }

    ORVANE_TYPE(ResUpgradeSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
