/*
 * Sets up one map in a coroutine that waits for the entity world and the block factory, places the
 * block rows in batches, rebuilds the obstacle grid and then creates the boundaries. `m_Running`
 * guards against a second start, while `m_Initialized` is set only when the coroutine gets through
 * to its end. If the world changes during placement, the set-up stops early. The map tables are
 * perched in the data manager by a separate call.
 */
#include "game/scene/SceneMapManager.h"

#include "game/grid/GridManager.h"
#include "game/sync/SyncObjManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

// The flag is set before the coroutine is started, because the coroutine itself clears it when it
// finishes or gives up.
void SceneMapManagerBase::Initialize()
{
    if (m_Running)
        return;
    m_Running = true;
    m_Init = RoutineHost::CoroutineOn(SetUp(this));
}

// The coroutine is stopped before anything is cleared, so it cannot place further blocks into the
// emptied state.
void SceneMapManagerBase::Exit()
{
    m_Initialized = false;
    if (m_Running)
        RoutineHost::CoroutineOff(m_Init);
    m_Running = false;
    m_Init = {};
    Clear();
    SyncObjManager::Clear();
}

Routine SceneMapManagerBase::SetUp(SceneMapManagerBase* self)
{
    const std::string label = self->Label();
    LogManager::Info(fmt::format("SceneMapManager<{}> begin waiting for init", label));
    co_await NextFrame{};
    while (!EntityWorldManager::Initialized())
        co_await NextFrame{};
    while (!SceneMapFactory::Initialized())
        co_await NextFrame{};
    const World* const world = &EntityWorldManager::GetWorld();
    // A wait can outlast the world, so this is asked after each one in the placement phase.
    const auto alive = [world] {
        return EntityWorldManager::Initialized() && &EntityWorldManager::GetWorld() == world;
    };

    const std::vector<std::shared_ptr<const SceneMapBlockDataBase>> blocks = self->BlockRows();
    if (!blocks.empty())
    {
        int step = 0;
        for (std::size_t index = 0; index < blocks.size(); ++index)
        {
            const std::shared_ptr<const SceneMapBlockDataBase>& row = blocks[index];
            if (!row || row->blockID < 1)
                continue;
            const auto nameID = static_cast<std::uint32_t>(index + 1);
            for (;;)
            {
                if (step >= SceneBlockMapManager::STEP)
                {
                    step = 0;
                    co_await NextFrame{};
                    if (!alive())
                    {
                        // Clearing the flag lets a later `Initialize` start the set-up again.
                        self->m_Running = false;
                        co_return;
                    }
                }
                const bool done = SceneBlockPlace(*row, nameID, EntityWorldManager::GetEntityManager(),
                                                  blocks.size(), self->m_Progress);
                // Failed attempts count as well, so a row whose template is pending gives the
                // frame back after at most `STEP` tries.
                ++step;
                if (done)
                    break;
            }
        }
        co_await NextFrame{};
        if (!alive())
        {
            self->m_Running = false;
            co_return;
        }
        GridManager::InitObstacleGrid();
        LogManager::Info(
            fmt::format("SceneMapManager<{}> generate blocks completed: {}", label, blocks.size()));
    }

    const std::vector<std::shared_ptr<const SceneMapBoundaryDataBase>> boundaries = self->BoundaryRows();
    if (!boundaries.empty())
    {
        // There is no wait inside this loop, so one reference to the entity manager serves all the
        // walls.
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        for (const auto& row : boundaries)
            if (row)
                SceneMapFactory::GenerateBoundary(entities, row->center, row->size);
        LogManager::Info(
            fmt::format("SceneMapManager<{}> generate boundaries completed: {}", label, boundaries.size()));
    }

    LogManager::Info(fmt::format("SceneMapManager<{}> end waiting for init", label));
    self->m_Running = false;
    self->m_Init = {};
    self->m_Initialized = true;
    co_await NextFrame{};
}

void SceneMapDataManager::Perch()
{
    DataSOManager::Perch<SceneMapBornSOConfig>();
    DataSOManager::Perch<MapBoundarySOConfig>();
    DataSOManager::Perch<MineBoundarySOConfig>();
    DataSOManager::Perch<SM1001SOConfig>();
    DataSOManager::Perch<SM1002SOConfig>();
    DataSOManager::Perch<SM1003SOConfig>();
    DataSOManager::Perch<SM1004SOConfig>();
    DataSOManager::Perch<SM1005SOConfig>();
    DataSOManager::Perch<SM1006SOConfig>();
}

} // namespace Orvane
