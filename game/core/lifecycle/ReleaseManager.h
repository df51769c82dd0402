#pragma once

#include "engine/ecs/EntityWriter.h"

namespace Orvane
{

/// What an entity needs at birth for the end of its life. Each operation records into a command buffer or
/// changes the entity at once; the entity-manager forms belong on the main thread.
class ReleaseManager
{
public:
    ReleaseManager() = delete;

    /// Gives it `RemoveTag`, switched off; the removal path only switches it on.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// Gives it a lifetime of `duration` seconds, when that is above 0.
    static void BornLive(Engine::EntityWriterRef writer, Engine::Entity entity, float duration);

    /// Gives a flock member the time it has left.
    static void BornOver(Engine::EntityWriterRef writer, Engine::Entity entity, float overTime);
};

} // namespace Orvane
