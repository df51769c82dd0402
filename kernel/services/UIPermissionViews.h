#pragma once

#include "engine/ui/Control.h"
#include "engine/ui/TextLabel.h"
#include "kernel/ui/UIViewBase.h"

namespace Orvane
{

/// Explains a permission while the system asks for it. Closes at "SystemEvent.ClosePermissionUI".
class UIPermissionTips : public UIStaticView
{
public:
    /// Each text that is not empty goes into its label.
    void ShowTips(const std::string& title, const std::string& description);

protected:
    void OnStart() override;
    void OnDestroy() override;

    Engine::Ref<Engine::TextLabel> m_Title;
    Engine::Ref<Engine::TextLabel> m_Description;

    ORVANE_TYPE(UIPermissionTips, UIStaticView, m_Title, m_Description)
};

/// Sends the user to the system settings for a permission that was refused before.
class UIPermissionSettings final : public UIPermissionTips
{
private:
    void OnCreate() override;

    Engine::Ref<Engine::Button> m_Settings;

    ORVANE_TYPE(UIPermissionSettings, UIPermissionTips, m_Settings)
};

} // namespace Orvane
