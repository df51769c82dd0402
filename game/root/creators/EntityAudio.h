#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/System.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>

namespace Orvane
{

/// Plays the mailbox's requests at the start of each simulation step, in the order of asking, and empties it.
class AudioSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Nothing for an id below 1, or without the mailbox.
    void AddMusic(std::int32_t audioID) { Add(AudioType::Music, audioID); }
    void AddSound(std::int32_t audioID) { Add(AudioType::Sound, audioID); }

private:
    void OnCreate() override { Require<AudioBufElement>(); }
    void OnUpdate() override;

    void Add(AudioType type, std::int32_t audioID);
};

/// Music and sounds asked for by game code, through the world's audio mailbox.
class EntityAudioManager
{
public:
    EntityAudioManager() = delete;

    /// Nothing for an id below 1, or while the world has no `AudioSystem`.
    static void PlayMusic(std::int32_t audioID);
    static void PlaySound(std::int32_t audioID);

    /// An entity needs nothing to ask for audio.
    static void Born(const Engine::CommandBuffer&, Engine::Entity) {}
    static void Born(Engine::EntityManager&, Engine::Entity) {}
};

} // namespace Orvane
