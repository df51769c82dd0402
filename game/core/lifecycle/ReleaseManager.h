#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/EntityWriter.h"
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
    static void Born(Engine::EntityWriterRef writer, Entity entity)
    {
        writer.Add<RemoveTag>(entity);
        writer.SetEnabled<RemoveTag>(entity, false);
    }
};

} // namespace Orvane
