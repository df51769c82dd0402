#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityManager.h"
#include "engine/math/Vector.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Orvane::inline Data
{
struct MineSOData;
} // namespace Orvane::inline Data

namespace Orvane
{

/// Makes the mines of a mine map, and the map editor's mines, which are only clickable display objects.
class MineMapFactory
{
public:
    /// Whether a mine was made, the mine, and its position.
    using Completed = Engine::Action<bool, Engine::Entity, Engine::Vector3>;

    MineMapFactory() = delete;

    static void Initialize() {}
    static void Exit() {}
    static void Clear() {}

    /// A game mine from the mine table's row `mineID`, once that table is at hand: `completed` says whether
    /// it was made. A row below 1 or a unique id of 0 fails at once.
    static void GenerateMine(std::int32_t mineID, std::uint32_t uniqueID, Engine::EntityManager& entities,
                             const Engine::Vector2Int& gridPos, float posY, const Completed& completed);

    /// The same for the map editor: a clickable mine with a collider, without ore or grid occupation.
    static void GenerateToolMine(std::int32_t mineID, std::uint32_t uniqueID, Engine::EntityManager& entities,
                                 const Engine::Vector2Int& gridPos, float posY, const Completed& completed);

private:
    using Maker = Engine::Entity (*)(const Data::MineSOData& row, std::uint32_t uniqueID,
                                     Engine::EntityManager& entities, const Engine::Vector3& position);

    static void Generate(std::int32_t mineID, std::uint32_t uniqueID, Engine::EntityManager& entities,
                         const Engine::Vector2Int& gridPos, float posY, const Completed& completed,
                         Maker make);
};

/// The registry of mine map tables by map id, and the fill of a map: one mine per row, twenty a frame.
class MineMapManager
{
public:
    MineMapManager() = delete;

    /// Registers every mine map table.
    static void Initialize();
    static void Exit() { Clear(); }
    /// Forgets every registration; the mines stay.
    static void Clear() { ms_Func.clear(); }

    static void RegisterMap(const Engine::Type& configType);
    static void Register(std::int32_t mapID, Engine::Action<> mapFunc);
    static void Unregister(std::int32_t mapID);
    static void CallMap(std::int32_t mapID);

    /// Fills the map from the rows of `MapConfig`, once that table is at hand, over as many frames as it
    /// takes.
    template <class MapConfig, class MapData>
    static void FillMap();

    struct Ore
    {
        std::int32_t mineID = -1;
        Engine::Vector2Int gridPos{0, 0};
        float positionY = 0.0f;
        std::int32_t minimapID = -1;
    };

    static Engine::Routine WaitFillOres(std::vector<Ore> ores);

private:
    static void StartFill(std::vector<Ore> ores);

    static inline std::map<std::int32_t, Engine::Action<>> ms_Func;
};

} // namespace Orvane

#include "kernel/data/DataSOManager.h"

namespace Orvane
{

template <class MapConfig, class MapData>
void MineMapManager::FillMap()
{
    DataSOManager::AsyncGet<MapConfig>([](const MapConfig& table) {
        std::vector<Ore> ores;
        ores.reserve(table.datas.size());
        for (const auto& row : table.datas)
        {
            if (const auto* const data = dynamic_cast<const MapData*>(row.get()))
                ores.push_back({data->mineID, data->gridPos, data->positionY, data->minimapID});
            else
                ores.push_back({});
        }
        StartFill(std::move(ores));
    });
}

} // namespace Orvane
