#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/Kernel.h"

namespace Orvane
{

/// What the end of a new entity's life needs.
class ReleaseManager
{
public:
    ReleaseManager() = delete;

    /// `RemoveTag`, switched off; the removal path only switches it on.
    static void Born(const CommandBuffer& commands, Entity entity)
    {
        commands.Add<RemoveTag>(entity);
        commands.SetEnabled<RemoveTag>(entity, false);
    }

    static void Born(EntityManager& entities, Entity entity)
    {
        entities.Add<RemoveTag>(entity);
        entities.SetEnabled<RemoveTag>(entity, false);
    }
};

} // namespace Orvane
