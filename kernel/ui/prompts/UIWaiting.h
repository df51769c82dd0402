#pragma once

#include "kernel/ui/UIViewBase.h"

// The waiting indicators of `UIAssistant`. Their look is their templates' business.

namespace Orvane
{

class UILocalWaiting final : public UIStaticView
{
    ORVANE_TYPE(UILocalWaiting, UIStaticView)
};

class UIBackgroundWaiting final : public UIStaticView
{
    ORVANE_TYPE(UIBackgroundWaiting, UIStaticView)
};

class UITipsWaiting final : public UIStaticView
{
public:
    /// Shows it until `time` seconds from now, whatever an earlier call said.
    void Show(float time = 2.0f)
    {
        CancelAllCalls();
        ShowUI();
        CallAfter(time, {this, &UITipsWaiting::HideUI});
    }

    ORVANE_TYPE(UITipsWaiting, UIStaticView)
};

} // namespace Orvane
