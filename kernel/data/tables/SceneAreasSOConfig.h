#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A box of a large scene that is streamed in as a whole.
struct SceneAreasSOData : DataSOBase
{
    Engine::Vector3 center{0.0f, 0.0f, 0.0f};
    Engine::Vector3 size{1.0f, 1.0f, 1.0f};
    std::string prefab;
    std::vector<int> adjacentIDs; ///< The areas that are kept loaded with it.

    std::string_view JsonFilename() const override { return "SceneAreas"; }

    ORVANE_TYPE(SceneAreasSOData, DataSOBase, center, size, prefab, adjacentIDs)
};

struct SceneAreasSOConfig : DataSOConfigBase<SceneAreasSOData>
{
    std::string_view InspectorName() const override { return "场景区域"; }

    ORVANE_TYPE(SceneAreasSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
