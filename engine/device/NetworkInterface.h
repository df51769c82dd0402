#pragma once

#include "engine/base/Enum.h"

#include <string>
#include <vector>

namespace Orvane::Engine
{

/// One of the machine's network interfaces, whether it is up or not.
struct NetworkInterface
{
    enum class Kind
    {
        Unknown,
        Ethernet,
        Wireless,
        Loopback,
    };

    Kind kind = Kind::Unknown;
    std::string hardwareAddress; ///< Two upper-case hexadecimal digits a byte.

    static std::vector<NetworkInterface> All();
};
ORVANE_ENUM(NetworkInterface::Kind, Unknown, Ethernet, Wireless, Loopback)

} // namespace Orvane::Engine
