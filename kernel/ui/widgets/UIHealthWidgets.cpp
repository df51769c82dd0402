/*
 * Shows health in two ways: as a bar that follows a value, and as a figure that plays once and
 * goes back to the effect pool. The bar keeps the number on display apart from the one it is
 * heading for; the sync methods set the goal and OnUpdate closes the gap, unless rolling or
 * smoothing is off and the value is applied directly. The figure is restarted by SyncData, which
 * resets what the last run changed, and from then on its age alone drives movement, size and
 * fading.
 */
#include "kernel/ui/widgets/UIHealthWidgets.h"

#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIUtils.h"

namespace Orvane
{

using namespace Engine;

void UIHealthBar::OnCreate()
{
    // OnUpdate divides by this time, so it must be above 0.
    if (!(m_ScrollTime > 0.0f))
        m_ScrollTime = mc_DefaultScrollTime;
    if (!m_Transform)
        m_Transform = &GetTransform();
    // Without this a smooth bar would glide towards the origin until its first SyncPosition.
    m_TargetPos = m_Transform->Position();
}

void UIHealthBar::UnLoad()
{
    m_Limit = 1;
    m_Current = 1;
    m_Real = 1;
    m_Cumulative = 0.0f;
    Refresh();
}

void UIHealthBar::SyncNumber(int current, int limit)
{
    if (limit > 0)
        m_Limit = limit;
    if (!m_Scroll)
    {
        SetNumber(current);
        return;
    }
    ScrollingNumber(current);
}

void UIHealthBar::SyncPosition(Vector3 position)
{
    if (m_Smooth)
        m_TargetPos = position;
    else if (m_Transform)
        m_Transform->SetPosition(position);
}

void UIHealthBar::Synchronize(const Parameter& parameter)
{
    SyncNumber(parameter.current, parameter.limit);
    SyncPosition(parameter.position);
}

void UIHealthBar::SetNumber(int number)
{
    m_Current = number;
    m_Real = number;
    // Number and goal are now equal, so OnUpdate has nothing to roll.
    m_Cumulative = 0.0f;
    Refresh();
}

void UIHealthBar::ScrollingNumber(int number)
{
    if (number < 0)
        return;
    // Only the goal changes here; the displayed number follows in OnUpdate, with its timing
    // started afresh.
    m_Real = number;
    m_Cumulative = 0.0f;
}

void UIHealthBar::SetLimit(int limit)
{
    if (limit > 0)
        m_Limit = limit;
}

void UIHealthBar::SetTime(float time)
{
    if (time > 0.0f)
        m_ScrollTime = time;
}

void UIHealthBar::SetBackground(const std::string& name)
{
    UIUtils::LoadImageSprite(m_Background, name);
}

void UIHealthBar::Refresh()
{
    // The limit starts at 1 and is only replaced by values above 0, so the division is sound. 30
    // of 120 gives 0.25, and a number at or over the limit gives a full bar.
    const float fraction = m_Current < m_Limit ? float(m_Current) / float(m_Limit) : 1.0f;
    if (m_Image)
        m_Image->SetFillAmount(fraction);
    if (m_Slider)
        m_Slider->SetValue(fraction);
}

void UIHealthBar::OnUpdate()
{
    if (m_Scroll && m_Current != m_Real)
    {
        m_Cumulative += FrameTime::Delta();
        // Starts from the number already reached, not from where the roll began, so the roll
        // speeds up: with a scroll time of 0.1 and frames of 0.02, the fractions of the remaining
        // gap are 0.2, 0.4, 0.6 and so on.
        m_Current = Utils::IntLerp(m_Current, m_Real, m_Cumulative / m_ScrollTime);
        Refresh();
    }
    if (m_Smooth && m_Transform)
    {
        const Vector3 position = m_Transform->Position();
        if (!Utils::IsEqual(position, m_TargetPos, mc_ArriveDistance))
        {
            // Covers a share of the remaining distance, so the bar slows as it arrives: a frame of
            // 0.02 at speed 10 covers a fifth. The clamp keeps a long frame from overshooting.
            const float k = Clamp01(FrameTime::Delta() * m_SmoothSpeed);
            m_Transform->SetPosition(position + (m_TargetPos - position) * k);
        }
    }
}

UIHealthFigure::Node::Node(HealthAdjustType type, Ref<Transform> node)
    : m_Type(type), m_Node(node), m_Text(node ? node->Owner().GetComponent<TextLabel>() : nullptr)
{
}

void UIHealthFigure::OnCreate()
{
    if (!m_Transform)
        m_Transform = &GetTransform();
    if (!(m_Duration > 0.0f))
        m_Duration = mc_DefaultDuration;
    // Serves as both the start and the length of the fade. For 0.8 seconds it is 0.399, so the
    // fade is complete at 0.798, just before the figure ends.
    m_FadeTime = m_Duration * 0.5f - 0.001f;
    for (const HealthAdjustType type : {HealthAdjustType::Damage, HealthAdjustType::CritDamage,
                                        HealthAdjustType::Heal, HealthAdjustType::CritHeal})
    {
        const Ref<SceneObject> child = UIUtils::FindChild(&m_Transform->Owner(), EnumName(type));
        // A missing child still gets an entry, with a null node that SyncData checks for.
        m_Nodes.try_emplace(type, type, child ? &child->GetTransform() : nullptr);
    }
}

Color UIHealthFigure::ColorOf(HealthAdjustType type) const
{
    switch (type)
    {
    case HealthAdjustType::Damage:
        return m_ColorDamage;
    case HealthAdjustType::CritDamage:
        return m_ColorCritDamage;
    case HealthAdjustType::Heal:
        return m_ColorHeal;
    case HealthAdjustType::CritHeal:
        return m_ColorCritHeal;
    }
    return m_ColorDamage;
}

void UIHealthFigure::SyncData(Vector3 position, HealthAdjustType adjustType, int figure)
{
    const Node* shown = m_Nodes.TryGet(adjustType);
    // Leaves before anything is changed, so a figure already running plays on undisturbed.
    if (!shown || !shown->m_Node || !m_Transform)
        return;
    const float drift = RandomUtils::GetRandomFloat(-m_OffsetX, m_OffsetX);
    m_AdjustType = adjustType;
    m_Figure = figure;
    m_SrcPos = position;
    // Rises by the height and drifts sideways at random, which spreads figures that start at the
    // same place.
    m_DestPos = position + Vector3{drift, m_Height, 0.0f};
    UILayerManager::AttachUIWorld(m_Transform);
    m_Transform->SetPosition(m_SrcPos);
    m_Transform->SetLocalScale(m_SrcScale);
    // Also restores the alpha that the fade of an earlier run has lowered.
    if (shown->m_Text)
        shown->m_Text->SetColor(ColorOf(adjustType));
    for (const auto& [type, node] : m_Nodes)
    {
        if (node.m_Node)
            node.m_Node->Owner().SetActive(type == adjustType);
    }
    UIUtils::SetTextFigure(shown->m_Text, figure);
    m_Time = 0.0f;
}

void UIHealthFigure::OnUpdate()
{
    if (!m_Transform)
        return;
    // The age is tested before it advances, and the object is handed back to the pool instead of
    // being destroyed.
    if (m_Time >= m_Duration)
    {
        if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool())
            pool->Revert(&GetTransform());
        return;
    }
    const float t = Clamp01(m_Time / m_Duration);
    // Advanced after t is taken, so the first frame shows the starting pose. The speed scales the
    // age: at 2, a duration of 0.8 lasts 0.4 seconds.
    m_Time += FrameTime::Delta() * m_Speed;
    m_Transform->SetPosition(m_SrcPos + (m_DestPos - m_SrcPos) * t);
    m_Transform->SetLocalScale(m_SrcScale + (m_DestScale - m_SrcScale) * t);

    const Node* shown = m_Nodes.TryGet(m_AdjustType);
    if (!shown || !shown->m_Text || !(m_Time > m_FadeTime))
        return;
    const float f = Clamp01((m_Time - m_FadeTime) / m_FadeTime);
    Color color = shown->m_Text->GetColor();
    // Fades from the alpha left by the previous frame, so the steps compound: fractions of 0.25
    // and then 0.5 take it from 1 to 0.75 and then to 0.375.
    color.a = color.a + (0.0f - color.a) * f;
    shown->m_Text->SetColor(color);
}

} // namespace Orvane
