#pragma once

#include <algorithm>

namespace Orvane::Engine
{

/// Lets things through at a steady rate, with room for a burst: it holds up to `burst` tokens, gains
/// `perSecond` of them each second, and each thing let through spends one. It starts full, or with the
/// tokens given. The times are in seconds of any clock that does not go back; one that does is taken as
/// standing still.
class TokenBucket
{
public:
    TokenBucket(double perSecond, double burst, double now)
        : m_PerSecond(std::max(perSecond, 0.0)), m_Burst(std::max(burst, 1.0)), m_Tokens(m_Burst), m_Last(now)
    {
    }
    TokenBucket(double perSecond, double burst, double now, double tokens)
        : TokenBucket(perSecond, burst, now)
    {
        m_Tokens = std::clamp(tokens, 0.0, m_Burst);
    }

    /// Spends a token if one is there at `now`; whether it was.
    bool TryTake(double now)
    {
        Fill(now);
        if (m_Tokens < 1.0)
            return false;
        m_Tokens -= 1.0;
        return true;
    }

    /// Spends a token at `now`, there or not, and says how many seconds pass until the bucket is even again:
    /// 0 when the token was there, and for a bucket that never fills.
    double Take(double now)
    {
        Fill(now);
        m_Tokens -= 1.0;
        return m_Tokens >= 0.0 || m_PerSecond <= 0.0 ? 0.0 : -m_Tokens / m_PerSecond;
    }

    /// Whether it holds its whole burst at `now`, as one made then does.
    bool IsFull(double now)
    {
        Fill(now);
        return m_Tokens >= m_Burst;
    }

    /// Lets `seconds` pass without filling the bucket: a time in which it stood still.
    void Stand(double seconds) { m_Last += std::max(seconds, 0.0); }

private:
    void Fill(double now)
    {
        m_Tokens = std::min(m_Burst, m_Tokens + std::max(now - m_Last, 0.0) * m_PerSecond);
        m_Last = std::max(now, m_Last);
    }

    double m_PerSecond;
    double m_Burst;
    double m_Tokens;
    double m_Last;
};

} // namespace Orvane::Engine
