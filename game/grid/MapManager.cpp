/*
 * Turns a map's table row into one rectangle for the steering, after a delay. `Load` looks the row
 * up and starts a frame timer; when that fires, `LoadMap` looks the row up again and
 * `InitMapRange` builds the rectangle and appends it to the detection buffer. The ids of waiting
 * timers sit in `ms_TimerIDs`, so `RemoveTimer` can cancel them; a range already appended is left
 * where it is.
 */
#include "game/grid/MapManager.h"

#include "engine/base/Numeric.h"
#include "engine/render/Camera.h"
#include "game/ground/movement/SteerComponents.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/MapSOConfig.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/world/ObstacleManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_MillisecondsPerSecond = 1000.0f;

/// Appends to the steering's detection ranges on the static entity, as the steering's own registration does.
void AddDetection(int id, const ObstacleManager::Range& range)
{
    if (!EntityWorldManager::Initialized())
        return;
    if (Buffer<DetectionSteerBufElement>* const detections =
            EntityWorldManager::GetEntityManager().Singleton<DetectionSteerBufElement>())
        detections->push_back({id, range});
}

} // namespace

void MapManager::Load(int mapID)
{
    DataSOManager::AsyncGet<MapSOConfig>([mapID](const MapSOConfig& table) {
        const MapSOData* row = nullptr;
        if (!table.TryGet(mapID, row))
            return;
        // The row's delay is in seconds and the timer wants whole milliseconds: a delay of 1.5
        // starts the timer with 1500.
        const auto start = Saturate<std::uint32_t>(row->delay * mc_MillisecondsPerSecond);
        // The timer's id is known only once it is added, so the handler reads it from a shared slot.
        const auto slot = std::make_shared<std::uint32_t>(0);
        *slot = TimerManager::AddFrameTimer(start, Action<>([slot, mapID] { LoadMap(*slot, mapID); }));
        if (*slot != 0)
            ms_TimerIDs.push_back(*slot);
    });
}

void MapManager::LoadMap(std::uint32_t timerID, int mapID)
{
    // The timer has fired, so its id goes first; otherwise `PendingCount` would still count it and
    // `RemoveTimer` would cancel a finished timer.
    std::erase(ms_TimerIDs, timerID);
    // The row is fetched again by id, so no pointer into the table is held across the delay.
    DataSOManager::AsyncGet<MapSOConfig>([mapID](const MapSOConfig& table) {
        const MapSOData* row = nullptr;
        if (table.TryGet(mapID, row))
            InitMapRange(*row);
    });
}

void MapManager::InitMapRange(const MapSOData& data)
{
    // A side of this length leaves its axis practically unbounded, so `Horizontal` limits only y
    // and `Vertical` only x.
    constexpr float max = std::numeric_limits<float>::max();
    Vector3 size;
    switch (data.mode)
    {
    case MapMode::Horizontal:
        size = {max, data.size.y, 0.0f};
        break;
    case MapMode::Vertical:
        size = {data.size.x, max, 0.0f};
        break;
    case MapMode::Closed:
        size = data.size;
        break;
    case MapMode::Screen:
    {
        // The row's size stands unless an orthographic main camera supplies the visible area. With
        // `orthographicSize` 5 and aspect 2 that is 20 by 10; a `screen` of {1, 1} and a
        // `center.y` of -0.5 then leave 19 by 8.5.
        float width = data.size.x;
        float height = data.size.y;
        if (const Ref<Camera> camera = CameraManager::MainCamera(); camera && camera->orthographic)
        {
            height = 2.0f * camera->orthographicSize;
            width = height * camera->Aspect();
        }
        size = {width - data.screen.x, height - (data.screen.y + std::abs(data.center.y)), data.size.z};
        break;
    }
    default:
        return;
    }
    const ObstacleManager::Range range{.type = RangeType::Rectangle,
                                       .radius = 0.0f,
                                       .center = data.center,
                                       .size = size,
                                       .rotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f)};
    AddDetection(mc_DetectionID, range);
}

void MapManager::RemoveTimer()
{
    for (const std::uint32_t timerID : ms_TimerIDs)
        TimerManager::RemoveFrameTimer(timerID);
    ms_TimerIDs.clear();
}

} // namespace Orvane
