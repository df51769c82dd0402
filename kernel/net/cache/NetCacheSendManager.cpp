/*
 * Gathers outgoing data by net id and sends each id's data as one list message. Callers add to one
 * of three groups; the periodic update sends the first group, then the second, and discards the
 * third, the inform group. The static calls work on the instance set in `OnCreate`, and before
 * that they log an error and change nothing.
 */
#include "kernel/net/cache/NetCacheSendManager.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/net/NetConnectorManager.h"

namespace Orvane
{

using namespace Engine;

void NetCacheSendManager::Element::SendData()
{
    if (m_Datas.empty())
        return;
    // The list is emptied before the send, so data added while sending would wait for the next
    // batch. Three cached items leave as one message with a list of three.
    const std::vector<NetSendData> datas = std::exchange(m_Datas, {});
    NetConnectorManager::Send(m_NetID, NetSendData(Key, NetSendData::List(datas)));
}

bool NetCacheSendManager::HasInstance()
{
    if (ms_Instance)
        return true;
    LogManager::Error("NetCacheSendManager instance is null!");
    return false;
}

NetCacheSendManager::Group& NetCacheSendManager::GroupOf(bool inform, bool first)
{
    if (inform)
        return m_SendInform;
    return first ? m_SendFirst : m_SendSecond;
}

void NetCacheSendManager::CacheSend(const std::string& label, int netID, const NetSendData* data, bool inform,
                                    bool first)
{
    if (!data || !HasInstance())
        return;
    Group& group = ms_Instance->GroupOf(inform, first);
    // The label counts only when the id is new to the group. A sent element stays in the map, so
    // its first label holds until `Clear`.
    group.try_emplace(netID, netID, label).first->second.Add(*data);
}

void NetCacheSendManager::ImmediateSend(const std::string& label, int netID, const NetSendData* data,
                                        bool inform, bool first)
{
    if (!HasInstance())
        return;
    // The new item joins what is already cached, and all of it goes out together, even during a
    // pause. Null data adds nothing but still flushes earlier items.
    CacheSend(label, netID, data, inform, first);
    Group& group = ms_Instance->GroupOf(inform, first);
    const auto found = group.find(netID);
    if (found == group.end())
        return;
    if (inform)
        found->second.Discard();
    else
        found->second.SendData();
}

float NetCacheSendManager::Period()
{
    return HasInstance() ? ms_Instance->m_Period : 1.0f;
}

void NetCacheSendManager::PauseOn()
{
    if (HasInstance())
        ms_Instance->m_Pause = true;
}

void NetCacheSendManager::PauseOff()
{
    if (HasInstance())
        ms_Instance->m_Pause = false;
}

void NetCacheSendManager::Clear(bool send)
{
    if (send)
    {
        SendGroup(m_SendFirst);
        SendGroup(m_SendSecond);
    }
    m_SendFirst.clear();
    m_SendSecond.clear();
    // Inform data is dropped unsent even when `send` is true.
    m_SendInform.clear();
}

void NetCacheSendManager::SendGroup(Group& group)
{
    for (auto& [netID, element] : group)
        element.SendData();
}

void NetCacheSendManager::OnCreate()
{
    ms_Instance = Ref<NetCacheSendManager>(this);
    m_Regulator.SetPeriodPerSecond(m_Period);
}

void NetCacheSendManager::OnUpdate()
{
    // While paused, cached data is kept and piles up for the first update that is ready
    // afterwards.
    if (m_Pause || !m_Regulator.IsReady())
        return;
    SendGroup(m_SendFirst);
    SendGroup(m_SendSecond);
    for (auto& [netID, element] : m_SendInform)
        element.Discard();
}

} // namespace Orvane
