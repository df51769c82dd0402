#pragma once

#include "kernel/core/config/UpgradeMode.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The one row of start-up and network switches.
struct SwitchDataSOData : DataSOBase
{
    bool alwaysTest = false;
    bool alwaysFirst = false; ///< Every start counts as the first.
    bool bridgeDebug = false;
    bool stateDebug = false; ///< Changes of state are announced on the event bus.
    bool useLink = false;    ///< `linkMode` picks the login server, not `httpIP`.
    UpgradeMode linkMode = UpgradeMode::Program;
    std::string httpIP;
    std::string socketIP;

    std::string_view JsonFilename() const override { return "SwitchData"; }

    ORVANE_TYPE(SwitchDataSOData, DataSOBase, alwaysTest, alwaysFirst, bridgeDebug, stateDebug, useLink,
                linkMode, httpIP, socketIP)
};

struct SwitchDataSOConfig : DataSOConfigBase<SwitchDataSOData>
{
    std::string_view InspectorName() const override { return "开关参数"; }

    ORVANE_TYPE(SwitchDataSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
