#pragma once

#include <memory>
#include <string>

namespace Orvane::Engine
{

/// One ICMP echo request, sent in the background as soon as it is made. Poll `IsDone` from any thread.
/// A request that fails (no route, no answer within the timeout, or no right to send) ends with a time of -1,
/// so that it never reads as a good one. Destroying it abandons the wait within a few milliseconds.
class Ping
{
public:
    static constexpr int mc_TimeoutMilliseconds = 2000;

    /// An IPv4 address or a host name.
    explicit Ping(std::string address);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    bool IsDone() const;
    /// The round trip in milliseconds once done; -1 for a failure and while it runs.
    int Time() const;

private:
    struct State;
    std::shared_ptr<State> m_State;
};

} // namespace Orvane::Engine
