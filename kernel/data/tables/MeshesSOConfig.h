#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The address of a mesh.
struct MeshesSOData : DataSOBase
{
    bool preload = false;
    std::string resKey;

    std::string_view JsonFilename() const override { return "Meshes"; }

    ORVANE_TYPE(MeshesSOData, DataSOBase, preload, resKey)
};

struct MeshesSOConfig : DataSOConfigBase<MeshesSOData>
{
    std::string_view InspectorName() const override { return "模型"; }

    ORVANE_TYPE(MeshesSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
