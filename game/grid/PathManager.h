#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/EntityWriter.h"
#include "game/ground/grid/PathComponents.h"

#include <unordered_map>
#include <vector>

namespace Orvane
{

/// The entry point of path finding for main-thread code: one-off requests answered through a callback in the
/// next update of `PathFindSystem`, and entity requests whose paths `PathSystem` writes into the entity's
/// `PathPointBufElement` buffer.
class PathManager
{
public:
    using Completed = Engine::Action<const std::vector<Engine::Vector3>&>;

    struct Parameter
    {
        std::uint8_t addMove = 0; ///< Non-zero: the entity also follows its path.
        std::uint8_t turn = 0;
        PathFindMode findMode = PathFindMode::Diagonal;
        float reachedDistance = 0.0f;
    };

    PathManager() = delete;

    static void Initialize() {}
    static void Exit() { Clear(); }
    static void Clear() { ClearFindRequests(); }
    static void ClearFindRequests() { ms_Funcs.clear(); }

    /// Asks `PathSystem` for a path of the entity, by `Diagonal`. Start and end in one cell append `endPos`
    /// to the buffer instead.
    static void FindPath(Engine::Entity entity, const Engine::Vector3& startPos,
                         const Engine::Vector3& endPos);

    /// Start and end in one cell call back at once with `endPos`; a request without a path calls nothing.
    static void FindPath(std::uint32_t uniqueID, const Engine::Vector3& startPos,
                         const Engine::Vector3& endPos, Completed callback);

    static void FindCompleted(std::uint32_t uniqueID, const std::vector<Engine::Vector3>& positions);

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
    static void BornRandom(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// From jobs too: writes a new start and end, keeps the mode and restarts the walk.
    static void ResetFind(PathRequestComponent& pathData, PathMoveComponent& moveData,
                          const Engine::Vector3& startPos, const Engine::Vector3& endPos)
    {
        pathData.startPos = startPos;
        pathData.endPos = endPos;
        moveData.currentIndex = 0;
    }

    /// Empties the entity's path at once and switches `PathFindTag` off at the next playback.
    static void Reset(Engine::Entity entity);

private:
    static inline std::unordered_map<std::uint32_t, Completed> ms_Funcs;
};

} // namespace Orvane
