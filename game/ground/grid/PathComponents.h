#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/grid/PathMoveTag.h"
#include "kernel/world/PathFindMode.h"

#include <cstdint>

namespace Orvane
{

/// An entity's path request: the metric and the two world positions.
struct PathRequestComponent
{
    PathFindMode findMode = PathFindMode::Diagonal;
    Engine::Vector3 startPos{0.0f};
    Engine::Vector3 endPos{0.0f};
};

/// How an entity follows its path.
struct PathMoveComponent
{
    std::uint8_t turn = 0; ///< Non-zero: it turns to face the direction of travel.
    int currentIndex = 0;  ///< The point being walked to.
    float reachedDistanceSq = 0.0f;
};

/// Part of the model; nothing here reads or writes it.
struct PathResultComponent
{
    std::uint32_t uniqueID = 0;
    std::uint8_t result = 0;
};

/// One point of an entity's path, a world position.
struct PathPointBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    Engine::Vector3 position{0.0f};
};

/// A one-off path request between two cells.
struct PathFindRequest
{
    PathFindMode findMode = PathFindMode::Diagonal;
    std::uint32_t uniqueID = 0;
    Engine::Vector2Int startGridPos{0, 0};
    Engine::Vector2Int endGridPos{0, 0};
};

/// The mailbox of one-off path requests, on the static entity.
struct PathFindBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    PathFindRequest request;
};

/// An entry of the search's cell map.
struct PathCell
{
    bool isWalkable = false;
    Engine::Vector2Int gridPosition{0, 0};
    Engine::Entity gridEntity;
};

/// A free cell that a random destination may be drawn from.
struct PathWalkable
{
    int index = 0;
    Engine::Vector2Int gridPos{0, 0};
    Engine::Vector3 worldPos{0.0f};
};

/// On: a path must be computed for the entity.
struct PathFindTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// On: a random free cell is drawn and a path to it started.
struct PathRandomTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
