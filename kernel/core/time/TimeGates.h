#pragma once

namespace Orvane
{

// Gates that their owner polls each frame. They count game time, or with `real` the time since start-up.

/// Lets a caller pass at most once in a period. Missed passes are not made up.
class TimeRegulator
{
public:
    TimeRegulator() = default;
    explicit TimeRegulator(bool real) : m_Real(real) {}
    explicit TimeRegulator(float updatePerSecond) : TimeRegulator(false, updatePerSecond) {}
    TimeRegulator(bool real, float updatePerSecond) : m_Real(real) { SetPeriodPerSecond(updatePerSecond); }

    /// In seconds. 0 means always ready, and -1 never.
    float Period() const { return m_Period; }

    /// Despite the names this takes the period, in seconds; any negative one means never. It also resets.
    void SetPeriodPerSecond(float updatePerSecond);

    /// The same in milliseconds.
    void SetPeriod(int period);

    /// Allows a pass at once.
    void Reset();

    /// A true answer is the pass, and starts the next period.
    bool IsReady();

private:
    bool m_Real = false;
    float m_Period = 0.0f;
    float m_Next = 0.0f;
};

/// Holds a caller back once, for a given time.
class TimeSwitcher
{
public:
    explicit TimeSwitcher(bool real) : m_Real(real) {}

    /// Replaces any hold. A time of 0 or less changes nothing.
    void Delay(float second);

    /// False during a hold.
    bool IsReady();

private:
    bool m_Real;
    float m_Next = 0.0f;
};

} // namespace Orvane
