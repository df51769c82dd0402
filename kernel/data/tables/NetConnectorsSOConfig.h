#pragma once

#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/NetConnectType.h"

namespace Orvane::inline Data
{

/// A connector that start-up registers under the row's id.
struct NetConnectorsSOData : DataSOBase
{
    NetConnectType connectType = NetConnectType::Http;
    int minProtocol = 0;
    int maxProtocol = 0; ///< The first message id beyond its range.
    std::string connectName;

    std::string_view JsonFilename() const override { return "NetConnectors"; }

    ORVANE_TYPE(NetConnectorsSOData, DataSOBase, connectType, minProtocol, maxProtocol, connectName)
};

struct NetConnectorsSOConfig : DataSOConfigBase<NetConnectorsSOData>
{
    std::string_view InspectorName() const override { return "网络连接"; }

    ORVANE_TYPE(NetConnectorsSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
