/*
 * Takes path requests from main-thread code, checks them and hands them to the path systems. An
 * entity request becomes a `PathRequestComponent` plus an enabled `PathFindTag`, which
 * `PathSystem` picks up. A callback request is split: the callback waits in `ms_Funcs` under its
 * id, while the cells travel through `PathFindSystem`, which comes back through `FindCompleted`
 * and then empties the map. Entities need the components from `Born` before the systems' queries
 * can match them.
 */
#include "game/grid/PathManager.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/grid/GridManager.h"
#include "game/grid/GridUtils.h"
#include "game/grid/PathSystems.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_SameThreshold = 0.001f;

bool IsSame(const Vector3& a, const Vector3& b)
{
    // Both sides are squared, which saves the root: positions closer than 0.001 count as the same.
    return DistanceSquared(a, b) < mc_SameThreshold * mc_SameThreshold;
}

void LogOutside(const Vector3& startPos, const Vector3& endPos)
{
    LogManager::Error(
        fmt::format("The world positions are outside the grid range: ({:.2f}, {:.2f}, {:.2f}) or "
                    "({:.2f}, {:.2f}, {:.2f})",
                    startPos.x, startPos.y, startPos.z, endPos.x, endPos.y, endPos.z),
        true);
}

} // namespace

void PathManager::FindPath(Entity entity, const Vector3& startPos, const Vector3& endPos)
{
    if (IsSame(startPos, endPos) || !entity)
    {
        LogManager::Error("Find entity path parameter is invalid.", true);
        return;
    }
    const GridComponent grid = GridManager::Grid();
    const Vector2Int start = GridUtils::WorldToGridPosition(startPos, grid);
    const Vector2Int end = GridUtils::WorldToGridPosition(endPos, grid);
    // One shared cell needs no search, so the buffer gets the exact `endPos` here, not a cell
    // centre, and the tag stays as it was.
    if (start == end)
    {
        EntityCommonSystem::AddBufferElement(entity, PathPointBufElement{endPos});
        return;
    }
    if (!GridUtils::Contains(start, grid) || !GridUtils::Contains(end, grid))
    {
        LogOutside(startPos, endPos);
        return;
    }
    EntityCommonSystem::AddComponent(entity, PathRequestComponent{PathFindMode::Diagonal, startPos, endPos});
    EntityCommonSystem::SetComponentEnabled<PathFindTag>(entity, true);
}

void PathManager::FindPath(std::uint32_t uniqueID, const Vector3& startPos, const Vector3& endPos,
                           Completed callback)
{
    // Id 0 is refused here because `PathFindSystem::FindPath` drops such a request, which would
    // leave its callback waiting for nothing.
    if (!callback || IsSame(startPos, endPos) || uniqueID == 0)
    {
        LogManager::Error(fmt::format("Find path parameter is invalid: {}", uniqueID), true);
        return;
    }
    const GridComponent grid = GridManager::Grid();
    const Vector2Int start = GridUtils::WorldToGridPosition(startPos, grid);
    const Vector2Int end = GridUtils::WorldToGridPosition(endPos, grid);
    if (start == end)
    {
        callback(std::vector<Vector3>{endPos});
        return;
    }
    if (!GridUtils::Contains(start, grid) || !GridUtils::Contains(end, grid))
    {
        LogOutside(startPos, endPos);
        return;
    }
    // Checked before the callback is stored, so that no entry is left behind when there is no
    // system to answer it.
    PathFindSystem* const system = EntityWorldManager::TryGetSystem<PathFindSystem>();
    if (!system)
        return;
    // The queued request carries only the id, and this map leads back to the callback. A second
    // request under the same id replaces the callback of the first.
    ms_Funcs[uniqueID] = std::move(callback);
    system->FindPath({PathFindMode::Diagonal, uniqueID, start, end});
}

// Called by `PathFindSystem` for each request that has a path. The entry is not erased here; the
// system clears the whole map once the mailbox is drained.
void PathManager::FindCompleted(std::uint32_t uniqueID, const std::vector<Vector3>& positions)
{
    const auto found = ms_Funcs.find(uniqueID);
    if (found == ms_Funcs.end() || !found->second)
        return;
    // A copy, so that the callback may replace or clear its own entry.
    const Completed completed = found->second;
    // A standard exception from one callback is logged and stops here, so the requests behind it
    // in the mailbox are still answered.
    try
    {
        completed(positions);
    }
    catch (const std::exception& error)
    {
        LogManager::Error(fmt::format("Call path find completed exception: {}", error.what()), true);
    }
}

void PathManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    // The tags are added switched off, so the entity matches no path query until a request or
    // `PathRandomSystem` enables them; the zero positions below are placeholders until then.
    writer.Add<PathFindTag>(entity);
    writer.SetEnabled<PathFindTag>(entity, false);
    writer.Add<PathPointBufElement>(entity);
    writer.Add(entity, PathRequestComponent{parameter.findMode, Vector3(0.0f), Vector3(0.0f)});
    if (parameter.addMove == 0)
        return;
    writer.Add<PathMoveTag>(entity);
    writer.SetEnabled<PathMoveTag>(entity, false);
    // The reach is stored squared, because `PathMoveSystem` compares it with a squared distance:
    // 0.5 becomes 0.25.
    writer.Add(entity,
               PathMoveComponent{parameter.turn, 0, parameter.reachedDistance * parameter.reachedDistance});
}

void PathManager::BornRandom(EntityWriterRef writer, Entity entity)
{
    writer.Add<PathRandomTag>(entity);
    writer.SetEnabled<PathRandomTag>(entity, false);
}

void PathManager::Reset(Entity entity)
{
    // The empty buffer also halts a walk, since `PathMoveSystem` skips an entity whose index is
    // not below the point count.
    EntityCommonSystem::ClearBufferElement<PathPointBufElement>(entity);
    EntityCommonSystem::SetComponentEnabled<PathFindTag>(entity, false);
}

} // namespace Orvane
