#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A group of content that the user can download.
struct ResGroupSOData : DataSOBase
{
    std::string addressLabel; ///< What is downloaded.
    int Type = 0;
    bool showSetting = false; ///< Only such rows become download groups.
    std::string groupIcon;
    std::string groupName;
    std::string groupDescription;

    std::string_view JsonFilename() const override { return "ResGroup"; }

    ORVANE_TYPE(ResGroupSOData, DataSOBase, addressLabel, Type, showSetting, groupIcon, groupName,
                groupDescription)
};

struct ResGroupSOConfig : DataSOConfigBase<ResGroupSOData>
{
    std::string downloadTip = "已暂停";
    std::string downloadingTip = "正在下载: {0:P0}"; ///< Takes the progress, from 0 to 1.
    std::string readyTip = "已下载";

    std::string_view InspectorName() const override { return "资源组"; }

    ORVANE_TYPE(ResGroupSOConfig, DataSOConfigBase, downloadTip, downloadingTip, readyTip)
};

} // namespace Orvane::inline Data
