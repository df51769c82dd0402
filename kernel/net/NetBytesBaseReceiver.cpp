/*
 * Routes a frame to the handler registered for its message id. Initialize fills the table through
 * the subclass's RegisterCallback, TryResponse looks the id up and runs the handler, and Exit
 * empties the table. A false answer, whether from a missing handler, a refusal or an exception,
 * lets the receive manager offer the frame to its next receiver.
 */
#include "kernel/net/NetBytesBaseReceiver.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetProtocolManager.h"

namespace Orvane
{

bool NetBytesBaseReceiver::TryResponse(const NetBytes& netBytes)
{
    std::uint16_t netID = 0;
    // The size is tested before decoding, so a null or short frame never reaches DecodeNetID; 6
    // bytes is the least that does.
    if (!netBytes || netBytes->size() <= 5 || !NetDataWrapper::DecodeNetID(*netBytes, netID, false))
        return false;
    const auto found = m_ByteFuncs.find(netID);
    if (found == m_ByteFuncs.end())
        return false;
    LogBytes(netID, netBytes->size());
    // The handler may end its own receiver, which empties the table; this copy keeps the function
    // alive until it returns, which the iterator could not.
    const std::shared_ptr<const ResponseNetBytes> handler = found->second;
    // A peer that sends what a handler cannot take sends it again and again: the failures are written as
    // one run, of at most a line a second.
    try
    {
        return (*handler)(netBytes);
    }
    catch (const std::exception& error)
    {
        NetBytesReceiveManager::WriteFailure(
            fmt::format("NetBytesReceiver response net( {0} ) bytes data length( {1} ) exception: {2}", netID,
                        netBytes->size(), error.what()));
    }
    catch (...)
    {
        NetBytesReceiveManager::WriteFailure(fmt::format(
            "NetBytesReceiver response net( {0} ) bytes data length( {1} ) exception: an unknown failure",
            netID, netBytes->size()));
    }
    return false;
}

std::vector<std::uint16_t> NetBytesBaseReceiver::NetIDs() const
{
    std::vector<std::uint16_t> ids;
    ids.reserve(m_ByteFuncs.size());
    for (const auto& [netID, handler] : m_ByteFuncs)
        ids.push_back(netID);
    return ids;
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
    // Receiver::Add drops heartbeats before they are queued, so this serves frames handed straight
    // to HandleResponse.
    static const ResponseNetBytes heartbeat = [](const NetBytes&) { return true; };
    AddByteCallback(NetDataWrapper::mc_HeartbeatID, heartbeat);
}

} // namespace Orvane
