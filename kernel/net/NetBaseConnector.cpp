#include "kernel/net/NetBaseConnector.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void LogFailure()
{
    try
    {
        throw;
    }
    catch (const std::exception& error)
    {
        LogManager::Error(std::string_view(error.what()));
    }
    catch (...)
    {
        LogManager::Error("An unknown failure left a network callback.");
    }
}

/// Stops at the first callback that throws.
void Raise(const NetCallbackList<>& callbacks)
{
    const auto held = callbacks.Snapshot();
    if (!held)
        return;
    try
    {
        for (const Action<>& callback : *held)
            callback();
    }
    catch (...)
    {
        LogFailure();
    }
}

} // namespace

void NetBaseConnector::Connect(const NetArguments&)
{
    LogManager::Error("NetBaseConnector Connect no override!");
}

void NetBaseConnector::Send(const NetArguments&)
{
    LogManager::Error("NetBaseConnector Send no override!");
}

void NetBaseConnector::TriggerConnectedEvent()
{
    if (!m_ConnectedFunc)
        return;
    try
    {
        const NetworkConnected callback = m_ConnectedFunc;
        callback();
        if (m_ConnectedFunc == callback)
            m_ConnectedFunc = nullptr;
    }
    catch (...)
    {
        LogFailure();
    }
}

void NetBaseConnector::TriggerDisconnectedEvent() const
{
    Raise(m_DisconnectedFunc);
}

void NetBaseConnector::TriggerReconnectBeginEvent() const
{
    Raise(m_ReconnectBeginFunc);
}

void NetBaseConnector::TriggerReconnectEndEvent() const
{
    Raise(m_ReconnectEndFunc);
}

void NetBaseConnector::TriggerReconnectErrorEvent() const
{
    Raise(m_ReconnectErrorFunc);
}

bool NetBaseConnector::TriggerConnectErrorEvent(const std::string& message) const
{
    const auto held = m_ConnectErrorFunc.Snapshot();
    if (!held)
        return false;
    bool result = false;
    try
    {
        for (const NetworkConnectError& callback : *held)
        {
            bool answer = false;
            callback(message, answer);
            result = answer;
        }
    }
    catch (...)
    {
        LogFailure();
        return false;
    }
    return result;
}

void NetBaseConnector::CallNetworkNotReachable() const
{
    if (!m_NotReachableFunc)
        return;
    try
    {
        m_NotReachableFunc();
    }
    catch (...)
    {
        LogFailure();
    }
}

} // namespace Orvane
