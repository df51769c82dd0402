/*
 * Runs a connector's callbacks without letting their exceptions out, and keeps the record of an
 * outage so that a lost connection is not reported again for each send it drops. BeginOutage or
 * the first dropped send opens the record, later drops add to its counts, and EndOutage takes it,
 * resets it and writes the totals. The record has its own mutex; the callback members are used
 * without it.
 */
#include "kernel/net/NetBaseConnector.h"

#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

#include <utility>

namespace Orvane
{

using namespace Engine;

namespace
{

// Rethrows the exception being handled to learn its type, so it may be called only from inside a
// catch block; with none in flight, `throw;` ends the program.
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

// With a loss sentence, drops of 10 and 20 bytes write one warning, return false twice and leave 2
// sends and 30 bytes counted; without one, the first returns true and the second false.
bool NetBaseConnector::CountUnsent(std::size_t bytes)
{
    // The connector is asked outside the lock: it takes its own.
    const DroppedSend dropped = InOutage() ? DroppedSend{} : OnDroppedSend();
    bool first = false;
    {
        // Another thread may have opened the outage since InOutage answered, so `open` is read
        // again under the lock that changes it.
        const std::scoped_lock guard(m_OutageLocker);
        if (!m_Outage.open && dropped.expected)
            return false;
        first = !m_Outage.open;
        m_Outage.open = true;
        ++m_Outage.sends;
        m_Outage.bytes += bytes;
    }
    if (!first || dropped.loss.empty())
        return first;
    LogManager::Warning(dropped.loss, false);
    return false;
}

void NetBaseConnector::CountUnsentOfLoss(std::size_t sends, std::size_t bytes)
{
    const std::scoped_lock guard(m_OutageLocker);
    if (!m_Outage.open)
        return;
    m_Outage.sends += sends;
    m_Outage.bytes += bytes;
}

void NetBaseConnector::BeginOutage(std::string_view line)
{
    {
        const std::scoped_lock guard(m_OutageLocker);
        // Setting and testing in one locked step lets only one of two threads that report the same
        // loss write the line.
        if (std::exchange(m_Outage.open, true))
            return;
    }
    LogManager::Warning(line, false);
}

bool NetBaseConnector::InOutage() const
{
    const std::scoped_lock guard(m_OutageLocker);
    return m_Outage.open;
}

void NetBaseConnector::EndOutage(std::string_view line)
{
    Outage ended;
    {
        const std::scoped_lock guard(m_OutageLocker);
        // The record is taken and reset together, so the line is written outside the lock and a
        // later drop begins a new outage.
        ended = std::exchange(m_Outage, {});
    }
    if (!ended.open)
        return;
    LogManager::Warning(fmt::format("{}; {} while it was offline", line,
                                    ended.sends == 0
                                        ? std::string("nothing was left unsent")
                                        : fmt::format("{} of {} bytes {} not sent",
                                                      ended.sends == 1 ? std::string("1 send")
                                                                       : fmt::format("{} sends", ended.sends),
                                                      ended.bytes, ended.sends == 1 ? "was" : "were")),
                        false);
}

void NetBaseConnector::TriggerConnectedEvent()
{
    if (!m_ConnectedFunc)
        return;
    try
    {
        // The callback may install another while it runs: the copy keeps this one alive, and the
        // comparison below spares the new one. A throw skips the reset, so the callback stays
        // installed.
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
            // Starts at false for each callback, so one that leaves it alone answers false: true
            // followed by an untouched answer gives false.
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
