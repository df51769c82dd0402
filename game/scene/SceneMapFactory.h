#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/data/SceneMapTables.h"
#include "game/ground/SceneMapOrigin.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvane
{

namespace Engine
{
class EntityManager;
class SceneObject;
class Transform;
} // namespace Engine

inline namespace Data
{
struct SceneBlockSOData;
}

/// The scene blocks: one parked template per block kind, a hidden scene object and a hidden entity with the
/// block's collider, cloned onto grid cells; and the invisible walls of a map. Main thread only.
class SceneMapFactory
{
public:
    /// Called once per generation: (made, clone scene object, clone entity, position).
    using Completed =
        std::function<void(bool, Engine::Ref<Engine::SceneObject>, Engine::Entity, const Engine::Vector3&)>;

    /// One block kind and its template.
    class Block
    {
    public:
        explicit Block(int blockID) : m_BlockID(blockID) {}

        int BlockID() const { return m_BlockID; }
        Engine::Ref<Engine::SceneObject> BlockGO() const { return m_BlockGO; }
        Engine::Entity BlockEntity() const { return m_BlockEntity; }
        bool IsValid() const;

        void Load();
        void Unload();
        void Clone(std::uint32_t nameID, Engine::EntityManager& entities, const Engine::Vector2Int& gridPos,
                   float posY, const Completed& completed) const;

    private:
        void Loaded(Engine::Ref<Engine::SceneObject> go, const std::string& prefab,
                    const Engine::Quaternion& rotation);

        int m_BlockID = -1;
        Engine::Ref<Engine::SceneObject> m_BlockGO;
        Engine::Entity m_BlockEntity;
    };

    /// Where templates wait, out of sight.
    static inline const Engine::Vector3 OriginPos = SceneMapOriginPos;

    SceneMapFactory() = delete;

    static bool Initialized() { return ms_Initialized; }
    static void Initialize();
    static void Exit();
    /// Forgets the clones without destroying them, and unloads every template.
    static void Clear();

    static bool IsValidBlock(int blockID);
    /// Whether the scene-block table has a block of that id.
    static bool Knows(int blockID) { return ms_Blocks.contains(blockID); }
    static bool TryGetCloneObj(std::uint32_t nameID, Engine::Ref<Engine::SceneObject>& blockGO);
    /// Forgets the record; the scene object stays.
    static void RemoveCloneObj(std::uint32_t nameID);
    static void DestroyCloneObj(std::uint32_t nameID);

    static void GenerateBlock(int blockID, std::uint32_t nameID, Engine::EntityManager& entities,
                              const Engine::Vector2Int& gridPos, float posY, const Completed& completed);
    /// The map editor's form: the clone is named by `uniqueID`, can be clicked, removed and linked.
    static void GenerateToolBlock(int blockID, std::uint32_t uniqueID, Engine::EntityManager& entities,
                                  const Engine::Vector2Int& gridPos, float posY, const Completed& completed);
    static Engine::Entity GenerateBoundary(Engine::EntityManager& entities, const Engine::Vector3& center,
                                           const Engine::Vector3& size);

    /// What a clone of a map row receives once it is made: its minimap icon, its link and its motion.
    static Completed SetUpClone(const SceneMapBlockDataBase& row, std::uint32_t nameID);

    /// The clone records, for inspection.
    static std::size_t CloneCount() { return ms_Clones.size(); }

private:
    static void FillBlock(const SceneBlockSOData& row);
    static void LoadBlocks();

    static inline bool ms_Initialized = false;
    static inline Engine::Ref<Engine::Transform> ms_Root;
    static inline std::map<int, std::unique_ptr<Block>> ms_Blocks;
    static inline std::map<std::uint32_t, Engine::Ref<Engine::SceneObject>> ms_Clones;
    /// Grows with every `Clear`, so that a template that arrives afterwards is recognised as stale.
    static inline std::uint32_t ms_Generation = 0;
};

/// The fill actions of the scene-map tables by map id; a map is filled over frames, `STEP` blocks a frame.
class SceneBlockMapManager
{
public:
    static constexpr int STEP = 20;

    SceneBlockMapManager() = delete;

    /// Registers the game's scene-map tables.
    static void Initialize();
    static void Exit() { Clear(); }
    static void Clear() { ms_Func.clear(); }

    /// Registers the fill of table `Config` under its map id.
    template <class Config>
    static void RegisterMap()
    {
        try
        {
            const Config table;
            Register(table.mapID, &FillMap<Config>);
        }
        catch (const std::exception& error)
        {
            LogManager::Error(std::string("Register map config exception: ") + error.what());
        }
    }

    template <class Config>
    static void UnregisterMap()
    {
        Unregister(Config().mapID);
    }

    static void Register(int mapID, Engine::Action<> mapFunc);
    static void Unregister(int mapID);
    static bool IsRegistered(int mapID) { return ms_Func.contains(mapID); }
    static void CallMap(int mapID);

    template <class Config>
    static void FillMap();

    /// Places the rows, twenty a frame, marks their cells, and rebuilds the obstacle grid a frame later. A
    /// row of a block that will never be valid is skipped with an error.
    static Engine::Routine WaitFillBlock(std::vector<std::shared_ptr<const SceneMapBlockDataBase>> rows);

private:
    static void StartFill(std::vector<std::shared_ptr<const SceneMapBlockDataBase>> rows);

    static inline std::map<int, Engine::Action<>> ms_Func;
};

/// Receives the share of a map's rows placed so far; empty: the loading screen's progress.
using SceneMapProgress = std::function<void(float)>;

/// Whether the row's block is worth asking for again: it is known, and its template is still loading.
bool SceneBlockPending(int blockID);

/// One placement of a map's row: clones the block and marks its cell. False when the row must be asked for
/// again in a later attempt, because its template is still loading.
bool SceneBlockPlace(const SceneMapBlockDataBase& row, std::uint32_t nameID, Engine::EntityManager& entities,
                     std::size_t rowCount, const SceneMapProgress& progress = {});

template <class Config>
void SceneBlockMapManager::FillMap()
{
    DataSOManager::AsyncGet<Config>([](const Config& table) {
        std::vector<std::shared_ptr<const SceneMapBlockDataBase>> rows(table.datas.begin(),
                                                                       table.datas.end());
        StartFill(std::move(rows));
    });
}

} // namespace Orvane
