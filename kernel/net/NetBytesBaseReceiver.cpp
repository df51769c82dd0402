#include "kernel/net/NetBytesBaseReceiver.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetProtocolManager.h"

namespace Orvane
{

bool NetBytesBaseReceiver::TryResponse(const NetBytes& netBytes)
{
    std::uint16_t netID = 0;
    if (!netBytes || netBytes->size() <= 5 || !NetDataWrapper::DecodeNetID(*netBytes, netID, false))
        return false;
    const auto found = m_ByteFuncs.find(netID);
    if (found == m_ByteFuncs.end())
        return false;
    LogBytes(netID, netBytes->size());
    const std::shared_ptr<const ResponseNetBytes> handler = found->second;
    try
    {
        return (*handler)(netBytes);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error,
                                 "NetBytesReceiver response net( {0} ) bytes data length( {1} ) exception!",
                                 netID, netBytes->size());
    }
    catch (...)
    {
        LogManager::Except(
            std::current_exception(),
            fmt::format("NetBytesReceiver response net( {0} ) bytes data length( {1} ) exception!", netID,
                        netBytes->size()));
    }
    return false;
}

void NetBytesBaseReceiver::AddByteCallback(std::uint16_t netID, ResponseNetBytes callback)
{
    if (m_ByteFuncs.contains(netID))
        return LogManager::FormatError("NetBytesReceiver repeat to add the byte callback netID( {0} )",
                                       netID);
    m_ByteFuncs.try_emplace(netID, std::make_shared<const ResponseNetBytes>(std::move(callback)));
}

void NetBytesBaseReceiver::LogBytes(std::uint16_t netID, std::size_t length)
{
    // Written for every frame received, so at the most talkative level alone.
    if (LogManager::IsShown(LogManager::LogLevel::DEBUG) && !NetProtocolManager::IgnoreProtocolLog(netID))
        LogManager::FormatDebug("NetBytes( {0} ) <<= length( {1} )", netID, length);
}

void CommonNetBytesReceiver::RegisterCallback()
{
    static const ResponseNetBytes heartbeat = [](const NetBytes&) { return true; };
    AddByteCallback(NetDataWrapper::mc_HeartbeatID, heartbeat);
}

} // namespace Orvane
