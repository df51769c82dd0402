#pragma once

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "game/ground/BuildingModes.h"
#include "game/ground/SceneBlockType.h"
#include "kernel/data/local/ToolMode.h"
#include "kernel/world/GridOccupation.h"

#include <cstdint>

// The map editor's objects. Each carries `ClickTag`, so that the pointer can pick it.

namespace Orvane
{

/// A building of the map editor.
struct ToolBuildingComponent
{
    std::uint32_t uniqueID = 0;
    /// Row of the building table.
    std::int32_t configID = 0;
    std::int32_t level = 0;
    GridOccupation occupation = GridOccupation::Single;
};

/// A scene block of the map editor.
struct ToolSceneBlockComponent
{
    std::uint32_t uniqueID = 0;
    std::int32_t blockID = 0;
    SceneBlockType blockType = SceneBlockType::Static;
    GridOccupation occupation = GridOccupation::Single;
};

/// A mine of the map editor.
struct ToolMineComponent
{
    std::uint32_t uniqueID = 0;
    std::int32_t mineID = 0;
};

/// The garrison slots of a map-editor building that can hold a garrison.
struct ToolGarrisonComponent
{
    BuildingGarrison slotAType = BuildingGarrison::None;
    BuildingGarrison slotBType = BuildingGarrison::None;
    std::int32_t slotAID = -1;
    std::int32_t slotBID = -1;
    std::int32_t slotALevel = 0;
    std::int32_t slotBLevel = 0;
    std::int32_t slotANumber = 0;
    std::int32_t slotBNumber = 0;
};

/// A click on a map-editor object, waiting to be raised as "ToolEvent.ClickUI".
struct ToolClickBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    ToolMode mode = ToolMode::Building;
    std::uint32_t uniqueID = 0;
    /// The building, block or mine id.
    std::int32_t configID = 0;
    /// -1 for blocks and mines.
    std::int32_t level = -1;
    Engine::Entity entity;
    /// Where the object stands.
    Engine::Vector3 position{0.0f};
};

} // namespace Orvane
