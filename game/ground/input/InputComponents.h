#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Vector.h"
#include "engine/physics/Hits.h"

#include <cstdint>

namespace Orvane
{

/// The single-finger touch of this frame, on the static entity. At most one flag is 1.
struct InputStateComponent
{
    Engine::Vector2 mousePosition{0.0f};
    std::uint8_t mouseButtonDown = 0;
    std::uint8_t mouseButton = 0;
    std::uint8_t mouseButtonUp = 0;
};

/// The primary button as the play field sees it, on the static entity.
struct MouseStateComponent
{
    /// The last point where the pointer's ray met the floor.
    Engine::Vector3 worldPosition{0.0f};
    /// The hit chosen at the last press; all zero when nothing was hit and after each release.
    Engine::RaycastHit lastHit;
};

/// The entity can be clicked.
struct ClickTag
{
};

/// The primary button went down on the entity, whose position was then `offset` from the floor point.
struct ClickedTag
{
    Engine::Vector3 offset{0.0f};
};

/// The button was released over the entity on which it went down.
struct ClickUpTag
{
};

enum class MouseClickResultType : std::int32_t
{
    Ignore = 0,
    Hit = 1,
    Miss = 2,
};
ORVANE_ENUM(MouseClickResultType, Ignore, Hit, Miss)

/// Which body lies under the touch.
struct MouseClickResult
{
    MouseClickResultType hit = MouseClickResultType::Ignore;
    Engine::Entity entity;
    /// The hit, or the end of the ray on a miss.
    Engine::Vector3 worldPos{0.0f};
};

/// The body that the touch grabbed when it began.
struct MousePickResult
{
    int dragging = 0;
    /// How far in front of the camera the picked point lies, along its view.
    float mouseDepth = 0.0f;
    Engine::Entity entity;
    /// In the body's own space.
    Engine::Vector3 pointOnBody{0.0f};
};

/// Non-zero: click rays pass through triggers.
struct MouseClickComponent
{
    int ignoreTrigger = 0;
};

/// Non-zero: pick rays pass through triggers.
struct MousePickComponent
{
    int ignoreTrigger = 0;
};

struct MouseClickResultComponent
{
    MouseClickResult result;
};

struct MousePickResultComponent
{
    MousePickResult result;
};

} // namespace Orvane
