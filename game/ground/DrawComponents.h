#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// Whether the entity's culling box was in view at the last check. The box is centred on the entity's world
/// position, aligned with the world axes, and `boundSize` in full size; rotation and scale do not count.
struct DrawCheckComponent
{
    bool draw = false;
    Engine::Vector3 boundSize{0.0f};
};

/// The entity's row of the draw table; below 1 it is never drawn.
struct DrawComponent
{
    std::int32_t drawID = 0;
};

/// Marks an entity that is drawn as a plain mesh, by its world matrix alone.
struct DrawMeshComponent
{
};

/// Where a plain mesh is drawn from its entity's position, along the world's axes: the entity's rotation
/// turns the mesh about the shifted point. A building of an even footprint stands on a cell and claims the
/// cells up and to the right of it; its mesh is drawn over the middle of those cells.
struct DrawOffsetComponent
{
    Engine::Vector3 offset{0.0f};
};

/// The entity's shadow: its row of the draw table, and where it sits from the entity.
struct DrawShadowComponent
{
    std::int32_t drawID = 0;
    Engine::Vector3 offset{0.0f};
};

/// The animation that the shader plays: `animIndex` began at the shader time `originTime`.
struct DrawAnimComponent
{
    bool animEnable = false;
    std::uint8_t animIndex = 0;
    std::uint8_t animSpeed = 0;
    float originTime = 0.0f;
};

/// A health bar beside the entity. Combat writes `show` and `progress`; `color` reaches the shader as bits.
struct DrawHealthBarComponent
{
    std::uint8_t show = 0;
    std::int32_t drawID = 0;
    /// 1 for full.
    float progress = 1.0f;
    std::uint32_t color = 0;
    /// From the entity's world position, in world axes.
    Engine::Vector3 offset{0.0f};
};

} // namespace Orvane
