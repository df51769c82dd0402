#pragma once

#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// The first view of the sample: its title and the Enter button, which opens the field and closes the
/// view. The template's first node is the button.
class EnterView final : public UIStaticView
{
protected:
    void InitUI(const IUIData* uiData) override;

private:
    void OnCreate() override { Register<EnterView>(); }
    void OnDestroy() override { Unregister<EnterView>(); }

    void Enter();

    ORVANE_TYPE(EnterView, UIStaticView)
};

} // namespace Orvane
