#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace Orvane::Engine
{

/// Plays one clip at a time, equally loud wherever it is. Disabling it stops the sound.
class AudioSource final : public Component
{
public:
    /// Whether it starts by itself whenever it is enabled with a clip.
    bool playOnEnable = true;

    /// Another clip stops the one that plays.
    Ref<AudioClip> Clip() const { return m_Clip; }
    void SetClip(Ref<AudioClip> clip);

    /// Held within 0 to 1.
    float Volume() const { return m_Volume; }
    void SetVolume(float volume);

    /// The speed of playing.
    float Pitch() const { return m_Pitch; }
    void SetPitch(float pitch);

    /// A muted source plays on, unheard.
    bool IsMuted() const { return m_Mute; }
    void SetMuted(bool muted);

    bool Loops() const { return m_Loop; }
    void SetLoops(bool loops);

    /// From the start. Nothing plays without a clip, or while the source is not active and enabled.
    void Play();
    void Stop();
    void Pause();
    void Resume();

    /// False while it is paused.
    bool IsPlaying() const;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    VoiceSettings Settings() const;
    void Apply();

    Ref<AudioClip> m_Clip;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_Mute = false;
    bool m_Loop = false;
    bool m_Paused = false;
    std::optional<Voice> m_Voice;

    ORVANE_TYPE(AudioSource, Component, playOnEnable, m_Clip, m_Volume, m_Pitch, m_Mute, m_Loop)
};

/// Sound is heard only while a listener is enabled.
class AudioListener final : public Component
{
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(AudioListener, Component)
};

} // namespace Orvane::Engine
