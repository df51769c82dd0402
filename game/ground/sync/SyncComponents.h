#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// Which parts of a transform a link copies. Any other value copies nothing.
enum class SyncObjectMode : std::int32_t
{
    Transform = 0,
    Position = 1,
    Rotation = 2,
    Scale = 3,
    PosAndRot = 4,
    PosAndScale = 5,
};
ORVANE_ENUM(SyncObjectMode, Transform, Position, Rotation, Scale, PosAndRot, PosAndScale)

/// Which side of a link drives the other: the entity the scene object, or the scene object the entity.
enum class SyncDirection : std::int32_t
{
    EtoO = 0,
    OtoE = 1,
};
ORVANE_ENUM(SyncDirection, EtoO, OtoE)

/// The entity side of a link to the scene object registered under `uniqueID`.
struct SyncObjComponent
{
    std::uint32_t uniqueID = 0;
    SyncObjectMode mode = SyncObjectMode::Transform;
};

/// The entity follows its scene object.
struct SyncEntityTag
{
};

/// The entity's scene object follows it.
struct SyncObjectTag
{
};

/// Marks the one entity whose buffers the synchronization systems of the game-logic module write.
struct SynchronizationTag
{
};

/// Outlives a linked entity, so that its scene object is released once the entity is gone.
struct SyncObjCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    std::uint32_t uniqueID = 0;
};

} // namespace Orvane
