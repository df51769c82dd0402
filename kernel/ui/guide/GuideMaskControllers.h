#pragma once

#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"

#include <array>

namespace Orvane
{

/// Base of the guide's masks: they drive the hole in the material of their object's image, which opens to
/// the whole canvas when a target is set and then closes smoothly onto it. The shader reads "_Center" (the
/// hole's centre in the canvas's local space) and the extents that each mask names.
class GuideMaskController : public Engine::Component
{
public:
    void SetTarget(Engine::Ref<Engine::UiRect> target);
    Engine::Ref<Engine::UiRect> Target() const { return m_Target; }

    /// Measures the target anew and reopens the hole.
    virtual void RefreshMask() = 0;

protected:
    /// A world position's x and y, taken as a screen point, in the canvas's local space.
    Engine::Vector2 CanvasPoint(Engine::Vector3 position) const;
    /// The distances from `center` to the canvas's four corners; empty when the canvas has no rectangle.
    std::optional<std::array<float, 4>> CornerDistances(Engine::Vector2 center) const;
    void SetCenter(Engine::Vector2 center);
    void Write(std::string_view parameter, float value);

    /// One step of critically damped smoothing; false when the value did not noticeably change.
    bool Smooth(float& current, float target, float& velocity) const;

    void OnStart() override;

    Engine::Ref<Engine::Canvas> m_Canvas;
    Engine::Ref<Engine::UiRect> m_Target;
    Engine::Ref<Engine::Material> m_Material;
    float m_ShrinkTime = 0.5f;
    Engine::Vector4 m_Center{};

    ORVANE_TYPE(GuideMaskController, Engine::Component, m_Canvas, m_Target, m_ShrinkTime)
};

/// A round hole, of radius "_Slider".
class GuideCircleMaskController final : public GuideMaskController
{
public:
    void RefreshMask() override;

    float TargetRadius() const { return m_TargetRadius; }
    float CurrentRadius() const { return m_CurrentRadius; }

private:
    void OnCreate() override;
    void OnUpdate() override;

    float m_ShrinkVelocity = 0.0f;
    float m_TargetRadius = 0.0f;
    float m_CurrentRadius = 0.0f;

    ORVANE_TYPE(GuideCircleMaskController, GuideMaskController)
};

/// A rectangular hole, of half-extents "_SliderX" and "_SliderY".
class GuideRectMaskController final : public GuideMaskController
{
public:
    void RefreshMask() override;

    Engine::Vector2 TargetOffset() const { return {m_TargetOffsetX, m_TargetOffsetY}; }
    Engine::Vector2 CurrentOffset() const { return {m_CurrentOffsetX, m_CurrentOffsetY}; }

private:
    void OnCreate() override;
    void OnUpdate() override;

    float m_ShrinkVelocityX = 0.0f;
    float m_ShrinkVelocityY = 0.0f;
    float m_TargetOffsetX = 0.0f;
    float m_TargetOffsetY = 0.0f;
    float m_CurrentOffsetX = 0.0f;
    float m_CurrentOffsetY = 0.0f;

    ORVANE_TYPE(GuideRectMaskController, GuideMaskController)
};

/// Puts its canvas in overlay mode while a guide runs, and gives it its own mode back afterwards.
class GuideCanvasRenderModeSwitcher final : public Engine::Component
{
private:
    void OnCreate() override;
    void OnDestroy() override;

    void OnGuideBegin();
    void OnGuideEnded();

    Engine::Ref<Engine::Canvas> m_Canvas;
    Engine::CanvasMode m_RenderMode = Engine::CanvasMode::Overlay;

    ORVANE_TYPE(GuideCanvasRenderModeSwitcher, Engine::Component)
};

} // namespace Orvane
