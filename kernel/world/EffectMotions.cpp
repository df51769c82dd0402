/*
 * Drives two per-frame motions of pooled effects, a spin and a curve-driven scale, which run while
 * the effect is borrowed.
 */
#include "kernel/world/EffectMotions.h"

#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"

namespace Orvane
{

using namespace Engine;
namespace
{

constexpr float mc_StillSquared = 1e-5f * 1e-5f;

} // namespace

void ConstantRotate::OnUpdate()
{
    if (!m_Rot || !m_Transform || LengthSquared(m_RotSpeed) < mc_StillSquared)
        return;
    // The step is multiplied on the right, so it turns about the object's own axes.
    m_Transform->SetLocalRotation(m_Transform->LocalRotation() * FromEuler(m_RotSpeed * FrameTime::Delta()));
}

void CurveScale::OnCreate()
{
    m_Transform = &GetTransform();
    m_LocalScale = m_Transform->LocalScale();
    if (!HasCurve())
        return;
    // The curve's start replaces the authored scale as the rest scale OnRevert restores.
    m_LocalScale = Vector3(m_Curve.Evaluate(0.0f));
    m_Transform->SetLocalScale(m_LocalScale);
}

void CurveScale::OnUpdate()
{
    if (!m_Scale || !HasCurve() || !m_Transform)
        return;
    m_Time += FrameTime::Delta();
    m_Transform->SetLocalScale(Vector3(m_Curve.Evaluate(m_Time)));
}

void CurveScale::OnRevert()
{
    m_Scale = false;
    m_Time = 0.0f;
    if (m_Transform)
        m_Transform->SetLocalScale(m_LocalScale);
}

} // namespace Orvane
