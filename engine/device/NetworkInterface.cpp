#include "engine/device/NetworkInterface.h"

#include "engine/base/Digest.h"
#include "engine/base/Text.h"

#include <ifaddrs.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>
#include <unistd.h>

namespace Orvane::Engine
{
namespace
{

NetworkInterface::Kind KindOf(std::string_view name, const sockaddr_ll& link)
{
    using Kind = NetworkInterface::Kind;
    if (link.sll_hatype == ARPHRD_LOOPBACK)
        return Kind::Loopback;
    if (link.sll_hatype != ARPHRD_ETHER)
        return Kind::Unknown;
    const bool hasRadio = access(fmt::format("/sys/class/net/{}/wireless", name).c_str(), F_OK) == 0;
    return hasRadio ? Kind::Wireless : Kind::Ethernet;
}

std::string AddressOf(const sockaddr_ll& link)
{
    const std::size_t length = std::min<std::size_t>(link.sll_halen, sizeof link.sll_addr);
    return ToUpper(ToHex(AsText({link.sll_addr, length})));
}

} // namespace

std::vector<NetworkInterface> NetworkInterface::All()
{
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0)
        return {};
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> list(first, freeifaddrs);

    std::vector<NetworkInterface> interfaces;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next)
    {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto& link = *reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        interfaces.push_back({KindOf(entry->ifa_name, link), AddressOf(link)});
    }
    return interfaces;
}

} // namespace Orvane::Engine
