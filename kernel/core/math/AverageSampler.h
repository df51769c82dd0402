#pragma once

#include "engine/base/Numeric.h"

namespace Orvane
{

/// A running mean. All samplers belong to one thread.
class AverageSampler
{
public:
    void Add(double sample)
    {
        m_SampleSum += sample;
        m_LatestSample = sample;
        m_SampleCount = Engine::WrappingAdd(m_SampleCount, 1);
        m_GlobalSampleIndex = ms_GlobalSampleIndexCounter;
        ms_GlobalSampleIndexCounter = Engine::WrappingAdd(ms_GlobalSampleIndexCounter, 1);
    }

    void Reset()
    {
        m_SampleCount = 0;
        m_SampleSum = 0.0;
        m_LatestSample = 0.0;
    }

    /// NaN without samples.
    double SampleAverage() const { return m_SampleSum / m_SampleCount; }
    double LatestSample() const { return m_LatestSample; }

    /// The place of the latest sample among those of all samplers.
    int GlobalSampleIndex() const { return m_GlobalSampleIndex; }

private:
    inline static int ms_GlobalSampleIndexCounter = 0;

    int m_GlobalSampleIndex = 0;
    int m_SampleCount = 0;
    double m_SampleSum = 0.0;
    double m_LatestSample = 0.0;
};

} // namespace Orvane
