/*
 * Describes the sound table: a row with its display data, asset key and length, and the config
 * that lists such rows in the inspector.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// A sound or a piece of music.
struct AudioSOData : DataSOBase
{
    // This and audioType are plain ints; no enum here names their values or limits them.
    int classify = 0;
    bool uiShow = false;
    std::string uiName;
    std::string assetKey;
    int audioType = 0;
    std::string iconPath;
    float length = 0.0f;

    std::string_view JsonFilename() const override { return "Audio"; }

    ORVANE_TYPE(AudioSOData, DataSOBase, classify, uiShow, uiName, assetKey, audioType, iconPath, length)
};

struct AudioSOConfig : DataSOConfigBase<AudioSOData>
{
    std::string_view InspectorName() const override { return "声音"; }

    ORVANE_TYPE(AudioSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
