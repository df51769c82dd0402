/*
 * Plays music and sounds authored into a scene, on sources the two manager components hold
 * themselves. Creating a manager publishes it in a shared slot and turns its authored list into a
 * map by id, which the play calls then search. A music request picks a track and passes it to one
 * start routine, which stops the old track, loads the new clip asynchronously and plays it on
 * arrival, unless another start has come in between. Sounds carry their clips with them, so they
 * play at once. The trigger component uses neither manager and goes through the audio manager.
 */
#include "kernel/media/audio/BackgroundMusicManager.h"

#include "engine/base/Immortal.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/audio/AudioManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct Instances
{
    Ref<BackgroundMusicManager> music;
    Ref<SimpleSoundManager> sound;
};

Instances& Slots()
{
    return Immortal<Instances>();
}

/// Indexes an authored list by id, keeping the first of each, and drops the list.
template <class Element>
void Index(std::vector<Element>& authored, std::map<int, Element>& indexed, std::string_view duplicate,
           std::string_view complete)
{
    // An empty list returns before the log and leaves the map as it is.
    if (authored.empty())
        return;
    for (const Element& element : authored)
    {
        // A failed insertion means the id is already taken. Authored ids 1, 1 and 2 log one
        // duplicate and then count=2 expect=3.
        if (!indexed.emplace(element.id, element).second)
            LogManager::Error(fmt::format("{}{}", duplicate, element.id));
    }
    LogManager::Info(fmt::format(fmt::runtime(complete), indexed.size(), authored.size()));
    // Cleared only after the log line, which still reads the authored size.
    authored.clear();
}

} // namespace

Ref<BackgroundMusicManager> BackgroundMusicManager::Instance()
{
    return Slots().music;
}

void BackgroundMusicManager::ClearPriority()
{
    if (const Ref<BackgroundMusicManager> instance = Instance())
        instance->m_Priority.clear();
}

Ref<AudioSource> BackgroundMusicManager::GetAudioSource()
{
    const Ref<BackgroundMusicManager> instance = Instance();
    return instance ? instance->m_Source : nullptr;
}

void BackgroundMusicManager::OnCreate()
{
    Slots().music = this;
    if (!m_Source)
        m_Source = Owner().GetComponent<AudioSource>();
    Index(elements, m_Elements,
          "Duplicate music id: ", "Initialize background music data is complete: count={} expect={}");
}

void BackgroundMusicManager::PlayMusic(int id)
{
    if (!m_Source || id <= 0 || id == m_CurrentID)
        return;
    const auto found = m_Elements.find(id);
    if (found == m_Elements.end() || found->second.audio.address.empty())
        return;
    try
    {
        // Set before the load begins, so that a second request for the same id is refused while
        // the clip is still on its way.
        m_CurrentID = id;
        Start(found->second);
    }
    catch (const std::exception& failure)
    {
        LogManager::Error(
            fmt::format("BackgroundMusicManager play music {} exception: {}", id, failure.what()));
    }
}

void BackgroundMusicManager::RevertMusic(int id)
{
    if (!m_Source || id <= 0)
        return;
    try
    {
        // The id leaves the stack even when it is not the current track, so it cannot come back
        // later. Only its first entry is removed.
        if (const auto queued = std::ranges::find(m_Priority, id); queued != m_Priority.end())
            m_Priority.erase(queued);
        // The scene's own track is the fallback, so reverting it changes nothing.
        if (id != m_CurrentID || id == m_SceneID)
            return;
        // With scene track 1, current track 7 and stack 3, 5, reverting 7 plays 5 and leaves 3 on
        // the stack. With an empty stack it plays 1.
        int next = m_SceneID;
        if (!m_Priority.empty())
        {
            next = m_Priority.back();
            m_Priority.pop_back();
        }
        const auto found = m_Elements.find(next);
        if (found == m_Elements.end() || found->second.audio.address.empty())
            return;
        m_CurrentID = next;
        Start(found->second);
    }
    catch (const std::exception& failure)
    {
        LogManager::Error(
            fmt::format("BackgroundMusicManager revert music {} exception: {}", id, failure.what()));
    }
}

void BackgroundMusicManager::Start(const MusicElement& element)
{
    StopMusic();
    m_Source->SetLoops(element.loop);
    // The callback keeps this number to recognise its own start. If track A starts as 1 and B as 2
    // before A's clip arrives, A finds 1 against 2 and releases its handle.
    const std::uint64_t started = ++m_Started;
    const Ref<BackgroundMusicManager> self = this;
    AddressManager::LoadAssetAsync<AudioClip>(
        element.audio, AddressManager::Loaded<Ref<AudioClip>>(
                           [self, started](Ref<AudioClip> clip, const AssetHandle<AudioClip>& handle) {
                               // A clip for a track that another one has replaced is let go unplayed.
                               if (!self || !clip || self->m_Started != started || !self->m_Source)
                                   return handle.Release();
                               // Kept for as long as the clip is on the source; the next stop
                               // releases it.
                               self->m_MusicHandle = handle;
                               self->m_Source->SetClip(clip);
                               self->m_Source->Play();
                           }));
}

void BackgroundMusicManager::StopMusic()
{
    if (m_Source && m_Source->IsPlaying())
        m_Source->Stop();
    // The source lets go of the clip before the handle that keeps it loaded is released.
    if (m_Source)
        m_Source->SetClip(nullptr);
    // The exchange leaves an empty handle behind, so a later stop does not release the same clip
    // twice.
    std::exchange(m_MusicHandle, {}).Release();
}

Ref<SimpleSoundManager> SimpleSoundManager::Instance()
{
    return Slots().sound;
}

Ref<AudioSource> SimpleSoundManager::GetAudioSource()
{
    const Ref<SimpleSoundManager> instance = Instance();
    return instance ? instance->m_Source : nullptr;
}

void SimpleSoundManager::OnCreate()
{
    Slots().sound = this;
    if (!m_Source)
        m_Source = Owner().GetComponent<AudioSource>();
    Index(elements, m_Elements,
          "Duplicate sound id: ", "Initialize sound data is complete: count={} expect={}");
}

void SimpleSoundManager::PlaySound(int id)
{
    if (!m_Source)
        return;
    const auto found = m_Elements.find(id);
    if (found == m_Elements.end() || !found->second.audio)
        return;
    try
    {
        // There is one source for all these sounds, so a new sound cuts off the one before it.
        if (m_Source->IsPlaying())
            m_Source->Stop();
        m_Source->SetClip(found->second.audio);
        m_Source->SetLoops(false);
        m_Source->Play();
    }
    catch (const std::exception& failure)
    {
        LogManager::Error(fmt::format("SimpleSoundManager play sound {} exception: {}", id, failure.what()));
    }
}

void BackgroundMusicTrigger::OnStart()
{
    // Ids of 0 and below, the default -1 among them, start nothing.
    if (m_MusicID > 0)
        AudioManager::MusicPlay(m_MusicID);
}

} // namespace Orvane
