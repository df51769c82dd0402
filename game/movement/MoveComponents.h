#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

namespace Orvane
{

/// Whether the entity may move now; read by the movers that honour it.
struct MovableComponent
{
    bool movable = false;
};

/// A heading that the direction movements follow instead of their own, stored as given. Presence decides.
struct MoveCommonComponent
{
    Engine::Vector3 direction{0.0f};
};

/// The travel direction of a direction movement; its length scales the speed.
struct MoveDirectionComponent
{
    Engine::Vector3 direction{0.0f};
};

/// The planar travel direction, also the facing that planar turning follows.
struct Move2DDirectionComponent
{
    Engine::Vector2 direction{0.0f};
};

/// Forward movement that also changes the base move speed by `accelerate` every step, not every second,
/// while the sum stays above 0.
struct MoveLinearComponent
{
    float accelerate = 0.0f;
};

/// The movement systems skip an entity that carries it; the path leaders and the rush do not.
struct IgnoreMoveTag
{
};

/// A flight is under way; the flight system removes it on landing.
struct MoveFlightTag
{
};

/// The entity moves forward along its rotation.
struct MoveForwardTag
{
};

} // namespace Orvane
