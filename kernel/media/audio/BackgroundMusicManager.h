#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/content/AssetReference.h"
#include "engine/content/Handle.h"

#include <map>

// Music and sounds authored into a scene rather than looked up in the audio table. There are no cross-fades:
// a new track stops the old one at once. The managers' own sources keep their volume and mute; the audio
// manager's settings do not apply to them.

namespace Orvane
{

/// Plays the background tracks of its list on its own source, with a stack of priority tracks and a fallback
/// to the scene's track. It holds at most one loaded clip. The one created last is the instance.
class BackgroundMusicManager final : public Engine::Component
{
public:
    struct MusicElement
    {
        bool loop = false;
        int id = 0;
        std::string name;
        Engine::AssetReference audio;

        ORVANE_TYPE(MusicElement, void, loop, id, name, audio)
    };

    static Engine::Ref<BackgroundMusicManager> Instance();
    static void ClearPriority();
    static Engine::Ref<Engine::AudioSource> GetAudioSource();

    /// Nothing for the current track, even after it has ended.
    void PlayMusic(int id);
    /// The track ends its turn; when it was current, the top of the priority stack or the scene's track
    /// follows.
    void RevertMusic(int id);

    int CurrentID() const { return m_CurrentID; }
    const std::vector<int>& Priority() const { return m_Priority; }

    std::vector<MusicElement> elements;
    int m_SceneID = 0;
    Engine::Ref<Engine::AudioSource> m_Source;

private:
    void OnCreate() override;
    void OnDestroy() override { StopMusic(); }

    void Start(const MusicElement& element);
    void StopMusic();

    int m_CurrentID = 0;
    Engine::AnyHandle m_MusicHandle;
    std::vector<int> m_Priority;
    std::map<int, MusicElement> m_Elements;
    /// Counts the tracks started, so that a clip that arrives for an earlier one is let go.
    std::uint64_t m_Started = 0;

    ORVANE_TYPE(BackgroundMusicManager, Engine::Component, elements, m_SceneID, m_Source)
};

/// Plays the one-shot sounds of its list on its own source. The one created last is the instance.
class SimpleSoundManager final : public Engine::Component
{
public:
    struct SoundElement
    {
        int id = 0;
        std::string name;
        Engine::Ref<Engine::AudioClip> audio;

        ORVANE_TYPE(SoundElement, void, id, name, audio)
    };

    static Engine::Ref<SimpleSoundManager> Instance();
    static Engine::Ref<Engine::AudioSource> GetAudioSource();

    void PlaySound(int id);

    std::vector<SoundElement> elements;
    Engine::Ref<Engine::AudioSource> m_Source;

private:
    void OnCreate() override;

    std::map<int, SoundElement> m_Elements;

    ORVANE_TYPE(SimpleSoundManager, Engine::Component, elements, m_Source)
};

/// Starts a music of the audio manager when its scene starts.
class BackgroundMusicTrigger final : public Engine::Component
{
public:
    int m_MusicID = -1;

private:
    void OnStart() override;

    ORVANE_TYPE(BackgroundMusicTrigger, Engine::Component, m_MusicID)
};

} // namespace Orvane
