#pragma once

#include "engine/math/Vector.h"
#include "engine/render/RenderState.h"
#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A mesh with its materials; the row's id is the draw id.
struct DrawSOData : DataSOBase
{
    bool multiMats = false; ///< `matIDs` has a material for each sub-mesh.
    bool receiveShadows = false;
    Engine::ShadowCasting castShadows = Engine::ShadowCasting::Off;
    int matID = -1;
    int meshID = -1;
    Engine::Vector3 boundSize{1.0f, 1.0f, 1.0f};
    std::vector<int> matIDs;

    std::string_view JsonFilename() const override { return "Draws"; }

    ORVANE_TYPE(DrawSOData, DataSOBase, multiMats, receiveShadows, castShadows, matID, meshID, boundSize,
                matIDs)
};

struct DrawSOConfig : DataSOConfigBase<DrawSOData>
{
    std::string_view InspectorName() const override { return "绘制配置"; }

    ORVANE_TYPE(DrawSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
