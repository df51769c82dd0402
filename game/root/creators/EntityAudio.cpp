/*
 * Carries requests for sounds and music from game code to the AudioManager through a buffer on a
 * shared entity. The static calls look up the system, which appends to that buffer, and the
 * system's next update drains it.
 */
#include "game/root/creators/EntityAudio.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<AudioBufElement> audioMailbox{SharedEntity::EffectMailbox};

} // namespace

void AudioSystem::Add(AudioType type, std::int32_t audioID)
{
    if (audioID <= 0)
        return;
    // Without the mailbox the request is dropped and not kept for later.
    if (Buffer<AudioBufElement>* const mailbox = Entities().Singleton<AudioBufElement>())
        mailbox->push_back({type, audioID});
}

void AudioSystem::OnUpdate()
{
    // A player may ask for more while it plays, and that waits for the next step.
    DrainQueued<AudioBufElement>(Entities(), Entities().SingletonEntity<AudioBufElement>(), "audio",
                                 [](const AudioBufElement& request) {
                                     // A request of any other type is taken from the mailbox
                                     // without playing.
                                     if (request.audioType == AudioType::Sound)
                                         AudioManager::SoundPlay(request.audioID);
                                     else if (request.audioType == AudioType::Music)
                                         AudioManager::MusicPlay(request.audioID);
                                 });
}

void EntityAudioManager::PlayMusic(std::int32_t audioID)
{
    // Tested here as well as in Add, so an id below 1 does not even cost the system lookup.
    if (audioID > 0)
        if (AudioSystem* const system = EntityWorldManager::TryGetSystem<AudioSystem>())
            system->AddMusic(audioID);
}

void EntityAudioManager::PlaySound(std::int32_t audioID)
{
    if (audioID > 0)
        if (AudioSystem* const system = EntityWorldManager::TryGetSystem<AudioSystem>())
            system->AddSound(audioID);
}

} // namespace Orvane
