#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

enum class LayerAutoMode : std::int32_t
{
    /// Every update.
    Always = 0,
    /// In one update, after which the component goes.
    Once = 1,
};
ORVANE_ENUM(LayerAutoMode, Always, Once)

enum class LayerAdjustMode : std::int32_t
{
    /// z = y × `offset` + `fix`.
    OffsetYZ = 0,
    /// z = `z`.
    FixedZ = 1,
};
ORVANE_ENUM(LayerAdjustMode, OffsetYZ, FixedZ)

/// Orders an entity of the XY plane in depth by its height: sets its local z from its local y.
struct LayerAutoYZComponent
{
    LayerAutoMode autoMode = LayerAutoMode::Always;
    LayerAdjustMode adjustMode = LayerAdjustMode::OffsetYZ;
    float offset = 0.0f;
    float fix = 0.0f;
    float z = 0.0f;
};

/// A child's depth from its parent while the parent faces right; mirrored while it faces left.
struct DirectionOriginComponent
{
    float z = 0.0f;
};

/// While switched on, the child's depth is set once from its parent's side.
struct DirectionOriginTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
