#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// The address of a material.
struct MaterialSOData : DataSOBase
{
    bool preload = false;
    std::string assetKey;

    std::string_view JsonFilename() const override { return "Materials"; }

    ORVANE_TYPE(MaterialSOData, DataSOBase, preload, assetKey)
};

struct MaterialSOConfig : DataSOConfigBase<MaterialSOData>
{
    std::string_view InspectorName() const override { return "材质"; }

    ORVANE_TYPE(MaterialSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
