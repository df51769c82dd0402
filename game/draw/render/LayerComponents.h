#pragma once

#include "engine/ecs/Entity.h"

#include <cstdint>

namespace Orvane
{

/// How often the depth of an entity in the XY plane follows its height.
enum class LayerAutoMode : std::int32_t
{
    Always = 0, ///< Every update.
    Once = 1,   ///< In one update; then the component goes.
};

enum class LayerAdjustMode : std::int32_t
{
    OffsetYZ = 0, ///< z from y.
    FixedZ = 1,   ///< z is the stored `z`.
};

/// Sets the entity's local z from its local y: z = y × `offset` + `fix`, or `z` itself.
struct LayerAutoYZComponent
{
    LayerAutoMode autoMode = LayerAutoMode::Always;
    LayerAdjustMode adjustMode = LayerAdjustMode::OffsetYZ;
    float offset = 0.0f;
    float fix = 0.0f;
    float z = 0.0f;
};

} // namespace Orvane
