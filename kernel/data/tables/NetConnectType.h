#pragma once

#include "engine/base/Enum.h"

namespace Orvane
{

/// The transport of a connector.
enum class NetConnectType
{
    Http = 0,
    HttpBytes = 1,
    WebSocket = 2,
    WebSocketBytes = 3,
    Socket = 4,
};
ORVANE_ENUM(NetConnectType, Http, HttpBytes, WebSocket, WebSocketBytes, Socket)

} // namespace Orvane
