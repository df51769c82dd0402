/*
 * Turns a component's clip, volume, pitch and flags into a mixer Voice. Play creates the voice,
 * the setters pass changes on through Apply and Settings, and Stop destroys it together with its
 * position. Listeners are counted apart from this and only switch the audibility of the whole mix.
 */
#include "engine/audio/AudioSource.h"

#include "engine/math/Scalar.h"

namespace Orvane::Engine
{
namespace
{

constexpr float MaxPitch = 16.0f;

constinit int listenerCount = 0;

// The comparison is false for NaN too, so NaN becomes 0; 1.7 becomes 1 and -0.5 becomes 0.
float SafeVolume(float volume)
{
    return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

} // namespace

void AudioSource::SetClip(Ref<AudioClip> clip)
{
    if (std::exchange(m_Clip, clip) != clip)
        Stop();
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = SafeVolume(volume);
    Apply();
}

void AudioSource::SetPitch(float pitch)
{
    m_Pitch = pitch;
    Apply();
}

void AudioSource::SetMuted(bool muted)
{
    m_Mute = muted;
    Apply();
}

void AudioSource::SetLoops(bool loops)
{
    m_Loop = loops;
    Apply();
}

void AudioSource::Play()
{
    // Stop also clears m_Paused, so playing after a pause does not start a voice that stands
    // still.
    Stop();
    if (m_Clip && IsActiveAndEnabled())
        m_Voice.emplace(m_Clip->Samples(), Settings());
}

void AudioSource::Stop()
{
    m_Voice.reset();
    m_Paused = false;
}

void AudioSource::Pause()
{
    m_Paused = true;
    Apply();
}

void AudioSource::Resume()
{
    m_Paused = false;
    Apply();
}

bool AudioSource::IsPlaying() const
{
    // A voice that has run out stays in m_Voice until the next Stop or Play, so its end has to be
    // asked for.
    return m_Voice && !m_Paused && !m_Voice->HasEnded();
}

void AudioSource::OnEnable()
{
    if (playOnEnable)
        Play();
}

VoiceSettings AudioSource::Settings() const
{
    // m_Pitch keeps what was set and only the voice gets the clamped value: after SetPitch(20),
    // Pitch() returns 20 and the voice runs at 16.
    return {m_Mute ? 0.0f : SafeVolume(m_Volume), Clamp(m_Pitch, 0.0f, MaxPitch), m_Loop, m_Paused};
}

void AudioSource::Apply()
{
    if (m_Voice)
        m_Voice->Change(Settings());
}

void AudioListener::OnEnable()
{
    // A count, not a flag: with two listeners enabled, disabling one leaves 1 and the sound stays
    // on.
    Mixer::SetAudible(++listenerCount > 0);
}

void AudioListener::OnDisable()
{
    Mixer::SetAudible(--listenerCount > 0);
}

} // namespace Orvane::Engine
