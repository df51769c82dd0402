#pragma once

#include "engine/scene/Routine.h"
#include "game/data/SceneMapTables.h"
#include "game/scene/SceneMapFactory.h"
#include "kernel/core/runtime/Singleton.h"

#include <string>
#include <vector>

namespace Orvane
{

/// The part of a mode's scene map that does not depend on its tables.
class SceneMapManagerBase
{
public:
    bool Initialized() const { return m_Initialized; }

    /// Sets the map up over frames, unless that is under way.
    void Initialize();
    /// Stops a set-up, forgets every scene-object link; the blocks made stay in the world.
    void Exit();
    virtual void Clear() {}

    /// Where progress goes; empty: the loading screen.
    void SetProgress(SceneMapProgress progress) { m_Progress = std::move(progress); }

protected:
    SceneMapManagerBase() = default;
    virtual ~SceneMapManagerBase() = default;

    virtual std::string Label() const = 0;
    virtual std::vector<std::shared_ptr<const SceneMapBlockDataBase>> BlockRows() const = 0;
    virtual std::vector<std::shared_ptr<const SceneMapBoundaryDataBase>> BoundaryRows() const = 0;

private:
    static Engine::Routine SetUp(SceneMapManagerBase* self);

    bool m_Initialized = false;
    Engine::RoutineHandle m_Init;
    bool m_Running = false;
    SceneMapProgress m_Progress;
};

/// The scene map of one mode: the blocks of `BlockConfig`, rows of `BlockData`, on their cells and the walls
/// of `BoundaryConfig`, rows of `BoundaryData`. Main thread only.
template <class Manager, class BlockConfig, class BlockData, class BoundaryConfig, class BoundaryData>
requires std::derived_from<BlockConfig, SceneMapBlockConfigBase<BlockData>> &&
    std::derived_from<BlockData, SceneMapBlockDataBase> &&
    std::derived_from<BoundaryConfig, SceneMapBoundaryConfigBase<BoundaryData>> &&
    std::derived_from<BoundaryData, SceneMapBoundaryDataBase>
class SceneMapManager : public Singleton<Manager>, public SceneMapManagerBase
{
protected:
    std::string Label() const override { return Engine::TypeOf<Manager>().name; }

    std::vector<std::shared_ptr<const SceneMapBlockDataBase>> BlockRows() const override
    {
        const BlockConfig* table = DataSOManager::Get<BlockConfig>();
        if (!table)
            return {};
        return {table->datas.begin(), table->datas.end()};
    }

    std::vector<std::shared_ptr<const SceneMapBoundaryDataBase>> BoundaryRows() const override
    {
        const BoundaryConfig* table = DataSOManager::Get<BoundaryConfig>();
        if (!table)
            return {};
        return {table->datas.begin(), table->datas.end()};
    }
};

#define ORVANE_SCENE_MAP_MANAGER(NAME, BLOCKS, BOUNDARIES)                                                   \
    class NAME final                                                                                         \
        : public SceneMapManager<NAME, BLOCKS##Config, BLOCKS##Data, BOUNDARIES##Config, BOUNDARIES##Data>   \
    {                                                                                                        \
        friend Singleton<NAME>;                                                                              \
        NAME() = default;                                                                                    \
                                                                                                             \
    public:                                                                                                  \
        void Clear() override {}                                                                             \
                                                                                                             \
        ORVANE_TYPE(NAME, void)                                                                              \
    };

ORVANE_SCENE_MAP_MANAGER(ShotMapManager, SM1001SO, MapBoundarySO)
ORVANE_SCENE_MAP_MANAGER(StoneMapManager, SM1002SO, MapBoundarySO)
ORVANE_SCENE_MAP_MANAGER(TrapMapManager, SM1003SO, MapBoundarySO)
ORVANE_SCENE_MAP_MANAGER(SnowmanMapManager, SM1004SO, MapBoundarySO)
ORVANE_SCENE_MAP_MANAGER(PointsMapManager, SM1005SO, MapBoundarySO)
ORVANE_SCENE_MAP_MANAGER(AtkAndDefMapManager, SM1006SO, MineBoundarySO)
ORVANE_SCENE_MAP_MANAGER(OresMapManager, SM1006SO, MineBoundarySO)
ORVANE_SCENE_MAP_MANAGER(TurretMapManager, SM1006SO, MineBoundarySO)
ORVANE_SCENE_MAP_MANAGER(WarfareMapManager, SM1006SO, MineBoundarySO)

#undef ORVANE_SCENE_MAP_MANAGER

/// Preloads the tables of the scene maps.
class SceneMapDataManager
{
public:
    SceneMapDataManager() = delete;

    static void Perch();
};

} // namespace Orvane
