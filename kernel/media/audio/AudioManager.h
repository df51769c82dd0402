#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/content/Handle.h"

#include "engine/base/OrderedMap.h"

namespace Orvane
{

/// The music and sound player of the whole system. One looping music track plays on the music source and
/// short sounds on the sound source or on a ring of extra sources. Clips are loaded once per audio id (the
/// audio table gives each id its address) and kept until a clear; at most `RegisterSoundLimit` + 1 copies of
/// one sound overlap. The volumes live in the user settings.
///
/// `Initialize` takes the sources from the children of the "Driver" object and listens to the mute and volume
/// events until `Exit`; `Tick` runs every frame; `ClearSound` runs at each scene change. Main thread only.
class AudioManager
{
public:
    /// The clip of one audio id: idle, loading, or held.
    class Element
    {
    public:
        using Loaded = std::function<void(int audioID, Engine::Ref<Engine::AudioClip> clip)>;

        explicit Element(int id);

        /// Calls `loaded` at once when the clip is held; a request during a load is dropped.
        void Load(Loaded loaded);
        /// Releases the clip, or once the load has ended when one is under way.
        void Unload();
        void Release();
        /// True when it released.
        bool Tick();

        int ID() const { return m_ID; }
        const std::string& Name() const { return m_Name; }
        bool IsLoading() const { return m_Loading; }
        Engine::Ref<Engine::AudioClip> Clip() const { return m_Clip; }

    private:
        friend class AudioManager;

        bool m_Loading = false;
        int m_ID = -1;
        std::string m_Name;
        Engine::AssetHandle<Engine::AudioClip> m_Handle;
        Engine::Ref<Engine::AudioClip> m_Clip;
        std::weak_ptr<Element> m_Self;
    };

    AudioManager() = delete;

    static void Initialize();
    static void Exit();
    static void Clear();
    static void Tick();

    static void MusicPlay(int audioID);
    /// A weighted random id of the map.
    static void MusicPlay(const Engine::OrderedMap<int, int>& weight);
    static void MusicStop();
    static void MusicPause();
    static void MusicResume();
    static void ClearMusic();

    static void SoundPlay(int audioID);
    static void SoundStop();
    static void ClearSound();

    static void MusicOn();
    static void MusicOff();
    static void SoundOn();
    static void SoundOff();
    static void ChangeMusicVolume(float volume) { SetMusicVolume(volume); }
    static void ChangeSoundVolume(float volume) { SetSoundVolume(volume); }

    /// From 0 to 1; above 0.95 counts as 1 and below 0.05 as 0. Setting one saves the settings.
    static float MusicVolume();
    static void SetMusicVolume(float volume);
    static float SoundVolume();
    static void SetSoundVolume(float volume);

    static Engine::Ref<Engine::AudioSource> MusicSource();
    static Engine::Ref<Engine::AudioSource> SoundSource();
    static Engine::Ref<Engine::AudioSource> AvatarSource();

    static void RegisterSoundAS(Engine::Ref<Engine::AudioSource> soundAS);
    static void UnregisterSoundAS(Engine::Ref<Engine::AudioSource> soundAS);
    /// Ignored unless above 0.
    static void RegisterSoundLimit(int limit);

    /// How many copies of the sound count as playing.
    static int GetSoundSameCount(int audioID);

private:
    static std::shared_ptr<Element> GetElement(int id);
    static void PlayMusic(int audioID, Engine::Ref<Engine::AudioClip> clip);
    static void PlaySound(int audioID, Engine::Ref<Engine::AudioClip> clip);
    static bool CheckSound(int audioID);
    static bool FindSoundAS(Engine::Ref<Engine::AudioSource>& soundAS);
    static void SoundAccumulation(int audioID);
    static void SoundDecrease(int audioID, std::uint64_t clearing);
    static void AddSoundBuffer(const std::shared_ptr<Element>& element);
    static void ClearSoundBuffer();
    static void AddUnloadBuffer(const std::shared_ptr<Element>& element);
    static void TakeFromUnloadBuffer(const std::shared_ptr<Element>& element);
    static void UnloadCurrentMusic();
    static void SetVolume(const Engine::Ref<Engine::AudioSource>& source, float volume);
    static void Listen(bool on);
};

/// Gives the audio manager extra sound sources when it starts: children "SoundAS0", "SoundAS1" and so on.
class SoundAudioSourceRegister final : public Engine::Component
{
public:
    int m_SameLimit = 5;
    int m_Number = -1;

private:
    void OnStart() override;

    ORVANE_TYPE(SoundAudioSourceRegister, Engine::Component, m_SameLimit, m_Number)
};

/// Mutes the audio of a pooled effect copy unless it was signed with tag 0 and without the clone flag.
class EffectAudioController final : public Engine::Component
{
public:
    void Signature(int tag, bool clone);
    void Mute(bool mute);
    void MuteOn() { Mute(true); }
    void MuteOff() { Mute(false); }

    bool m_Clone = false;
    int m_Tag = -1;

private:
    void OnCreate() override;

    Engine::Ref<Engine::AudioSource> m_Src;

    ORVANE_TYPE(EffectAudioController, Engine::Component, m_Clone, m_Tag)
};

/// Mutes the audio sources at and below an object, switched-off ones included.
class AudioUtils
{
public:
    AudioUtils() = delete;

    /// With `single`, only the first source.
    static void MuteOn(Engine::Ref<Engine::Transform> transform, bool single);
    static void MuteOff(Engine::Ref<Engine::Transform> transform, bool single);

private:
    static void SetMuted(Engine::Ref<Engine::Transform> transform, bool single, bool muted);
};

} // namespace Orvane
