#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/ground/combat/HitComponents.h"

#include <vector>

namespace Orvane
{

/// Gives entities the incoming-hit buffer and the hit flash.
class HitManager final
{
public:
    /// An empty hit buffer, a flash of `duration` seconds, and both flash tags switched off.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, float duration);

    /// Names the owner that reported hits on the entity also hint at; an owner of 0 adds nothing.
    static void BornHint(Engine::EntityWriterRef writer, Engine::Entity entity, std::uint32_t ownerID);
};

/// Where the attacks of scene objects report the entities they hit; nothing listens yet.
class ElementHitManager final
{
public:
    static void Hit(Engine::Entity entity);
    static void Hit(const std::vector<Engine::Entity>* entities);
};

} // namespace Orvane
