/*
 * Each update empties the grid, gathers the drawn opponents in parallel into one list and then
 * files them by position into cells. A synchronous search walks the block of cells around its
 * origin, copies what lies in range into a candidate list and swaps a random entry to the front,
 * where FindTarget reads it. The grid and that list belong to the system and are reused, so
 * searches must not overlap one another or the update.
 */
#include "game/targets/TargetFindSystem.h"

#include "engine/base/Clock.h"
#include "engine/base/Numeric.h"
#include "engine/math/Random.h"
#include "game/targets/TargetFindManager.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

namespace
{

/// The current time in ticks of 100 ns, which seeds each synchronous search.
std::uint32_t ClockSeed()
{
    // The cast keeps the low 32 bits, the ones that change fastest; they repeat after about 429
    // seconds. Two searches within one tick get the same seed.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Engine::Clock::UtcNow().Ticks()));
}

std::int32_t ClampCell(float value, std::int32_t size)
{
    return std::max(std::min(Engine::FloorToInt<std::int32_t>(value), size - 1), 0);
}

} // namespace

SpatialGrid::SpatialGrid(CellIndex size, const Engine::Vector2& origin, const Engine::Vector2& cellSize)
    : gridSize(size), gridOrigin(origin), cellSize(cellSize),
      cells(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
{
}

SpatialGrid::CellIndex SpatialGrid::PositionToCellIndex(const Engine::Vector3& position) const
{
    // With the origin at -50 and cells of 5, x = 12 gives 12.4 and so column 12, while x = 70
    // gives 24 and is held at column 19.
    return {ClampCell((position.x - gridOrigin.x) / cellSize.x, gridSize.x),
            ClampCell((position.z - gridOrigin.y) / cellSize.y, gridSize.y)};
}

void SpatialGrid::Clear()
{
    // Only the elements go; the cells stay, and each vector keeps its capacity for the next fill.
    for (SpatialCell& cell : cells)
        cell.elements.clear();
}

void TargetFindSystem::FindTargetJob::Execute() const
{
    const SpatialGrid::CellIndex center = grid->PositionToCellIndex(origin);
    // Dividing by the larger cell side and rounding up covers the radius: 12 units over cells of 5
    // give 2.4, so 3 cells each way. Clamping positions to the border never widens the gap between
    // two cells, so opponents outside the grid are still met when in range.
    const float largestCell = std::max(grid->cellSize.x, grid->cellSize.y);
    // However large the radius, only the cells of the grid are visited, in the same order.
    const auto reach = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(Engine::CeilToInt<std::int64_t>(distance / largestCell), -1,
                                 std::max(grid->gridSize.x, grid->gridSize.y)));
    // The offsets are cut to the grid because Cell does not check its index. A centre in column 18
    // of 20 with a reach of 3 runs from -3 to 1, which is columns 15 to 19.
    const std::int32_t firstX = std::max(-reach, -center.x);
    const std::int32_t lastX = std::min(reach, grid->gridSize.x - 1 - center.x);
    const std::int32_t firstY = std::max(-reach, -center.y);
    const std::int32_t lastY = std::min(reach, grid->gridSize.y - 1 - center.y);
    for (std::int32_t dx = firstX; dx <= lastX; ++dx)
    {
        for (std::int32_t dy = firstY; dy <= lastY; ++dy)
        {
            for (const Element& element : grid->Cell({center.x + dx, center.y + dy}).elements)
            {
                const Engine::Vector3 d = element.position - origin;
                // Height counts here, although the cells ignore it: an opponent 3 units aside and
                // 4 above has 25 and is just within a distance of 5.
                const float lengthSq = d.z * d.z + (d.x * d.x + d.y * d.y);
                if (lengthSq <= distanceSq)
                {
                    // The distance belongs to this search alone, so it is written to a copy and
                    // the grid stays unchanged.
                    Element candidate = element;
                    candidate.distanceSq = lengthSq;
                    candidates->push_back(candidate);
                }
            }
        }
    }
    if (candidates->size() < 2)
        return;

    const auto count = static_cast<int>(candidates->size());
    // The pick depends only on the seed and the count, so the same seed over the same list repeats
    // the answer.
    const int pick = Engine::Xorshift(seed * Engine::Xorshift::mc_IndexSpread).NextInt(count);
    std::swap((*candidates)[0], (*candidates)[static_cast<std::size_t>(pick)]);
}

void TargetFindSystem::FillElementsJob::Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                                                const UniqueIDComponent& id,
                                                const DrawCheckComponent& drawCheck) const
{
    if (drawCheck.draw)
        fillElements->Add({id.identify, 0.0f, transform.Position(), entity});
}

TargetFindSystem::TargetFindSystem()
    : m_SpatialGrid({mc_GridResolution, mc_GridResolution}, Engine::Vector2(-mc_GridSide * 0.5f),
                    Engine::Vector2(mc_GridSide / static_cast<float>(mc_GridResolution)))
{
    // This is a starting capacity, not a limit; a search with more candidates makes the list grow.
    m_CandidateElements.reserve(mc_CandidateCount);
}

bool TargetFindSystem::FindTarget(const FindCondition& condition, TargetElement& target)
{
    return FindTarget(condition, target, ClockSeed());
}

bool TargetFindSystem::FindTarget(const FindCondition& condition, TargetElement& target, std::uint32_t seed)
{
    // Each search starts afresh, so that it never answers with a candidate of an earlier search.
    m_CandidateElements.clear();
    const FindTargetJob job{
        &m_SpatialGrid, condition.origin,    condition.distance, condition.distance * condition.distance,
        seed,           &m_CandidateElements};
    job.Execute();
    if (m_CandidateElements.empty())
    {
        // A failed search overwrites the caller's target, so no earlier value survives in it.
        target = TargetElement::Null;
        return false;
    }
    const Element& first = m_CandidateElements.front();
    target = {first.uniqueID, first.entity, first.position};
    return true;
}

void TargetFindSystem::OnCreate()
{
    TargetFindManager::CreateFinder(Entities());
}

void TargetFindSystem::OnUpdate()
{
    m_SpatialGrid.Clear();
    m_CandidateElements.clear();
    m_FillElements.Clear();

    const FillElementsJob fill{&m_FillElements};
    m_Query.ForEachParallel(
        [&fill](Engine::Entity entity, const Engine::LocalToWorld& transform, const UniqueIDComponent& id,
                const DrawCheckComponent& drawCheck) { fill.Execute(entity, transform, id, drawCheck); });
    // The cells are plain vectors that cannot take elements from several threads, so the filing is
    // a separate loop after the parallel gathering.
    for (const Element& element : m_FillElements.Items())
    {
        const SpatialGrid::CellIndex cell = m_SpatialGrid.PositionToCellIndex(element.position);
        if (m_SpatialGrid.Contains(cell))
            m_SpatialGrid.Cell(cell).elements.push_back(element);
    }
}

void TargetFindSystem::OnStopRunning()
{
    // Without candidates the grid must not keep those of the last frame that had some.
    m_SpatialGrid.Clear();
    m_CandidateElements.clear();
    m_FillElements.Clear();
}

void TargetFindSystem::OnDestroy()
{
    // The manager holds a plain pointer to a system of this type, which must not be used once the
    // system is gone.
    TargetFindManager::Forget(*this);
}

} // namespace Orvane
