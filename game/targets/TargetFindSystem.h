#pragma once

#include "engine/ecs/ParallelContainers.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/BulletTag.h"
#include "game/ground/DieTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/EffectTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/targets/TargetComponents.h"
#include "game/targets/TargetFindComponents.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// A square grid on the world's x and z axes; y does not count.
struct SpatialGrid
{
    /// A candidate filed in a cell, or met by a search with its squared distance.
    struct Element
    {
        std::uint32_t uniqueID = 0;
        float distanceSq = 0.0f;
        Engine::Vector3 position{0.0f};
        Engine::Entity entity;
    };

    struct SpatialCell
    {
        std::vector<Element> elements;
    };

    struct CellIndex
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    SpatialGrid(CellIndex size, const Engine::Vector2& origin, const Engine::Vector2& cellSize);

    /// The cell of a position; positions outside the grid, and those that are not numbers, land in a border
    /// cell.
    CellIndex PositionToCellIndex(const Engine::Vector3& position) const;
    bool Contains(CellIndex cell) const
    {
        return cell.x >= 0 && cell.x < gridSize.x && cell.y >= 0 && cell.y < gridSize.y;
    }
    SpatialCell& Cell(CellIndex cell) { return cells[Index(cell)]; }
    const SpatialCell& Cell(CellIndex cell) const { return cells[Index(cell)]; }
    void Clear();

    CellIndex gridSize;
    Engine::Vector2 gridOrigin;
    Engine::Vector2 cellSize;
    /// Row-major: cell (x, y) at y × columns + x.
    std::vector<SpatialCell> cells;

private:
    std::size_t Index(CellIndex cell) const
    {
        return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(gridSize.x) +
               static_cast<std::size_t>(cell.x);
    }
};

/// Rebuilds, every frame, the grid of the visible opponents around the origin (100 units square, cells of
/// 5), and answers the synchronous searches of `TargetFindManager` from it. A frame without candidates
/// leaves the grid empty.
class TargetFindSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    static constexpr std::int32_t mc_GridResolution = 20;
    static constexpr float mc_GridSide = 100.0f;
    static constexpr std::size_t mc_CandidateCount = 1000;

    using Element = SpatialGrid::Element;

    /// Gathers the candidates of one search around a point and picks one of them at random.
    struct FindTargetJob
    {
        const SpatialGrid* grid = nullptr;
        Engine::Vector3 origin{0.0f};
        float distance = 0.0f;
        float distanceSq = 0.0f;
        std::uint32_t seed = 0;
        std::vector<Element>* candidates = nullptr;

        void Execute() const;
    };

    /// Files a drawn candidate for the grid.
    struct FillElementsJob
    {
        Engine::ParallelList<Element>* fillElements = nullptr;

        void Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                     const UniqueIDComponent& id, const DrawCheckComponent& drawCheck) const;
    };

    TargetFindSystem();

    /// A random candidate within the radius, bound included, of this frame's grid.
    bool FindTarget(const FindCondition& condition, TargetElement& target);
    bool FindTarget(const FindCondition& condition, TargetElement& target, std::uint32_t seed);

    const SpatialGrid& Grid() const { return m_SpatialGrid; }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnStopRunning() override;
    void OnDestroy() override;

    SpatialGrid m_SpatialGrid;
    Engine::ParallelList<Element> m_FillElements;
    std::vector<Element> m_CandidateElements;
    Engine::Query<OpponentTag, const Engine::LocalToWorld, const UniqueIDComponent, const DrawCheckComponent,
                  InPlay, Engine::Without<EffectTag, BulletTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
