/*
 * Shows numbers as rolling text, fills and cool-downs. The rolling widgets keep a shown and a
 * wanted value; OnUpdate moves the first towards the second and redraws through the virtual
 * Refresh, which the bar extends. The progress item draws from its initial data and then from
 * broadcast events that carry its id. The cool-down compares the clock with a stored end time each
 * frame until it switches itself off.
 */
#include "kernel/ui/widgets/UINumberWidgets.h"

#include "engine/base/Clock.h"
#include "engine/base/Text.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

namespace
{

float Ratio(std::uint64_t current, std::uint64_t total)
{
    // Dividing as doubles keeps the fraction that integers would drop. A total of 0 counts as 1,
    // so 0 of 0 gives 0 and 5 of 0 gives 5.
    return static_cast<float>(double(current) / double(total == 0 ? 1 : total));
}

} // namespace

void UIRollingNumber::OnCreate()
{
    // OnUpdate divides by this time. The negated test also catches NaN.
    if (!(m_Time > 0.0f))
        m_Time = 1.0f;
}

void UIRollingNumber::SetImage(const std::string& name)
{
    UIUtils::LoadImageSprite(m_Image, name);
}

void UIRollingNumber::SetTime(float time)
{
    if (time > 0.0f)
        m_Time = time;
}

void UIRollingNumber::SetNumber(int number)
{
    // Setting both values alike stops any roll under way, so the number jumps.
    m_Current = number;
    m_Real = number;
    m_Cumulative = 0.0f;
    Refresh();
}

void UIRollingNumber::ScrollingNumber(int number)
{
    if (number < 0 || !m_Text)
        return;
    // The shown value stays as it is, so a new target during a roll continues from the number on
    // screen.
    m_Real = number;
    m_Cumulative = 0.0f;
}

void UIRollingNumber::OnUpdate()
{
    if (m_Current == m_Real || !m_Text)
        return;
    m_Cumulative += FrameTime::Delta();
    // Each step starts from the value last shown, not from where the roll began, so the motion is
    // not linear. With a time of 1 s and frames of 0.25 s, the shares are 0.25, 0.5, 0.75 and 1,
    // each of the distance still left.
    m_Current = Utils::IntLerp(m_Current, m_Real, m_Cumulative / m_Time);
    Refresh();
}

void UIRollingNumber::Refresh()
{
    UIUtils::SetTextFigure(m_Text, m_Current);
}

void UINumberScroller::OnCreate()
{
    // The override replaces the base method, so this call is what keeps the check on m_Time.
    UIRollingNumber::OnCreate();
    if (!m_Image)
        m_Image = Owner().GetComponent<Image>();
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
}

void UINumberScroller::OnDestroy()
{
    m_Image = nullptr;
    m_Text = nullptr;
}

void UINumberScrollBar::SetLimit(int limit)
{
    if (limit > 0)
        m_Limit = limit;
}

void UINumberScrollBar::Refresh()
{
    UIRollingNumber::Refresh();
    // With a limit of 200, 50 fills 0.25 of the bar; from 200 on it stays full.
    if (m_Slider)
        m_Slider->SetFillAmount(m_Current < m_Limit ? float(m_Current) / float(m_Limit) : 1.0f);
}

void UINumberAssistor::OnCreate()
{
    if (!m_Image)
        m_Image = Owner().GetComponent<Image>();
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
}

void UINumberAssistor::OnDestroy()
{
    m_Image = nullptr;
    m_Text = nullptr;
}

void UINumberAssistor::SetImage(const std::string& name)
{
    UIUtils::LoadImageSprite(m_Image, name);
}

void UINumberAssistor::RefreshNumber(int number)
{
    UIUtils::SetTextContent(m_Text, std::to_string(number));
}

void UIImageProgressAssistor::OnCreate()
{
    m_TextName = NodeAt<TextLabel>(0);
    m_ImageProgress = NodeAt<Image>(1);
    m_TextCurrent = NodeAt<TextLabel>(2);
    m_ButtonClick = NodeAt<Button>(3);
    if (m_ButtonClick)
        m_ButtonClick->onClick.Add({this, &UIImageProgressAssistor::OnButtonClickEvent});
    EventDispatcher::AddEventListener(Events::UIEvent::ImageProgress,
                                      {this, &UIImageProgressAssistor::OnProgress});
}

void UIImageProgressAssistor::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::UIEvent::ImageProgress,
                                         {this, &UIImageProgressAssistor::OnProgress});
}

void UIImageProgressAssistor::InitUI(const IUIData* uiData)
{
    const auto* data = dynamic_cast<const UIData*>(uiData);
    if (!data)
        return;
    UIUtils::SetTextContent(m_TextName, data->name);
    ShowProgress("Progress: ", data->current, data->total);
    m_ClickCallback = data->click;
    if (!m_ClickCallback && m_ButtonClick)
        m_ButtonClick->Owner().SetActive(false);
}

void UIImageProgressAssistor::OnProgress(int id, std::uint64_t current, std::uint64_t total)
{
    // The event reaches every listening item, so each picks out its own id. Items with an id of 0
    // or less follow no progress.
    if (id > 0 && id == m_ID)
        ShowProgress("Change progress: ", current, total);
}

void UIImageProgressAssistor::ShowProgress(std::string_view label, std::uint64_t current, std::uint64_t total)
{
    const float ratio = Ratio(current, total);
    LogManager::Debug(fmt::format("{}{} current={} total={}", label, FloatToText(ratio), current, total));
    UIUtils::SetTextContent(m_TextCurrent, std::to_string(current));
    // Only the fill is limited: 150 of 100 logs 1.5 but fills to 1.
    if (m_ImageProgress)
        m_ImageProgress->SetFillAmount(Clamp01(ratio));
}

void UIImageProgressAssistor::OnButtonClickEvent()
{
    if (m_ID >= 1 && m_ClickCallback)
        m_ClickCallback(m_ID);
}

void UICDAssistor::SetTime(float time)
{
    // The time must stay above 0 because OnUpdate divides by it.
    m_CDTime = time > 0.0f ? time : mc_ShortestTime;
}

void UICDAssistor::On(float beginTime)
{
    m_Enabled = true;
    m_BeginTime = beginTime;
    // The begin time must be on the scale of Clock::Seconds. With begin 100 and a time of 5 the
    // end is 105, so at 102 the progress is 0.4 and the text "3.0s". An earlier begin resumes
    // part-way.
    m_EndTime = beginTime + m_CDTime;
    if (m_Control)
        Owner().SetActive(true);
}

void UICDAssistor::Off()
{
    // Cleared before the event, so listeners already find IsRunning false. The event is raised on
    // every call, even when nothing was running.
    m_Enabled = false;
    onEnded.Raise();
    if (m_Control)
        Owner().SetActive(false);
}

void UICDAssistor::OnUpdate()
{
    if (!m_Enabled)
        return;
    const auto now = static_cast<float>(Clock::Seconds());
    // Ending skips the drawing below, so the last progress sent may fall short of 1.
    if (now > m_EndTime)
        return Off();
    const float progress = (now - m_BeginTime) / m_CDTime;
    if (m_Image)
        m_Image->SetFillAmount(progress);
    UIUtils::SetTextContent(m_Text, fmt::format("{:.1f}s", m_EndTime - now));
    onProgress.Raise(progress);
}

} // namespace Orvane
