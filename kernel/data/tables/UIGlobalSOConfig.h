#pragma once

#include "engine/math/Vector.h"
#include "kernel/data/DataSOConfigBase.h"
#include "kernel/data/tables/AvatarTypes.h"

namespace Orvane::inline Data
{

/// The one row of values that the whole UI shares.
struct UIGlobalSOData : DataSOBase
{
    float uiUpdateInterval = 0.25f;
    int knapsackSlots = 16;
    float minimapZoomAmount = 10.0f;
    float minimapZoomMin = 10.0f;
    float minimapZoomMax = 100.0f;
    float healthBarScale = 1.0f;
    int supplementCache = 5;
    float slideInterval = 0.5f; ///< A drag this quick always turns the page.
    Engine::Vector2 slideRangeSpace{1.0f, 1.0f};
    Engine::Vector2 slideRangeScale{0.3f, 0.3f};  ///< The share of a page that a slower drag must cover.
    Engine::Vector2 slideEndMoveTime{0.5f, 0.5f}; ///< In seconds, for each axis.
    std::vector<CharacterPartType> uiCharacterParts;

    std::string_view JsonFilename() const override { return "UIGlobal"; }

    ORVANE_TYPE(UIGlobalSOData, DataSOBase, uiUpdateInterval, knapsackSlots, minimapZoomAmount,
                minimapZoomMin, minimapZoomMax, healthBarScale, supplementCache, slideInterval,
                slideRangeSpace, slideRangeScale, slideEndMoveTime, uiCharacterParts)
};

struct UIGlobalSOConfig : DataSOConfigBase<UIGlobalSOData>
{
    std::string_view InspectorName() const override { return "UI全局设置"; }

    ORVANE_TYPE(UIGlobalSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
