#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Orvane::Engine
{

/// One moment of stereo sound.
struct AudioFrame
{
    float left = 0.0f;
    float right = 0.0f;
};

using AudioSamples = std::vector<AudioFrame>;

/// How a voice sounds.
struct VoiceSettings
{
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

/// One sound in the mix. It falls silent when it is destroyed.
class Voice
{
public:
    Voice(std::shared_ptr<const AudioSamples> samples, const VoiceSettings& settings);
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;
    ~Voice();

    void Change(const VoiceSettings& settings);
    bool HasEnded() const;

private:
    friend class Mixer;

    void AddTo(std::span<AudioFrame> output);

    std::shared_ptr<const AudioSamples> m_Samples;
    VoiceSettings m_Settings;
    double m_Position = 0.0;
};

/// Adds up the voices for the sound device, which is opened on first use. Without a device the mix runs at
/// the same pace and goes nowhere. Any thread may use it.
class Mixer
{
public:
    static constexpr int mc_SampleRate = 48000;

    /// Decodes an Ogg or WAV file to the mixer's rate. Throws `std::runtime_error` for one that is damaged.
    static AudioSamples Decode(std::string_view file);

    /// Voices play on while the mix is inaudible.
    static void SetAudible(bool audible);
    static bool IsAudible();

    /// A driven mixer gives the device silence and moves on only in `Mix`.
    static void SetDriven(bool driven);

    /// Overwrites `output` with the next stretch of the mix.
    static void Mix(std::span<AudioFrame> output);
};

} // namespace Orvane::Engine
