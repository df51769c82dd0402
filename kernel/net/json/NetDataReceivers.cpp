/*
 * A receiver looks up the message id in one of two separate maps, JSON or byte callbacks, and runs
 * the callback it finds. False, whether for an unknown id, a callback that declined or one that
 * threw, lets the manager try the next receiver. `Initialize` fills the maps through
 * `RegisterCallback`, and `Exit` must empty them before a second `Initialize`, or each id is
 * refused as a repeat.
 */
#include "kernel/net/json/NetDataReceivers.h"

#include "engine/base/Excerpt.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetObject.h"
#include "kernel/net/NetProtocolManager.h"

namespace Orvane
{

void NetDataBaseReceiver::Exit()
{
    m_Names.clear();
    m_JsonFuncs.clear();
    m_ByteFuncs.clear();
}

bool NetDataBaseReceiver::TryResponse(const NetReceiveData& netData)
{
    const auto found = m_JsonFuncs.find(netData.NetID());
    if (found == m_JsonFuncs.end())
        return false;
    // A copy of the name, so the error log below can still use it after a callback that called
    // `Exit`.
    const std::string name = GetNetProtocolName(netData.NetID());
    if (!NetProtocolManager::IgnoreProtocolLog(netData.NetID()))
        netData.Log(name);
    // The callback stays alive while it runs, even if it removes itself.
    const ResponseNetReceiveData callback = found->second;
    try
    {
        return callback(netData);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error, "NetDataReceiver response net( {0} = {1} ) data( {2} ) exception!",
                                 name, netData.NetID(), Engine::Excerpt(netData.Json()));
        return false;
    }
}

bool NetDataBaseReceiver::TryResponse(const NetBytes& netBytes)
{
    // The id needs 4 bytes; a shorter frame is left untaken rather than read past its end.
    if (!netBytes || netBytes->size() < sizeof(std::int32_t))
        return false;
    std::size_t index = 0;
    // A frame that starts with the bytes 2A 01 00 00 has the id 298. The callback later gets the
    // whole frame, id included.
    const auto netID = std::get<std::int32_t>(NetInt32::Instance().Decode(*netBytes, index));
    const auto found = m_ByteFuncs.find(netID);
    if (found == m_ByteFuncs.end())
        return false;
    // Written for every frame received, so at the most talkative level alone.
    if (!NetProtocolManager::IgnoreProtocolLog(netID))
        LogManager::FormatDebug("NetBytes( {0} ) <<= length( {1} )", netID, netBytes->size());
    // Copied for the same reason as in the JSON form: the callback may remove its own map entry.
    const ResponseNetBytes callback = found->second;
    try
    {
        return callback(netBytes);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error,
                                 "NetDataReceiver response net( {0} ) bytes data length( {1} ) exception!",
                                 netID, netBytes->size());
        return false;
    }
}

void NetDataBaseReceiver::AddJsonCallback(const std::string& name, int netID, ResponseNetReceiveData callback)
{
    // Tested before either map changes, so a refused repeat leaves both the first name and the
    // first callback in place.
    if (m_JsonFuncs.contains(netID))
        return LogManager::FormatError("NetDataReceiver repeat to add the json callback netID( {0} )", netID);
    m_Names.try_emplace(netID, name);
    m_JsonFuncs.insert_or_assign(netID, std::move(callback));
}

// The name is not stored, so `GetNetProtocolName` gives an empty text for an id that has only a
// byte callback.
void NetDataBaseReceiver::AddByteCallback(const std::string&, int netID, ResponseNetBytes callback)
{
    if (m_ByteFuncs.contains(netID))
        return LogManager::FormatError("NetDataReceiver repeat to add the byte callback netID( {0} )", netID);
    m_ByteFuncs.insert_or_assign(netID, std::move(callback));
}

std::string NetDataBaseReceiver::GetNetProtocolName(int netID) const
{
    const auto found = m_Names.find(netID);
    return found != m_Names.end() ? found->second : std::string();
}

void CommonNetDataReceiver::RegisterCallback()
{
    // The manager drops JSON heartbeats before they are queued, so in its path it is the byte
    // callback that does the work.
    AddJsonCallback("心跳", NetDataWrapper::mc_HeartbeatID, [](const NetReceiveData&) { return true; });
    AddByteCallback("心跳", NetDataWrapper::mc_HeartbeatID, [](const NetBytes&) { return true; });
}

} // namespace Orvane
