#pragma once

#include "engine/base/Type.h"
#include "engine/math/Vector.h"

namespace Orvane
{

/// The user's settings, as "Config.xml" in the cache folder keeps them.
class LocalSetting
{
public:
    int id = 0;

    /// A value that is not above 0 is ignored.
    int FrameRate() const { return m_FrameRate; }
    void SetFrameRate(int rate) { m_FrameRate = rate > 0 ? rate : m_FrameRate; }

    /// How many event names the bus has room for. A value that is not above 0 is ignored.
    int MaxEventCount() const { return m_MaxEventCount; }
    void SetMaxEventCount(int count) { m_MaxEventCount = count > 0 ? count : m_MaxEventCount; }

    int ResolutionWidth() const { return m_ResolutionWidth; }
    void SetResolutionWidth(int width) { m_ResolutionWidth = width; }
    int ResolutionHeight() const { return m_ResolutionHeight; }
    void SetResolutionHeight(int height) { m_ResolutionHeight = height; }
    Engine::Vector2 Resolution() const { return Engine::Vector2(m_ResolutionWidth, m_ResolutionHeight); }

    float MusicVolume() const { return m_MusicVolume; }
    void SetMusicVolume(float volume) { m_MusicVolume = volume; }
    float SoundVolume() const { return m_SoundVolume; }
    void SetSoundVolume(float volume) { m_SoundVolume = volume; }

private:
    int m_FrameRate = 60;
    int m_MaxEventCount = 1000;
    int m_ResolutionWidth = 1080;
    int m_ResolutionHeight = 1920;
    float m_MusicVolume = 0.2f;
    float m_SoundVolume = 0.5f;

    ORVANE_TYPE(LocalSetting, void, id)
    ORVANE_PROPERTIES(FrameRate, MaxEventCount, ResolutionWidth, ResolutionHeight, MusicVolume, SoundVolume)
};

} // namespace Orvane
