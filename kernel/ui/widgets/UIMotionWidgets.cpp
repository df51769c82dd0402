/*
 * Turns UI elements: one widget spins without end, the other tweens a wheel onto a result. The
 * spinner advances its own stored angle each frame and writes it to a single axis. The wheel keeps
 * a list of pending tickets; a click only locks its button, and the turn starts when the
 * TurntableTurning event arrives. When the tween completes, the result is reported and the button
 * unlocked if tickets remain.
 */
#include "kernel/ui/widgets/UIMotionWidgets.h"

#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Tween.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float FullTurn = 360.0f;

} // namespace

void UIRotateAssistor::OnCreate()
{
    if (!m_RectTransform)
        m_RectTransform = Owner().GetComponent<UiRect>();
}

void UIRotateAssistor::OnStart()
{
    ChangeAxis(m_Axis);
}

void UIRotateAssistor::SetSpeed(float speed)
{
    // Written so that NaN fails the comparison and gives the minimum: 0.05 and NaN become 0.1, and
    // 5000 becomes 1000.
    m_Speed = speed >= mc_MinSpeed ? std::min(speed, mc_MaxSpeed) : mc_MinSpeed;
}

void UIRotateAssistor::ChangeAxis(Axis axis)
{
    // Must come first, because AxisIndex reads m_Axis in the lines below.
    m_Axis = axis;
    m_RotationVector = Vector3(0.0f);
    m_RotationVector[AxisIndex()] = 1.0f;
    if (m_RectTransform)
        m_CurrentAngle = m_RectTransform->GetTransform().LocalEulerAngles()[AxisIndex()];
}

void UIRotateAssistor::OnUpdate()
{
    if (!m_RectTransform)
        return;
    const float step = m_Speed * FrameTime::Delta() * (m_Clockwise ? -1.0f : 1.0f);
    float angle = m_CurrentAngle + step;
    // Floor wraps both directions into one turn. With a step of 4, 358 goes to 362 and then 2;
    // clockwise, 2 goes to -2, whose floor is -1 turn, and then 358.
    angle = Clamp(angle - std::floor(angle / FullTurn) * FullTurn, 0.0f, FullTurn);
    m_CurrentAngle = angle;
    Transform& transform = m_RectTransform->GetTransform();
    // The other two angles are read afresh each frame, so changes made to them elsewhere survive.
    Vector3 euler = transform.LocalEulerAngles();
    euler[AxisIndex()] = angle;
    transform.SetLocalEulerAngles(euler);
}

void UITurntableAssistor::OnCreate()
{
    if (m_Button)
        m_Button->onClick.Add({this, &UITurntableAssistor::OnTurnClick});
    AddListeners();
}

void UITurntableAssistor::AddListeners()
{
    EventDispatcher::AddEventListener(Events::UIEvent::TurntableTurning,
                                      {this, &UITurntableAssistor::Turning});
}

void UITurntableAssistor::RemoveListeners()
{
    EventDispatcher::RemoveEventListener(Events::UIEvent::TurntableTurning,
                                         {this, &UITurntableAssistor::Turning});
}

void UITurntableAssistor::Add(int clickID)
{
    if (clickID >= 1)
        m_ClickIDs.push_back(clickID);
}

bool UITurntableAssistor::FindLastClickID(int& clickID) const
{
    clickID = m_ClickIDs.empty() ? -1 : m_ClickIDs.back();
    return !m_ClickIDs.empty();
}

void UITurntableAssistor::OnTurnClick()
{
    if (m_Node && !m_ClickIDs.empty())
        ButtonDisabled();
}

void UITurntableAssistor::Turning(Result result)
{
    if (!m_Node)
        return;
    // Searches from the back, so the newest of equal tickets goes: {7, 9, 7} with result 7 leaves
    // {7, 9}. Calling base() on the next reverse iterator gives the forward iterator to the found
    // element. An unknown id removes nothing.
    if (const auto found = std::find(m_ClickIDs.rbegin(), m_ClickIDs.rend(), result.id);
        found != m_ClickIDs.rend())
        m_ClickIDs.erase(std::next(found).base());
    if (m_Text)
        m_Text->SetText(std::to_string(m_ClickIDs.size()));

    const int estimate =
        result.estimate >= 0 && result.estimate < int(m_Indexes.size()) ? result.estimate : 0;
    // Maps the result to a sector, then to an angle. With the defaults, estimate 2 gives sector 4
    // at 240 degrees, so the target is -3600 - 240 = -3840. A negative entry turns into a huge
    // unsigned value and fails the size check.
    const auto sector = static_cast<std::size_t>(m_Indexes.empty() ? 0 : m_Indexes[std::size_t(estimate)]);
    if (sector >= m_Angles.size())
        return;
    const float target = m_AssistAngle - m_Angles[sector];
    Transform* const wheel = &m_Node->GetTransform();
    const Vector3 euler = wheel->LocalEulerAngles();
    Tween::Run(m_Node, euler.z, target, m_Time,
               [wheel, euler](float angle) {
                   wheel->SetLocalEulerAngles({euler.x, euler.y, angle});
               })
        .SetEase(Ease::InOutSine)
        .OnComplete({this, [this, result] { HandleTurned(result); }});
}

void UITurntableAssistor::HandleTurned(const Result& result)
{
    // The callback goes first, so tickets it adds already count when the button is decided.
    if (m_Turned)
        m_Turned(result);
    if (!m_ClickIDs.empty())
        ButtonEnabled();
}

void UITurntableAssistor::ButtonEnabled()
{
    if (m_Button)
        m_Button->SetInteractable(true);
}

void UITurntableAssistor::ButtonDisabled()
{
    if (m_Button)
        m_Button->SetInteractable(false);
}

} // namespace Orvane
