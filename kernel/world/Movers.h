#pragma once

#include "engine/animation/Animator.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Orvane
{

/// What the three movers share: a move from where the object stands to a destination in a given time, in
/// real time since start-up (neither scaled nor paused by the game's time scale), local to the parent or in
/// the world. They sit on pooled effects: "OnRevert" stops a move where it is.
class MoverBase : public Engine::Component
{
public:
    /// Prepares a move in `time` seconds (1 when not above 0), from the current position. Nothing before the
    /// component has been created.
    void Destination(const Engine::Vector3& destination, float time, bool local);

    /// Starts the prepared move, again from its stored origin when called twice. In the world the object
    /// first looks at the destination.
    void Moving();

    void LocalOn() { m_Local = true; }
    void LocalOff() { m_Local = false; }
    void TriggerAnim(const std::string& triggerName);

    void OnBorrow() {}
    void OnRevert() { m_Moving = false; }

    bool IsMoving() const { return m_Moving; }

    Engine::Ref<Engine::Animator> m_Animator;

protected:
    void OnCreate() override;
    void OnUpdate() override;

    /// The position at `t`, from 0 at the origin to 1 at the destination.
    virtual Engine::Vector3 PositionAt(float t) const = 0;
    virtual void Prepared() {}

    bool m_Local = false;
    bool m_Moving = false;
    float m_TotalTime = 1.0f;
    float m_OriginTime = 0.0f;
    float m_DestinationTime = 0.0f;
    Engine::Vector3 m_Origin{0.0f};
    Engine::Vector3 m_Destination{0.0f};
    Engine::Ref<Engine::Transform> m_Transform;

    ORVANE_TYPE(MoverBase, Engine::Component, m_Animator)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Moves in a straight line.
class LinearMover final : public MoverBase
{
protected:
    Engine::Vector3 PositionAt(float t) const override;

    ORVANE_TYPE(LinearMover, MoverBase)
};

/// Moves in a straight line, or with `m_Curve` along an arc about the point `m_CurveOffset` below the
/// midpoint. Without an animator of its own it takes the one on its object or its children.
class TimeMover final : public MoverBase
{
public:
    void Destination(const Engine::Vector3& destination, float time, bool local, bool curve);
    void CurveOn() { m_Curve = true; }
    void CurveOff() { m_Curve = false; }

    bool m_Curve = true;
    Engine::Vector3 m_CurveOffset{0.0f};

protected:
    void OnCreate() override;
    Engine::Vector3 PositionAt(float t) const override;

    ORVANE_TYPE(TimeMover, MoverBase, m_Curve, m_CurveOffset)
};

/// Moves along an arc bent sideways by `m_HVOffset.x` and upwards by `m_HVOffset.y`, both fractions of the
/// distance; `m_Left` bends to the other side.
class ArcMover final : public MoverBase
{
public:
    void LocateLeft() {}

    bool m_Left = false;
    Engine::Vector2 m_HVOffset{0.0f};

protected:
    void Prepared() override;
    Engine::Vector3 PositionAt(float t) const override;

private:
    float m_Distance = 0.0f;
    Engine::Vector3 m_HAxis{-1.0f, 0.0f, 0.0f};

    ORVANE_TYPE(ArcMover, MoverBase, m_Left, m_HVOffset)
};

/// Turns `from` into `to` at a constant angular rate in their common plane while the length changes
/// linearly. Opposite vectors turn in the plane that holds the up axis (or, for vertical ones, the forward
/// axis); a zero vector gives a straight line. `t` is not clamped.
Engine::Vector3 SlerpVectors(const Engine::Vector3& from, const Engine::Vector3& to, float t);

} // namespace Orvane
