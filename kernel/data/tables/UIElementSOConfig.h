#pragma once

#include "kernel/data/DataSOConfigBase.h"

namespace Orvane::inline Data
{

/// An element of the UI stack.
struct UIElementSOData : DataSOBase
{
    bool clearStack = false; ///< Showing it empties the stack first.
    bool manual = false;     ///< It stays off the stack.
    int layer = 0;           ///< The id of its panel.
    std::string resource;    ///< The address of its template.

    std::string_view JsonFilename() const override { return "UIElement"; }

    ORVANE_TYPE(UIElementSOData, DataSOBase, clearStack, manual, layer, resource)
};

struct UIElementSOConfig : DataSOConfigBase<UIElementSOData>
{
    std::string_view InspectorName() const override { return "UI元素"; }

    ORVANE_TYPE(UIElementSOConfig, DataSOConfigBase)
};

} // namespace Orvane::inline Data
