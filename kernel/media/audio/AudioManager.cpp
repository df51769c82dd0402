/*
 * Plays one looping music track and overlapping one-shot sounds by number, with all static
 * functions sharing one process-wide `AudioState`. A request goes through `GetElement`, which gets
 * the asset name from a data table, to `Element::Load`, whose callback ends in `PlayMusic` or
 * `PlaySound`; both check again that the audio is still wanted. An element given up while it loads
 * waits in the unload buffer until `Tick` can release it. `Initialize` comes before the play
 * requests, which return early without their source. The components at the end add sound sources
 * and mute effects.
 */
#include "kernel/media/audio/AudioManager.h"

#include "engine/base/Immortal.h"
#include "engine/base/OrderedSet.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/AudioSOConfig.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_VolumeFull = 0.95f;
constexpr float mc_VolumeSilent = 0.05f;
constexpr float mc_MillisecondsPerSecond = 1000.0f;

using ElementPtr = std::shared_ptr<AudioManager::Element>;

struct AudioState
{
    bool musicMute = false;
    bool soundMute = false;
    int soundSameLimit = 5;
    // The next entry of `soundSrc` to use. It may be past the end, and `FindSoundAS` wraps it
    // before reading.
    int soundSrcIndex = 0;
    Ref<AudioSource> musicAS;
    Ref<AudioSource> soundAS;
    Ref<AudioSource> avatarAS;
    ElementPtr musicCurrent;
    std::vector<Ref<AudioSource>> soundSrc;
    std::vector<ElementPtr> unloadBuffer;
    // The sounds requested since the last clear. `PlaySound` refuses an element that is not in
    // here.
    OrderedSet<ElementPtr> soundBuffer;
    std::map<int, ElementPtr> elements;
    // For each audio id, the plays whose timer has not run out yet.
    std::map<int, int> soundSameCount;
    /// Grows at every clear of the sounds, so that the overlap timers of an earlier scene change nothing.
    std::uint64_t soundClearing = 0;
    bool listening = false;
};

AudioState& State()
{
    return Immortal<AudioState>();
}

// Values near the ends snap to them: 0.97 becomes 1 and 0.03 becomes 0, while 0.5 stays. Both
// comparisons are strict, so the limits themselves are kept.
float SnapVolume(float volume)
{
    if (volume > mc_VolumeFull)
        return 1.0f;
    if (volume < mc_VolumeSilent)
        return 0.0f;
    return volume;
}

// Null when the driver, the child or its component is missing, which is why the users of the
// sources test them first.
Ref<AudioSource> SourceOf(const Ref<SceneObject>& driver, std::string_view child)
{
    const Ref<Transform> node = driver ? driver->GetTransform().Find(child) : nullptr;
    return node ? node->Owner().GetComponent<AudioSource>() : nullptr;
}

void Start(const Ref<AudioSource>& source, const Ref<AudioClip>& clip, float volume, bool mute, bool loop)
{
    source->SetClip(clip);
    source->SetPitch(1.0f);
    source->SetVolume(volume);
    source->SetMuted(mute);
    source->SetLoops(loop);
    source->Play();
}

} // namespace

AudioManager::Element::Element(int id) : m_ID(id) {}

// Hands the clip to `loaded` at once if it is held, otherwise when the asset arrives. During a
// running load a further callback is dropped, so two requests for one sound in that time lead to
// one play.
void AudioManager::Element::Load(Loaded loaded)
{
    if (m_ID <= 0)
        return;
    if (m_Clip)
        return loaded(m_ID, m_Clip);
    if (m_Loading)
    {
        return LogManager::Debug(fmt::format(
            "AudioManager the audio is requested to load several times during loading( {} => {} )", m_ID,
            m_Name));
    }
    // The name is empty until the table row has been delivered, and stays so if there is no row.
    // Such a request ends here without calling `loaded`.
    if (m_Name.empty())
        return;
    // Set before the request: a callback that ran inside the call would otherwise clear the flag
    // first and leave it set for good.
    m_Loading = true;
    // The callback holds no share in the element, so a pending load does not keep it alive. If the
    // element is gone, the handle is released right there.
    const std::weak_ptr<Element> self = m_Self;
    AddressManager::LoadAssetAsync<AudioClip>(
        m_Name,
        AddressManager::Loaded<Ref<AudioClip>>(
            [self, loaded = std::move(loaded)](Ref<AudioClip> clip, const AssetHandle<AudioClip>& handle) {
                const ElementPtr element = self.lock();
                if (!element)
                    return handle.Release();
                // Cleared before the clip is tested, so that a failed load can be tried again and
                // `Tick` can drop the element from the unload buffer.
                element->m_Loading = false;
                if (!clip)
                {
                    handle.Release();
                    return LogManager::Error(fmt::format("AudioManager load audio clip is null: {} => {}",
                                                         element->m_ID, element->m_Name));
                }
                // Gives back whatever is still held before the new handle overwrites it.
                element->Release();
                element->m_Handle = handle;
                element->m_Clip = clip;
                loaded(element->m_ID, clip);
            }));
}

// A running load has no handle to give back yet, so the element is parked until `Tick` finds the
// load finished.
void AudioManager::Element::Unload()
{
    if (m_Loading)
        AddUnloadBuffer(m_Self.lock());
    else
        Release();
}

void AudioManager::Element::Release()
{
    if (!m_Clip && !m_Handle.IsValid())
        return;
    m_Handle.Release();
    m_Handle = {};
    m_Clip = nullptr;
}

// Returns true once the element is released and may leave the unload buffer.
bool AudioManager::Element::Tick()
{
    if (m_Loading)
        return false;
    Release();
    return true;
}

void AudioManager::Initialize()
{
    LogManager::Info("-----AudioManager Initialize-----");
    AudioState& state = State();
    const Ref<SceneObject> driver = SceneObject::Find("Driver");
    state.musicAS = SourceOf(driver, "MusicSource");
    state.soundAS = SourceOf(driver, "SoundSource");
    state.avatarAS = SourceOf(driver, "AvatarSource");
    Listen(true);
}

void AudioManager::Exit()
{
    // Stops the events first, so none of them reaches a manager that is being emptied.
    Listen(false);
    Clear();
    AudioState& state = State();
    for (const auto& [id, element] : state.elements)
        element->Release();
    // `Clear` may have parked loading elements in the unload buffer, so both containers are
    // emptied. A load that ends after its element's last owner is gone then only releases its
    // handle.
    state.elements.clear();
    state.unloadBuffer.clear();
    state.soundSrc.clear();
    state.soundSrcIndex = 0;
}

void AudioManager::Listen(bool on)
{
    AudioState& state = State();
    if (state.listening == on)
        return;
    state.listening = on;
    // One list of events serves both adding and removing, so the two cannot drift apart. The early
    // return above keeps a repeated `Initialize` from adding the listeners twice.
    const auto listen = on ? &EventDispatcher::AddEventListener : &EventDispatcher::RemoveEventListener;
    using Events::AudioEvent;
    listen(AudioEvent::MusicOn, Action(&AudioManager::MusicOn));
    listen(AudioEvent::MusicOff, Action(&AudioManager::MusicOff));
    listen(AudioEvent::SoundOn, Action(&AudioManager::SoundOn));
    listen(AudioEvent::SoundOff, Action(&AudioManager::SoundOff));
    listen(AudioEvent::ChangeMusicVolume, Action(&AudioManager::ChangeMusicVolume));
    listen(AudioEvent::ChangeSoundVolume, Action(&AudioManager::ChangeSoundVolume));
}

void AudioManager::Clear()
{
    ClearMusic();
    ClearSound();
}

void AudioManager::Tick()
{
    std::vector<ElementPtr>& buffer = State().unloadBuffer;
    // Runs from the back, so an erase moves no entry that is still to be visited. The index is
    // tested again in case a release has shortened the buffer.
    for (std::size_t index = buffer.size(); index-- > 0;)
    {
        if (index < buffer.size() && buffer[index]->Tick())
            buffer.erase(buffer.begin() + std::ptrdiff_t(index));
    }
}

// Returns the one element of this id, creating it at the first request. Its name may arrive later,
// and an id of 0 or less never asks the table for one.
std::shared_ptr<AudioManager::Element> AudioManager::GetElement(int id)
{
    AudioState& state = State();
    if (const auto found = state.elements.find(id); found != state.elements.end())
        return found->second;
    ElementPtr element = std::make_shared<Element>(id);
    element->m_Self = element;
    state.elements.emplace(id, element);
    if (id > 0)
    {
        const std::weak_ptr<Element> weak = element;
        DataSOManager::AsyncGet<AudioSOConfig>([weak, id](const AudioSOConfig& table) {
            const ElementPtr live = weak.lock();
            if (const AudioSOData* row = live ? table.Get(id) : nullptr)
                live->m_Name = row->assetKey;
        });
    }
    return element;
}

void AudioManager::AddUnloadBuffer(const std::shared_ptr<Element>& element)
{
    std::vector<ElementPtr>& buffer = State().unloadBuffer;
    // An element is parked once, however often its unload is requested.
    if (element && std::ranges::find(buffer, element) == buffer.end())
        buffer.push_back(element);
}

// Cancels a pending unload when the audio is wanted again; otherwise `Tick` would release the clip
// as soon as its load ended.
void AudioManager::TakeFromUnloadBuffer(const std::shared_ptr<Element>& element)
{
    std::erase(State().unloadBuffer, element);
}

void AudioManager::UnloadCurrentMusic()
{
    // The field is emptied before the unload, so nothing run by it still sees the old track as
    // current.
    if (const ElementPtr current = std::exchange(State().musicCurrent, nullptr))
        current->Unload();
}

// A request for the track that is already playing changes nothing, and the same track after a stop
// starts again. While music is muted the request is dropped, not kept for later.
void AudioManager::MusicPlay(int audioID)
{
    AudioState& state = State();
    if (audioID < 1 || state.musicMute || !state.musicAS)
        return;
    const ElementPtr element = GetElement(audioID);
    if (element == state.musicCurrent)
    {
        if (state.musicAS->IsPlaying())
            return;
    }
    else
    {
        if (state.musicAS->IsPlaying())
            state.musicAS->Stop();
        UnloadCurrentMusic();
        TakeFromUnloadBuffer(element);
        // Must be set before `Load`, which may call `PlayMusic` at once for a held clip; that
        // function refuses an id other than the current one.
        state.musicCurrent = element;
    }
    element->Load(&AudioManager::PlayMusic);
}

void AudioManager::MusicPlay(const OrderedMap<int, int>& weight)
{
    const AudioState& state = State();
    if (weight.empty() || state.musicMute || !state.musicAS)
        return;
    MusicPlay(RandomUtils::GetProbabilityInt(weight));
}

void AudioManager::PlayMusic(int audioID, Ref<AudioClip> clip)
{
    const AudioState& state = State();
    // A track that was replaced while it loaded stays silent.
    if (!state.musicAS || !clip || !state.musicCurrent || state.musicCurrent->m_ID != audioID)
        return;
    Start(state.musicAS, clip, MusicVolume(), state.musicMute, true);
}

void AudioManager::MusicStop()
{
    const Ref<AudioSource>& source = State().musicAS;
    if (source && source->IsPlaying())
        source->Stop();
}

void AudioManager::MusicPause()
{
    if (const Ref<AudioSource>& source = State().musicAS)
        source->Pause();
}

void AudioManager::MusicResume()
{
    if (const Ref<AudioSource>& source = State().musicAS)
        source->Resume();
}

void AudioManager::ClearMusic()
{
    // The source stops before its clip is given up.
    MusicStop();
    UnloadCurrentMusic();
}

void AudioManager::SoundPlay(int audioID)
{
    AudioState& state = State();
    if (audioID < 1 || state.soundMute || !state.soundAS)
        return;
    const ElementPtr element = GetElement(audioID);
    // Entered before `Load` for the same reason as the current track: a held clip reaches
    // `PlaySound` inside the call, which looks the element up in this buffer.
    AddSoundBuffer(element);
    TakeFromUnloadBuffer(element);
    element->Load(&AudioManager::PlaySound);
}

void AudioManager::PlaySound(int audioID, Ref<AudioClip> clip)
{
    AudioState& state = State();
    if (!clip)
        return;
    // A sound whose scene was cleared while it loaded stays silent.
    const auto element = state.elements.find(audioID);
    if (element == state.elements.end() || !state.soundBuffer.contains(element->second))
        return;
    if (!CheckSound(audioID))
        return;
    Ref<AudioSource> source;
    if (!FindSoundAS(source))
        return;
    // Counted only after a source is found, so each count has a timer that takes it back. A clip
    // of 1.2345 seconds gets a timer of 1234 milliseconds.
    SoundAccumulation(audioID);
    const std::uint64_t clearing = state.soundClearing;
    const auto milliseconds = Saturate<std::uint32_t>(std::floor(clip->Length() * mc_MillisecondsPerSecond));
    TimerManager::AddTimer(milliseconds, [audioID, clearing] { SoundDecrease(audioID, clearing); });
    Start(source, clip, SoundVolume(), state.soundMute, false);
}

// Compares the count before the new sound is added: with a limit of 5, a count of 5 still passes
// and a count of 6 does not.
bool AudioManager::CheckSound(int audioID)
{
    return GetSoundSameCount(audioID) <= State().soundSameLimit;
}

// Takes the registered sources in turn, without asking whether one is still playing. With three of
// them the index goes 0, 1, 2 and wraps at 3. An empty list or a null entry falls back to the
// default source.
bool AudioManager::FindSoundAS(Ref<AudioSource>& soundAS)
{
    AudioState& state = State();
    if (state.soundSrc.empty())
        soundAS = state.soundAS;
    else
    {
        // Tested before the read because `UnregisterSoundAS` may have shortened the list since the
        // last call.
        if (state.soundSrcIndex >= std::ssize(state.soundSrc))
            state.soundSrcIndex = 0;
        soundAS = state.soundSrc[std::size_t(state.soundSrcIndex++)];
        if (!soundAS)
            soundAS = state.soundAS;
    }
    return static_cast<bool>(soundAS);
}

void AudioManager::SoundAccumulation(int audioID)
{
    ++State().soundSameCount[audioID];
}

void AudioManager::SoundDecrease(int audioID, std::uint64_t clearing)
{
    AudioState& state = State();
    // A timer started under clearing 2 does nothing once the number is 3; otherwise it would take
    // one from the count of a newer sound.
    if (clearing != state.soundClearing)
        return;
    if (const auto found = state.soundSameCount.find(audioID); found != state.soundSameCount.end())
        found->second = std::max(0, found->second - 1);
}

int AudioManager::GetSoundSameCount(int audioID)
{
    // The lookup adds an entry of 0 for an id not seen before.
    return State().soundSameCount[audioID];
}

void AudioManager::AddSoundBuffer(const std::shared_ptr<Element>& element)
{
    State().soundBuffer.insert(element);
}

void AudioManager::ClearSoundBuffer()
{
    AudioState& state = State();
    // The set is taken out of the state before the walk, so an unload cannot change what is being
    // walked.
    for (const ElementPtr& element : std::exchange(state.soundBuffer, {}))
    {
        // An element may serve as sound and as music at once, and the current track still needs
        // its clip.
        if (element != state.musicCurrent)
            element->Unload();
    }
}

void AudioManager::SoundStop()
{
    const AudioState& state = State();
    if (state.soundAS)
        state.soundAS->Stop();
    for (const Ref<AudioSource>& source : state.soundSrc)
    {
        if (source)
            source->Stop();
    }
}

void AudioManager::ClearSound()
{
    // Sources stop before their clips are released. The new clearing number then cuts off the
    // timers that belong to the counts just dropped.
    SoundStop();
    ClearSoundBuffer();
    AudioState& state = State();
    state.soundSameCount.clear();
    ++state.soundClearing;
}

void AudioManager::MusicOn()
{
    State().musicMute = false;
    if (const Ref<AudioSource>& source = State().musicAS)
        source->SetMuted(false);
}

// The track is muted, not stopped, and new music requests are refused until `MusicOn`. Switching
// on starts none of the refused ones.
void AudioManager::MusicOff()
{
    State().musicMute = true;
    if (const Ref<AudioSource>& source = State().musicAS)
        source->SetMuted(true);
}

void AudioManager::SoundOn()
{
    State().soundMute = false;
    if (const Ref<AudioSource>& source = State().soundAS)
        source->SetMuted(false);
}

void AudioManager::SoundOff()
{
    State().soundMute = true;
    if (const Ref<AudioSource>& source = State().soundAS)
        source->SetMuted(true);
}

float AudioManager::MusicVolume()
{
    return SystemConfig::Setting().MusicVolume();
}

void AudioManager::SetMusicVolume(float volume)
{
    // The snapped value is both stored and applied, so the setting and the source agree.
    // `PlayMusic` reads the setting again for each start.
    volume = SnapVolume(volume);
    SystemConfig::Setting().SetMusicVolume(volume);
    SetVolume(State().musicAS, volume);
    SystemConfig::SaveConfig();
}

float AudioManager::SoundVolume()
{
    return SystemConfig::Setting().SoundVolume();
}

void AudioManager::SetSoundVolume(float volume)
{
    volume = SnapVolume(volume);
    SystemConfig::Setting().SetSoundVolume(volume);
    const AudioState& state = State();
    SetVolume(state.soundAS, volume);
    for (const Ref<AudioSource>& source : state.soundSrc)
        SetVolume(source, volume);
    SystemConfig::SaveConfig();
}

void AudioManager::SetVolume(const Ref<AudioSource>& source, float volume)
{
    if (source)
        source->SetVolume(volume);
}

Ref<AudioSource> AudioManager::MusicSource()
{
    return State().musicAS;
}

Ref<AudioSource> AudioManager::SoundSource()
{
    return State().soundAS;
}

Ref<AudioSource> AudioManager::AvatarSource()
{
    return State().avatarAS;
}

// Null is ignored. A source registered twice gets two turns in the rotation, and one unregistering
// removes one of them.
void AudioManager::RegisterSoundAS(Ref<AudioSource> soundAS)
{
    if (soundAS)
        State().soundSrc.push_back(soundAS);
}

void AudioManager::UnregisterSoundAS(Ref<AudioSource> soundAS)
{
    std::vector<Ref<AudioSource>>& sources = State().soundSrc;
    if (const auto found = std::ranges::find(sources, soundAS); found != sources.end())
        sources.erase(found);
}

void AudioManager::RegisterSoundLimit(int limit)
{
    // A limit of 0 or less leaves the previous one in force.
    if (limit > 0)
        State().soundSameLimit = limit;
}

void SoundAudioSourceRegister::OnStart()
{
    for (int index = 0; index < m_Number; ++index)
    {
        const Ref<SceneObject> child = SceneObject::Create(fmt::format("SoundAS{}", index), &GetTransform());
        // The child stays inactive until `playOnEnable` is off, so that activating it does not
        // start the source.
        child->SetActive(false);
        child->GetTransform().SetLocalPosition(Vector3(0.0f));
        const Ref<AudioSource> source = child->AddComponent<AudioSource>();
        source->playOnEnable = false;
        AudioManager::RegisterSoundAS(source);
        child->SetActive(true);
    }
    if (m_SameLimit > 0)
        AudioManager::RegisterSoundLimit(m_SameLimit);
}

void EffectAudioController::OnCreate()
{
    m_Src = Owner().GetComponentInChildren<AudioSource>(Inactive::Include);
}

// Only an original with tag 0 stays audible: tag 0 as a clone, or tag 3 in either case, is muted.
void EffectAudioController::Signature(int tag, bool clone)
{
    m_Tag = tag;
    m_Clone = clone;
    Mute(tag != 0 || clone);
}

void EffectAudioController::Mute(bool mute)
{
    if (m_Src)
        m_Src->SetMuted(mute);
}

void AudioUtils::MuteOn(Ref<Transform> transform, bool single)
{
    SetMuted(transform, single, true);
}

void AudioUtils::MuteOff(Ref<Transform> transform, bool single)
{
    SetMuted(transform, single, false);
}

// Reaches sources on inactive objects too. With `single` it ends after the first source found.
void AudioUtils::SetMuted(Ref<Transform> transform, bool single, bool muted)
{
    if (!transform)
        return;
    for (const Ref<AudioSource>& source :
         transform->Owner().GetComponentsInChildren<AudioSource>(Inactive::Include))
    {
        source->SetMuted(muted);
        if (single)
            return;
    }
}

} // namespace Orvane
