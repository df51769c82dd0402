/*
 * Turns a target rectangle into shader parameters and animates them frame by frame. `SetTarget`
 * leads to `RefreshMask`, which measures the target in canvas space, records the final extent and
 * widens the current one to cover the canvas; `OnUpdate` then runs `Smooth` on the current extent
 * and writes it to the material when it moved. Writes have no effect until `OnCreate` has fetched
 * the material, so `OnStart` measures again for a target set earlier. The render mode switcher
 * works apart from the masks and reacts to guide events.
 */
#include "kernel/ui/guide/GuideMaskControllers.h"

#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// Keeps `Smooth` from dividing by zero when the shrink time is zero or negative.
constexpr float MinimumSmoothTime = 0.0001f;

Ref<Material> MaterialOf(const SceneObject& owner)
{
    const Ref<Graphic> graphic = owner.GetComponent<Graphic>();
    return graphic ? graphic->GetMaterial() : nullptr;
}

} // namespace

void GuideMaskController::SetTarget(Ref<UiRect> target)
{
    m_Target = target;
    RefreshMask();
}

void GuideMaskController::OnStart()
{
    if (m_Target)
        RefreshMask();
}

Vector2 GuideMaskController::CanvasPoint(Vector3 position) const
{
    // Callers check `m_Canvas` first, since it is dereferenced here unconditionally. A point that
    // cannot be converted becomes (0, 0).
    const Ref<Camera> camera = m_Canvas->Owner().GetComponent<Camera>();
    return m_Canvas->GetRect().ScreenToLocal({position.x, position.y}, camera).value_or(Vector2{});
}

std::optional<std::array<float, 4>> GuideMaskController::CornerDistances(Vector2 center) const
{
    const Ref<UiRect> rect = m_Canvas->Owner().GetComponent<UiRect>();
    if (!rect)
        return std::nullopt;
    std::array<float, 4> distances{};
    const std::array<Vector3, 4> corners = rect->WorldCorners();
    // The corner order is kept, because the rectangular mask picks its distances by index.
    for (std::size_t index = 0; index < corners.size(); ++index)
        distances[index] = glm::distance(center, CanvasPoint(corners[index]));
    return distances;
}

void GuideMaskController::SetCenter(Vector2 center)
{
    if (m_Material)
        m_Material->SetVector(PropertyID("_Center"), {center.x, center.y, 0.0f, 0.0f});
}

void GuideMaskController::Write(std::string_view parameter, float value)
{
    if (m_Material)
        m_Material->SetFloat(PropertyID(parameter), value);
}

// Moves `current` like a damped spring, where `e` approximates exp(-x) and so keeps long frames
// stable. With a smooth time of 0.5, a frame of 0.1 s, a value of 100, a target of 0 and no
// velocity, omega is 4, x is 0.4 and e about 0.67; the value becomes about 93.8 and the velocity
// about -107.
bool GuideMaskController::Smooth(float& current, float target, float& velocity) const
{
    const float smoothTime = std::max(MinimumSmoothTime, m_ShrinkTime);
    const float deltaTime = FrameTime::Delta();
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float next = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; snapping there prevents
    // oscillation.
    if ((target - current > 0.0f) == (next > target))
    {
        next = target;
        velocity = 0.0f;
    }
    // The velocity is already stored, so a step too small to count still carries its speed into
    // the next frame.
    if (NearlyEqual(next, current))
        return false;
    current = next;
    return true;
}

void GuideCircleMaskController::OnCreate()
{
    // A missing canvas is only logged; `RefreshMask` then returns early and the radii stay at 0.
    if (!m_Canvas)
        LogManager::Error("GuideCircleMaskController canvas is null!");
    m_Material = MaterialOf(Owner());
}

void GuideCircleMaskController::RefreshMask()
{
    if (!m_Target || !m_Canvas)
        return;
    const std::array<Vector3, 4> c = m_Target->WorldCorners();
    // Half the diagonal gives the circle through the target's corners: a target of 300 by 400
    // canvas units gets a radius of 250.
    m_TargetRadius = glm::distance(CanvasPoint(c[0]), CanvasPoint(c[2])) * 0.5f;
    const Vector2 center =
        CanvasPoint({c[0].x + (c[3].x - c[0].x) / 2.0f, c[0].y + (c[1].y - c[0].y) / 2.0f, 0.0f});
    SetCenter(center);
    if (const auto distances = CornerDistances(center))
    {
        // The farthest canvas corner sets the opening radius. Taking the maximum with the current
        // value means a refresh can widen the hole but never narrow it.
        for (float distance : *distances)
            m_CurrentRadius = std::max(m_CurrentRadius, distance);
    }
    Write("_Slider", m_CurrentRadius);
}

void GuideCircleMaskController::OnUpdate()
{
    if (m_Target && Smooth(m_CurrentRadius, m_TargetRadius, m_ShrinkVelocity))
        Write("_Slider", m_CurrentRadius);
}

void GuideRectMaskController::OnCreate()
{
    if (!m_Canvas)
        LogManager::Error("GuideRectMaskController canvas is null!");
    m_Material = MaterialOf(Owner());
}

void GuideRectMaskController::RefreshMask()
{
    if (!m_Target || !m_Canvas)
        return;
    const std::array<Vector3, 4> c = m_Target->WorldCorners();
    m_TargetOffsetX = glm::distance(CanvasPoint(c[0]), CanvasPoint(c[3])) * 0.5f;
    m_TargetOffsetY = glm::distance(CanvasPoint(c[0]), CanvasPoint(c[1])) * 0.5f;
    const Vector2 center =
        CanvasPoint({c[0].x + (c[3].x - c[0].x) / 2.0f, c[0].y + (c[1].y - c[0].y) / 2.0f, 0.0f});
    SetCenter(center);
    if (const auto distances = CornerDistances(center))
    {
        // Each axis uses two opposite corners, so its extent reaches both sides of the canvas. For
        // a centred target on a 1920 by 1080 canvas, both extents open to at least about 1101.
        m_CurrentOffsetX = std::max({m_CurrentOffsetX, (*distances)[0], (*distances)[2]});
        m_CurrentOffsetY = std::max({m_CurrentOffsetY, (*distances)[1], (*distances)[3]});
    }
    Write("_SliderX", m_CurrentOffsetX);
    Write("_SliderY", m_CurrentOffsetY);
}

void GuideRectMaskController::OnUpdate()
{
    if (!m_Target)
        return;
    if (Smooth(m_CurrentOffsetX, m_TargetOffsetX, m_ShrinkVelocityX))
        Write("_SliderX", m_CurrentOffsetX);
    if (Smooth(m_CurrentOffsetY, m_TargetOffsetY, m_ShrinkVelocityY))
        Write("_SliderY", m_CurrentOffsetY);
}

void GuideCanvasRenderModeSwitcher::OnCreate()
{
    m_Canvas = Owner().GetComponent<Canvas>();
    EventDispatcher::AddEventListener(Events::GuideEvent::GuideBegin,
                                      {this, &GuideCanvasRenderModeSwitcher::OnGuideBegin});
    EventDispatcher::AddEventListener(Events::GuideEvent::GuideEnded,
                                      {this, &GuideCanvasRenderModeSwitcher::OnGuideEnded});
}

void GuideCanvasRenderModeSwitcher::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::GuideEvent::GuideBegin,
                                         {this, &GuideCanvasRenderModeSwitcher::OnGuideBegin});
    EventDispatcher::RemoveEventListener(Events::GuideEvent::GuideEnded,
                                         {this, &GuideCanvasRenderModeSwitcher::OnGuideEnded});
    m_Canvas = nullptr;
}

void GuideCanvasRenderModeSwitcher::OnGuideBegin()
{
    if (!m_Canvas)
        return;
    m_RenderMode = m_Canvas->Mode();
    if (m_RenderMode != CanvasMode::Overlay)
        m_Canvas->SetMode(CanvasMode::Overlay);
}

void GuideCanvasRenderModeSwitcher::OnGuideEnded()
{
    // Until a guide has begun, `m_RenderMode` holds its default, Overlay, so an end event without
    // a begin changes nothing.
    if (m_Canvas && m_RenderMode != CanvasMode::Overlay)
        m_Canvas->SetMode(m_RenderMode);
}

} // namespace Orvane
