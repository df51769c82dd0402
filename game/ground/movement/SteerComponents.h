#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "kernel/world/ObstacleRange.h"

namespace Orvane
{

/// A steerable entity's own heading, used in a steering update without joystick input. Zero is none; with
/// `once` it is used for one update and then cleared.
struct DirectionalSteerComponent
{
    bool once = false;
    Engine::Vector3 direction{0.0f};
};

struct SteerComponent
{
    float maxForce = 0.0f;
    float maxSpeed = 0.0f;
    float maxTurnRate = 0.0f;
};

/// A range that steered positions stay inside, on the static entity, in the order of registration. The id is
/// the registrant's key for removing it and need not be unique.
struct DetectionSteerBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    int id = 0;
    ObstacleRange detection;
};

/// An id whose ranges the next update of the detection system removes, on the static entity.
struct DetectionRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    int id = 0;
};

} // namespace Orvane
