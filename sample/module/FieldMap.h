#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/movement/SteerComponents.h"

#include <unordered_map>
#include <vector>

namespace Orvane
{

/// The scenery of the match: the blocks of the shooting map's table, cloned from the scene-block templates
/// onto the cells of the field's grid, where each claims its cell as an obstacle that paths go round, and the
/// invisible walls of its boundary table. Main thread only.
class FieldMap
{
public:
    FieldMap() = delete;

    /// Lays the map out over the next frames, once the field's grid is made, and keeps the player off its
    /// blocks. Once; again does nothing until `Exit`.
    static void Load();

    /// Whether every block of the map stands on its cell.
    static bool IsLoaded();

    /// Once the map is laid out, sends every unit that the server moves and that stands on a block to the
    /// nearest free cell, where the sample server puts it too, and lets the blocks stand in depth as the
    /// units' looks do, each up to the far edge of its run of blocks along the view; once.
    static void Tick(Engine::EntityManager& entities);

    /// Stops a layout under way and unloads the block templates; the blocks go with the world.
    static void Exit();
};

/// Keeps what the joystick steers off the obstacle cells of the grid: a step into one slides along it, or is
/// taken back when it cannot.
class SteerBlockSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    SteerBlockSystem();

private:
    void OnUpdate() override;

    /// Whether the cell of `position` is an obstacle.
    bool IsBlocked(const Engine::Vector3& position) const;

    Engine::Query<Engine::LocalTransform, const DirectionalSteerComponent, Engine::Without<RemoveTag>>
        m_Steered{*this, Engine::Required};
    Engine::Query<const GridCellComponent, Engine::Without<RemoveTag>> m_Cells{*this, Engine::Required};
    Engine::Query<const GridComponent> m_Grid{*this, Engine::Required};
    GridComponent m_Settings{};
    /// By the cell's mesh index.
    std::vector<bool> m_Blocked;
    /// Where each steered entity last stood clear of the blocks.
    std::unordered_map<Engine::Entity, Engine::Vector3> m_Clear;
};

} // namespace Orvane
