/*
 * Describes the table of facial expressions, with a row for each expression and a config struct
 * that titles the table in the inspector.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// An expression of the face.
struct FaceExpressionSOData : DataSOBase
{
    // Starts false, so a row must switch itself on.
    bool valid = false;
    // Starts at -1, which keeps an unset animation apart from the id 0.
    int animID = -1;
    std::string expressionNameID;
    std::string assetIcon;
    std::string assetKey;

    std::string_view JsonFilename() const override { return "FaceExpressions"; }

    ORVANE_TYPE(FaceExpressionSOData, DataSOBase, valid, animID, expressionNameID, assetIcon, assetKey)
};

struct FaceExpressionSOConfig : DataSOConfigBase<FaceExpressionSOData>
{
    std::string_view InspectorName() const override { return "脸部表情"; }

    ORVANE_TYPE(FaceExpressionSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
