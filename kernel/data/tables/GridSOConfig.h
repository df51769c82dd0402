#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The cells of a play field.
struct GridSOData : DataSOBase
{
    bool showDebug = false;
    int width = 10;  ///< In cells.
    int height = 10; ///< In cells.
    float cellSize = 10.0f;
    Engine::Vector3 origin{0.0f, 0.0f, 0.0f};
    Engine::Vector2Int buildPos{0, 0};

    std::string_view JsonFilename() const override { return "Grids"; }

    ORVANE_TYPE(GridSOData, DataSOBase, showDebug, width, height, cellSize, origin, buildPos)
};

struct GridSOConfig : DataSOConfigBase<GridSOData>
{
    int gridMatID = 1001;
    int outlineMatID = 1002;
    int rangeLayer = 3; ///< How many rings around a cell are its range.
    int hintEffectID = -1;
    std::string hintPrefab;

    std::string_view InspectorName() const override { return "格子配置"; }

    ORVANE_TYPE(GridSOConfig, DataSOConfigBase, gridMatID, outlineMatID, rangeLayer, hintEffectID, hintPrefab)
};

} // namespace Orvane::inline Data
