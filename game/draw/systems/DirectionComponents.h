#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/LayerComponents.h"
#include "game/ground/UnitFacing.h"

#include <cstdint>

namespace Orvane
{

/// Whether the entity faces left now.
struct DirectionComponent
{
    bool isLeft = false;
};

/// The facing of a character, which the game logic evaluates every `interval` seconds; what matters for the
/// drawing is the side, left or right. `lastDirection` is the facing whose side was last applied.
struct DirectionFacing
{
    using Direction = UnitFacing;

    bool ignoreFlip = false;
    Direction currentDirection = Direction::Right;
    Direction lastDirection = Direction::Right;
    float time = 0.0f;
    float interval = 0.0f;
    Engine::Vector3 direction{0.0f};
    Engine::Vector3 lastPosition{0.0f};

    /// 1 on the left side, -1 on the right, 0 straight up or down and for anything that is no direction.
    static std::int32_t SideOf(Direction direction)
    {
        switch (direction)
        {
        case Direction::Right:
        case Direction::RightUp:
        case Direction::RightDown:
            return -1;
        case Direction::LeftUp:
        case Direction::Left:
        case Direction::LeftDown:
            return 1;
        default:
            return 0;
        }
    }

    std::int32_t CheckLeft() const { return SideOf(currentDirection); }

    /// The facing changed sides since the side was last applied.
    bool IsDirtyDirection() const
    {
        const std::int32_t current = SideOf(currentDirection);
        const std::int32_t last = SideOf(lastDirection);
        return currentDirection != lastDirection && current != 0 && last != 0 && current != last;
    }

    void RefreshDirection() { lastDirection = currentDirection; }
};

struct Direction2DComponent : DirectionFacing
{
};

struct Direction3DComponent : DirectionFacing
{
};

/// Switched on while the facing follows a target. Entities are born with it switched off.
struct DirectionTargetTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Asks for the entity's side to be applied again; taken away once that is arranged.
struct ForceFlipTag
{
};

/// Keeps a child's depth as it is, whatever side its parent faces.
struct IgnoreFlipTag
{
};

/// A facing that the game logic sets itself.
struct DirectionCustomComponent
{
    Engine::Vector3 direction{0.0f};
};

/// The game logic leaves the entity's facing alone.
struct IgnoreDirectionTag
{
};

} // namespace Orvane
