#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/MapMode.h"

namespace Orvane::inline Data
{

/// The movement range of one map, registered a while after the map is loaded. Authored by hand.
struct MapSOData : DataSOBase
{
    MapMode mode = MapMode::Infinite;
    Engine::Vector3 center{0.0f, 0.0f, 0.0f};
    Engine::Vector3 size{0.0f, 0.0f, 0.0f}; ///< Full extents.
    Engine::Vector2 screen{1.0f, 1.0f};     ///< Margins off the view's width and height in `Screen` mode.
    float delay = 1.0f;                     ///< Seconds.

    ORVANE_TYPE(MapSOData, DataSOBase, mode, center, size, screen, delay)
};

struct MapSOConfig : DataSOConfigBase<MapSOData>
{
    std::string_view InspectorName() const override { return "地图配置"; }
    void LoadData() override { ManualHint(); }

    ORVANE_TYPE(MapSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
