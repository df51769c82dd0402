#pragma once

#include "engine/ecs/System.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

inline namespace Data
{
struct MapSOData;
}

/// The movement range of the loaded map: a while after `Load`, the map's row of the map table becomes one
/// rectangle among the steering's detection ranges, under the id −1. Main thread only.
class MapManager
{
public:
    static constexpr int mc_DetectionID = -1;

    MapManager() = delete;

    static void Initialize() {}
    static void Tick() {}

    /// Registers the range of map `mapID` after its row's delay; nothing for a map without a row.
    static void Load(int mapID);

    /// Cancel every registration still pending.
    static void Exit() { RemoveTimer(); }
    static void Clear() { RemoveTimer(); }

    /// The ranges still to be registered.
    static int PendingCount() { return static_cast<int>(ms_TimerIDs.size()); }

private:
    static void LoadMap(std::uint32_t timerID, int mapID);
    static void InitMapRange(const Data::MapSOData& data);
    static void RemoveTimer();

    static inline std::vector<std::uint32_t> ms_TimerIDs;
};

/// Declared for map obstacles; it does nothing.
class MapObstacleSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;
};

} // namespace Orvane
