#pragma once

#include "engine/math/Curve.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// Spins a pooled effect about its own axes while it is lent; the angle reached stays when it comes back.
class ConstantRotate final : public Engine::Component
{
public:
    void OnBorrow() { m_Rot = true; }
    void OnRevert() { m_Rot = false; }

    /// Degrees per second about the object's own X, Y and Z axes.
    Engine::Vector3 m_RotSpeed{0.0f};

private:
    void OnCreate() override { m_Transform = &GetTransform(); }
    void OnUpdate() override;

    bool m_Rot = false;
    Engine::Ref<Engine::Transform> m_Transform;

    ORVANE_TYPE(ConstantRotate, Engine::Component, m_RotSpeed)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Scales a pooled effect uniformly along `m_Curve` over the time since it was lent, and puts it back at its
/// rest scale when it comes back. Without keys the scale never changes.
class CurveScale final : public Engine::Component
{
public:
    void OnBorrow() { m_Scale = true; }
    void OnRevert();

    Engine::Curve m_Curve;

    float Time() const { return m_Time; }

private:
    void OnCreate() override;
    void OnUpdate() override;

    bool HasCurve() const { return !m_Curve.keys.empty(); }

    bool m_Scale = false;
    float m_Time = 0.0f;
    Engine::Vector3 m_LocalScale{1.0f};
    Engine::Ref<Engine::Transform> m_Transform;

    ORVANE_TYPE(CurveScale, Engine::Component, m_Curve)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

} // namespace Orvane
