/*
 * Counts down the start-up update panel: each frame the time left is reduced and shown, and
 * Confirm runs when it reaches zero or when the button is clicked. A separate toggler stores its
 * content labels in AssetLabels when it is switched on.
 */
#include "kernel/ui/download/UIAssetPanel.h"

#include "engine/scene/FrameTime.h"
#include "kernel/core/config/AssetLabels.h"
#include "kernel/core/text/LocalLanguages.h"
#include "kernel/ui/UIUtils.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::string_view SecondsField = "{0}";

std::string WithSeconds(std::string format, float time)
{
    // Rounded up, so 9.2 shows 10 and 0 appears only when the time is up; a negative time is held
    // at 0.
    const int seconds = static_cast<int>(std::max(0.0f, std::ceil(time)));
    if (const std::size_t field = format.find(SecondsField); field != std::string::npos)
        format.replace(field, SecondsField.size(), std::to_string(seconds));
    return format;
}

} // namespace

void UIAssetPanel::OnCreate()
{
    if (!m_Confirm)
        m_Confirm = Owner().GetComponent<Button>();
    UIUtils::AddButtonEvent(m_Confirm, {this, &UIAssetPanel::Confirm});
}

void UIAssetPanel::OnStart()
{
    if (std::string format; LocalLanguages::TryGet(mc_FormatText, format))
        m_Format = std::move(format);
    if (m_Toggle)
        m_Toggle->SetOn(true);
}

void UIAssetPanel::OnUpdate()
{
    Countdown();
    if (m_Time <= 0.0f)
        Confirm();
}

void UIAssetPanel::Countdown()
{
    m_Time -= FrameTime::Delta();
    if (m_Countdown)
        m_Countdown->SetText(WithSeconds(m_Format, m_Time));
}

void UIAssetPanel::Confirm()
{
    // The flag is set before the callback runs, so a click after the time is up, or a call from
    // inside the callback, cannot confirm twice.
    if (std::exchange(m_Confirmed, true))
        return;
    m_ConfirmFunc();
    Destroy(Owner());
}

void UIAssetToggler::OnCreate()
{
    if (!m_Toggle)
        m_Toggle = Owner().GetComponent<Toggle>();
    UIUtils::AddToggleEvent(m_Toggle, {this, &UIAssetToggler::Choose});
}

void UIAssetToggler::Choose(bool isOn)
{
    if (m_Selected)
        m_Selected->Owner().SetActive(isOn);
    // Switching off leaves the stored labels in place.
    if (isOn)
        AssetLabels::Set(m_Labels);
}

} // namespace Orvane
