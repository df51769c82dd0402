/*
 * Draws bullet ids from a block granted by the server and asks for another over the network before
 * the block runs out. Initialize registers the receiver before it sends the first request, so the
 * answer finds a handler; a grant then replaces the whole range through SetIDRange. Each draw
 * records the last id and measures from it how much is left.
 */
#include "game/bullets/BulletIdentifyManager.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/ProtobufUtils.h"

#include <fmt/format.h>

namespace Orvane
{

void BulletIdentifyManager::BulletReceiver::RegisterCallback()
{
    AddByteCallback(msg::ID_GetBulletIDRange_S2C, &HandleBulletID);
}

bool BulletIdentifyManager::BulletReceiver::HandleBulletID(const NetBytes& netBytes)
{
    std::uint16_t netID = 0;
    std::optional<msg::GetBulletIDRange_S2C> message;
    try
    {
        message = NetDataWrapper::Decode<msg::GetBulletIDRange_S2C>(*netBytes, netID);
    }
    catch (const ProtobufError& error)
    {
        static RepeatedError undecodable;
        undecodable.Write(error.what());
    }
    if (!message)
        return true;
    // The id is cast to the signed type of the message field, the same cast that Send uses.
    if (message->userid() != static_cast<std::int64_t>(PlayerSelfDatabase::UserID()))
        return true;
    SetIDRange(message->idstart(), message->idcount());
    LogManager::Info(fmt::format("The user( {} ) sync bullet Identify current: {}", message->userid(),
                                 message->idstart()));
    return true;
}

void BulletIdentifyManager::Initialize()
{
    NetBytesReceiveManager::AddReceiver<BulletReceiver>();
    Send();
}

void BulletIdentifyManager::Exit()
{
    NetBytesReceiveManager::RemoveReceiver<BulletReceiver>();
    SetIDRange(0, mc_Number);
}

void BulletIdentifyManager::SetIDRange(std::uint32_t startID, std::uint32_t idCount)
{
    // Generator and current id have to move together, since PeekIDs counts from the current id
    // without asking the generator. A start of 5000 with 1000 ids gives 5001 to 6000.
    ms_IDGenerator.SetNext(startID);
    ms_CurrentID = startID;
    ms_MaxID = startID + idCount;
}

std::vector<std::uint32_t> BulletIdentifyManager::PeekIDs(std::uint32_t count)
{
    if (count == 0)
        return {};
    std::vector<std::uint32_t> ids(count, 0);
    const std::uint32_t first = ms_CurrentID + 1;
    // The sum wraps in 32 bits: first = 4294967290 with a count of 10 gives 4, the test fails and
    // the zeros stay. The end of the granted block is not checked here.
    if (first < first + count)
    {
        for (std::uint32_t index = 0; index < count; ++index)
            ids[index] = first + index;
    }
    return ids;
}

std::uint32_t BulletIdentifyManager::GenerateBulletID()
{
    ms_CurrentID = ms_IDGenerator.GenerateID();
    CheckNearEvent();
    return ms_CurrentID;
}

std::vector<std::uint32_t> BulletIdentifyManager::GenerateBulletID(std::int32_t count)
{
    if (count < 1)
        return {};
    std::vector<std::uint32_t> ids = ms_IDGenerator.GenerateIDs(count);
    // The early return for counts below 1 matters here, as back() on an empty vector is undefined.
    ms_CurrentID = ids.back();
    CheckNearEvent();
    return ids;
}

void BulletIdentifyManager::Send()
{
    msg::GetBulletIDRange_C2S message;
    message.set_userid(static_cast<std::int64_t>(PlayerSelfDatabase::UserID()));
    message.set_idcount(mc_Number);
    message.set_idmax(ms_MaxID);
    NetworkConnectors::Send(msg::ID_GetBulletIDRange_C2S, message);
}

void BulletIdentifyManager::CheckNearEvent()
{
    // Past the end of the block nothing is left, rather than the wrapped difference.
    const std::uint32_t left = ms_CurrentID > ms_MaxID ? 0 : ms_MaxID - ms_CurrentID;
    // With the initial values, id 900 leaves 100 and sends nothing, while id 901 leaves 99 and
    // asks. Later draws ask again until a new block leaves enough.
    if (left < ms_NearCount)
        Send();
}

} // namespace Orvane
