/*
 * Feeds small status displays: battery level, ping time, client version, nodes switched by a
 * system parameter, and a profiler text. The battery and ping components each measure on a timer,
 * write their own label and pass the value to a registered callback. UISignal registers for both
 * and turns the values into coloured nodes and a fill amount. The version and parameter components
 * refresh on dispatcher events instead, and the profiler text is rebuilt from the frame update.
 */
#include "kernel/ui/widgets/UIStatusWidgets.h"

#include "engine/base/Device.h"
#include "engine/base/Text.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemParameter.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float Percent = 100.0f;
constexpr std::int64_t BytesPerMegabyte = 1048576;

} // namespace

void UIBatteryAssistor::OnCreate()
{
    ms_Instance = this;
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
}

void UIBatteryAssistor::On()
{
    CallRepeating(mc_FirstDelay, m_Interval, {this, &UIBatteryAssistor::HandleData});
}

void UIBatteryAssistor::Off()
{
    CancelCall({this, &UIBatteryAssistor::HandleData});
}

void UIBatteryAssistor::ChangeInterval(float interval)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(interval > 0.0f) || !ms_Instance)
        return;
    ms_Instance->m_Interval = interval;
    // The repeating call was given the old interval when it was scheduled, so it has to be
    // cancelled and scheduled anew.
    ms_Instance->Off();
    ms_Instance->On();
}

void UIBatteryAssistor::HandleData()
{
    float level = Device::BatteryLevel();
    // A level of -1 is shown as full. The label gets a percentage and the callback the fraction:
    // 0.5 gives 50 and 0.5.
    if (level == -1.0f)
        level = 1.0f;
    if (m_Text)
        m_Text->SetText(FloatToText(level * Percent) + std::string(mc_Percent));
    if (ms_Callback)
        ms_Callback(level);
}

void UIBatteryAssistor::OnDestroy()
{
    Off();
    m_Text = nullptr;
    ms_Callback = {};
}

void UIPingAssistor::OnCreate()
{
    ms_Instance = this;
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
}

void UIPingAssistor::OnStart()
{
    if (m_Enable)
        SendPing();
}

void UIPingAssistor::SendPing()
{
    // With an empty address no ping is made, and as OnUpdate schedules the next one only after an
    // answer, the cycle rests until SendPing runs again.
    if (!m_IP.empty())
        m_Ping = std::make_unique<Ping>(m_IP);
}

void UIPingAssistor::OnUpdate()
{
    if (!m_Enable || !m_Ping || !m_Ping->IsDone())
        return;
    const int time = m_Ping->Time();
    // Dropped before reporting so that the next frame doesn't report the same answer again. The
    // interval then runs from the answer, not from the sending.
    m_Ping.reset();
    HandleTime(time);
    CallAfter(m_Interval, {this, &UIPingAssistor::SendPing});
}

void UIPingAssistor::HandleTime(int millisecond)
{
    if (m_Text)
        m_Text->SetText(std::to_string(millisecond) + std::string(mc_Millisecond));
    if (ms_Callback)
        ms_Callback(millisecond);
}

void UIPingAssistor::On()
{
    // A ping still scheduled from before the pause would start a second cycle.
    CancelCall({this, &UIPingAssistor::SendPing});
    m_Enable = true;
    // With an empty address SendPing replaces nothing, and the old ping would still be reported
    // without this reset.
    m_Ping.reset();
    SendPing();
}

void UIPingAssistor::ChangeInterval(float interval)
{
    // Needs no restart, unlike the battery's: the interval is read afresh after each answer.
    if (interval > 0.0f && ms_Instance)
        ms_Instance->m_Interval = interval;
}

void UIPingAssistor::ChangeIP(std::string ip)
{
    if (ms_Instance)
        ms_Instance->m_IP = std::move(ip);
}

void UIPingAssistor::OnDestroy()
{
    m_Ping.reset();
    m_Text = nullptr;
    m_IP.clear();
    ms_Callback = {};
}

void UIClientVersion::OnStart()
{
    EventDispatcher::AddEventListener(Events::SystemEvent::RefreshVersion, {this, &UIClientVersion::Refresh});
    if (m_Refresh)
        Refresh();
}

void UIClientVersion::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::SystemEvent::RefreshVersion,
                                         {this, &UIClientVersion::Refresh});
}

void UIClientVersion::Refresh()
{
    const std::string version = ClientConfig::UIVersion();
    if (m_Text)
        m_Text->SetText(version);
    if (m_RichText)
        m_RichText->SetText(version);
}

void UISystemParameter::OnCreate()
{
    if (!m_UINode)
        m_UINode = &Owner();
}

void UISystemParameter::OnStart()
{
    if (SystemSwitch::LocalMode())
        return;
    // Kept until destruction, not tied to the active state, because Refresh may deactivate this
    // very object and a later event has to switch it on again.
    EventDispatcher::AddEventListener(Events::SystemEvent::RefreshSysParams,
                                      {this, &UISystemParameter::Refresh});
    Refresh();
}

void UISystemParameter::OnDestroy()
{
    if (!SystemSwitch::LocalMode())
        EventDispatcher::RemoveEventListener(Events::SystemEvent::RefreshSysParams,
                                             {this, &UISystemParameter::Refresh});
}

void UISystemParameter::Refresh()
{
    if (Acts() && m_UINode)
        m_UINode->SetActive(SystemParameter::GetParameter(Key(), false));
}

void UIProfilerDisplay::OnCreate()
{
    if (!m_Text)
        m_Text = Owner().GetComponent<TextLabel>();
}

void UIProfilerDisplay::OnEnable()
{
    m_PRMemory = ProfilerRecorder::StartNew("Memory", "System Used Memory");
    m_PRDrawCall = ProfilerRecorder::StartNew("Render", "Draw Calls Count");
}

void UIProfilerDisplay::OnDisable()
{
    m_PRMemory.Dispose();
    m_PRDrawCall.Dispose();
}

void UIProfilerDisplay::OnUpdate()
{
    const float deltaTime = FrameTime::UnscaledDelta();
    m_FrameTime = deltaTime * 1000.0f;
    ++m_FrameCount;
    m_FPSTime += deltaTime;
    // The rate is an average over at least one second: 61 frames in 1.02 s give about 59.8. The
    // frame time, in contrast, is that of the latest frame alone.
    if (m_FPSTime >= 1.0f)
    {
        m_CurrentFPS = float(m_FrameCount) / m_FPSTime;
        m_FrameCount = 0;
        m_FPSTime = 0.0f;
    }
    if (m_Time > m_Interval)
    {
        m_Time = 0.0f;
        Rebuild();
    }
    else
    {
        m_Time += deltaTime;
    }
}

void UIProfilerDisplay::Rebuild()
{
    if (!m_Text)
        return;
    std::string report = fmt::format("FPS: {:.1f}\nFrameTime: {:.2f} MS", m_CurrentFPS, m_FrameTime);
    // An invalid recorder counts as 0, and a 0 leaves the line out. The division drops the
    // remainder, so 1.5 MB prints as 1.
    if (const std::int64_t memory = m_PRMemory.Valid() ? m_PRMemory.LastValue() : 0; memory > 0)
        report += fmt::format("\nSystemMemory: {} MB", memory / BytesPerMegabyte);
    if (const std::int64_t draws = m_PRDrawCall.Valid() ? m_PRDrawCall.LastValue() : 0; draws > 0)
        report += fmt::format("\nDrawCalls: {}", draws);
    m_Text->SetText(report);
}

const std::string& UIProfilerDisplay::Report() const
{
    // Static, so that the returned reference outlives the call when there is no label.
    static const std::string none;
    return m_Text ? m_Text->Text() : none;
}

void UISignal::OnStart()
{
    UIPingAssistor::Register({this, &UISignal::HandleSignal});
    UIBatteryAssistor::Register({this, &UISignal::HandleBattery});
}

void UISignal::OnDestroy()
{
    // Both assistors test their callback before calling it, so an empty one ends the calls into
    // this object.
    UIPingAssistor::Register({});
    UIBatteryAssistor::Register({});
}

void UISignal::HandleSignal(int millisecond)
{
    // A negative time counts as a failed ping and shows red. The limits are inclusive and tested
    // in order, so one colour is on at a time: with limits of 100 and 200, 100 is green, 150
    // yellow and 201 red.
    const bool failed = millisecond < 0;
    const bool green = !failed && millisecond <= m_GreenLimit;
    const bool yellow = !failed && !green && millisecond <= m_YellowLimit;
    (green ? Show : Hide)(m_Green);
    (yellow ? Show : Hide)(m_Yellow);
    (green || yellow ? Hide : Show)(m_Red);
}

void UISignal::HandleBattery(float level)
{
    if (m_Battery)
        m_Battery->SetFillAmount(level);
}

void UISignal::Show(const Ref<SceneObject>& node)
{
    if (node)
        node->SetActive(true);
}

void UISignal::Hide(const Ref<SceneObject>& node)
{
    if (node)
        node->SetActive(false);
}

} // namespace Orvane
