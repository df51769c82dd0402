#pragma once

#include "engine/audio/Mixer.h"
#include "engine/scene/Asset.h"

namespace Orvane::Engine
{

/// A decoded sound. The content system makes one of every ".ogg" and ".wav" file.
class AudioClip final : public Asset
{
public:
    explicit AudioClip(AudioSamples samples = {});

    /// In seconds.
    float Length() const { return float(m_Samples->size()) / Mixer::mc_SampleRate; }

    const std::shared_ptr<const AudioSamples>& Samples() const { return m_Samples; }

private:
    std::shared_ptr<const AudioSamples> m_Samples;

    ORVANE_TYPE(AudioClip, Asset)
};

} // namespace Orvane::Engine
