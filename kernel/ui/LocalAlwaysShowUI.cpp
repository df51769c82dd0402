#include "kernel/ui/LocalAlwaysShowUI.h"

#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{
namespace
{

constexpr std::uint32_t LocalDelayMilliseconds = 5000;
constexpr int LastReservedKey = 2;

} // namespace

void LocalAlwaysShowUI::OnCreate()
{
    if (!m_UINode)
        m_UINode = Owner();
    if (SystemSwitch::LocalMode())
        m_TimerID = TimerManager::AddTimer(LocalDelayMilliseconds, {this, &LocalAlwaysShowUI::Show});
}

void LocalAlwaysShowUI::OnStart()
{
    if (!SystemSwitch::LocalMode() && m_SystemKey > LastReservedKey)
        UIUtils::SetActive(m_UINode, SystemParameter::GetParameter(m_SystemKey));
}

void LocalAlwaysShowUI::OnDestroy()
{
    if (m_TimerID != 0)
        TimerManager::RemoveTimer(m_TimerID);
}

void LocalAlwaysShowUI::Show()
{
    m_TimerID = 0;
    UIUtils::SetActive(m_UINode, true);
}

} // namespace Orvane
