#pragma once

#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/AvatarTypes.h"

namespace Orvane::inline Data
{

/// A part of the face, and how it is changed.
struct FacesSOData : DataSOBase
{
    Gender gender = Gender::Unknown;
    int groupID = 0;
    std::string partNameID;
    FaceModifyType modifyType = FaceModifyType::None;
    int matIndex = 0;
    std::string assetKey;
    std::string textureKey;
    std::string shaderProperty;

    std::string_view JsonFilename() const override { return "Faces"; }

    ORVANE_TYPE(FacesSOData, DataSOBase, gender, groupID, partNameID, modifyType, matIndex, assetKey,
                textureKey, shaderProperty)
};

struct FacesSOConfig : DataSOConfigBase<FacesSOData>
{
    std::string_view InspectorName() const override { return "脸部"; }

    ORVANE_TYPE(FacesSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
