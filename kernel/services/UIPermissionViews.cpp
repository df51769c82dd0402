/*
 * Fills the permission explanation view with its texts and ties its closing to the
 * ClosePermissionUI event; the settings variant adds a button that opens the system settings.
 */
#include "kernel/services/UIPermissionViews.h"

#include "kernel/events/EventDispatcher.h"
#include "kernel/services/PermissionManager.h"

namespace Orvane
{

using namespace Engine;

void UIPermissionTips::ShowTips(const std::string& title, const std::string& description)
{
    if (m_Title && !title.empty())
        m_Title->SetText(title);
    if (m_Description && !description.empty())
        m_Description->SetText(description);
}

void UIPermissionTips::OnStart()
{
    EventDispatcher::AddEventListener(Events::SystemEvent::ClosePermissionUI, {this, &UIViewBase::CloseUI});
}

void UIPermissionTips::OnDestroy()
{
    // The same object and method pair as in OnStart identifies the listener, so both places must
    // change together.
    EventDispatcher::RemoveEventListener(Events::SystemEvent::ClosePermissionUI,
                                         {this, &UIViewBase::CloseUI});
}

void UIPermissionSettings::OnCreate()
{
    UIUtils::AddButtonEvent(m_Settings, Action(&PermissionManager::OpenAndroidSettings));
}

} // namespace Orvane
