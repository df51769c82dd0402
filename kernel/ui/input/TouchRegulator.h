#pragma once

namespace Orvane
{

/// Spaces out detections in game time. A period of 0 is always ready, a negative one never.
class TouchRegulator
{
public:
    TouchRegulator() = default;
    explicit TouchRegulator(float period);

    /// A positive period is kept, zero is 0 and a negative one -1; a value that is no number changes nothing.
    void SetPeriod(float period);
    float Period() const { return m_Period; }

    /// The next detection is allowed from now on.
    void Reset();

    /// True when a detection is allowed now, which then consumes a period.
    bool IsReady();

private:
    float m_NextTime = 0.0f;
    float m_Period = 0.0f;
};

} // namespace Orvane
