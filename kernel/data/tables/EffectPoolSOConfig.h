/*
 * Describes the table of pooled effects: how many instances to keep, when to drop them and which
 * prefab to use.
 */
#pragma once

#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/EffectCacheMode.h"

namespace Orvane::inline Data
{

/// An effect whose instances are pooled.
struct EffectPoolSOData : DataSOBase
{
    int count = 0; ///< How many instances are kept.
    // ByLoad is 2, not the zero value; a zero written in the data means Forever.
    EffectCacheMode mode = EffectCacheMode::ByLoad;
    std::string prefabName;
    int effectType = 0;
    std::string picshow;

    std::string_view JsonFilename() const override { return "EffectPool"; }

    ORVANE_TYPE(EffectPoolSOData, DataSOBase, count, mode, prefabName, effectType, picshow)
};

struct EffectPoolSOConfig : DataSOConfigBase<EffectPoolSOData>
{
    std::string_view InspectorName() const override { return "特效池"; }

    ORVANE_TYPE(EffectPoolSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
