#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/System.h"
#include "engine/scene/Component.h"
#include "game/ground/movement/MoveComponents.h"

// Scene objects that move by themselves: pooled effects, lasers, floating rewards and decorations. Each works
// on its own transform every frame while it is on; setters that guard their value ignore one not above 0.

namespace Orvane
{

/// Bounces inside the screen for a lifetime of real time, then goes back to the default effect pool.
class BounceMoveActuator final : public Engine::Component
{
public:
    void SetLiveTime(float liveTime);
    void SetMoveSpeed(float moveSpeed);
    /// Moves the object there.
    void SetOrigin(const Engine::Vector3& origin);
    void MoveOn() { m_Moving = true; }
    void MoveOff() { m_Moving = false; }

    /// From the effect pool: a speed drawn from the range, the screen's rectangle, and the lifetime's end.
    void OnBorrow();
    void OnRevert();

    bool m_Moving = false;
    int m_DirectionX = 1;
    int m_DirectionY = 1;
    float m_MoveSpeed = 10.0f;
    float m_RealOver = 0.0f;
    float m_LiveTime = 10.0f;
    Engine::Vector2 m_SpeedRange{5.0f, 10.0f};
    Engine::Vector2 m_BoundaryX{0.0f};
    Engine::Vector2 m_BoundaryY{0.0f};

private:
    void OnUpdate() override;

    ORVANE_TYPE(BounceMoveActuator, Engine::Component, m_Moving, m_MoveSpeed, m_LiveTime, m_SpeedRange)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// A beam that points at an entity and stretches to reach it; idle while its fallback aim point is zero.
class LaserElastic final : public Engine::Component
{
public:
    /// `nullPos` is the aim point while the entity cannot be read.
    void SetTarget(Engine::Entity targetEntity, const Engine::Vector3& nullPos);
    /// The system through whose world the entity's transform is read.
    void SetSystem(const Engine::System& system);
    void SetScaleFactor(float factor) { m_Factor = factor; }
    /// A target entity, and a system that still exists.
    bool ExistTarget() const;
    void Reset();

    float m_Factor = 0.1f;
    Engine::Entity m_TargetEntity;
    Engine::Vector3 m_NullPos{0.0f};

private:
    void OnUpdate() override;

    const Engine::System* m_System = nullptr;
    Engine::LifeToken m_SystemLife;

    ORVANE_TYPE(LaserElastic, Engine::Component, m_Factor)
};

/// Holds a movement mode for whoever reads it.
class MoveModeConfigurator final : public Engine::Component
{
public:
    MovementMode movementMode = MovementMode::Linear;

    ORVANE_TYPE(MoveModeConfigurator, Engine::Component, movementMode)
};

/// One timed move from an origin to a terminal, turning towards the terminal or a set rotation.
class MoveOnceActuator final : public Engine::Component
{
public:
    /// Starts only when the origin and the terminal differ and the total time is above 0.
    void Run();
    void SetTurnSpeed(float turnSpeed) { m_TurnSpeed = turnSpeed; }
    void SetTotalTime(float totalTime);
    void SetEulerAngles(const Engine::Vector3& eulerAngles);
    void SetOrigin(const Engine::Vector3& origin);
    void SetTerminal(const Engine::Vector3& terminal) { m_Terminal = terminal; }
    void SetTerminalRotation(const Engine::Vector3& eulerAngles);
    void LocateRotOn() { m_LocateRot = true; }
    void LocateRotOff() { m_LocateRot = false; }
    void MoveOn() { m_Moving = true; }
    void MoveOff() { m_Moving = false; }
    void OnBorrow() {}
    void OnRevert() {}

    bool m_Moving = false;
    bool m_LocateRot = false;
    float m_TurnSpeed = 1.0f;
    float m_TotalTime = 5.0f;
    float m_Time = 0.0f;
    Engine::Vector3 m_EulerAngles{0.0f};
    Engine::Vector3 m_Origin{0.0f};
    Engine::Vector3 m_Terminal{0.0f};
    Engine::Quaternion m_TerminalRot{1.0f, 0.0f, 0.0f, 0.0f};

private:
    void OnCreate() override;
    void OnUpdate() override;

    ORVANE_TYPE(MoveOnceActuator, Engine::Component, m_LocateRot, m_TurnSpeed, m_TotalTime, m_EulerAngles,
                m_Origin, m_Terminal, m_TerminalRot)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// One timed move with an optional scaling, after which the object may go back to the default effect pool.
class MoveScaleActuator final : public Engine::Component
{
public:
    void Run();
    void SetTotalTime(float totalTime);
    void SetOrigin(const Engine::Vector3& origin);
    void SetTerminal(const Engine::Vector3& terminal) { m_Terminal = terminal; }
    void SetTerminalScale(const Engine::Vector3& scale) { m_TerminalScale = scale; }
    void ScalingOn() { m_Scaling = true; }
    void ScalingOff() { m_Scaling = false; }
    void MoveOn() { m_Moving = true; }
    void MoveOff() { m_Moving = false; }
    void OnBorrow() {}
    void OnRevert();

    bool m_Moving = false;
    bool m_Revert = true;
    bool m_Scaling = false;
    float m_TotalTime = 5.0f;
    float m_Time = 0.0f;
    Engine::Vector3 m_Scale{1.0f};
    Engine::Vector3 m_Origin{0.0f};
    Engine::Vector3 m_Terminal{0.0f};
    Engine::Vector3 m_TerminalScale{1.0f};

private:
    void OnCreate() override;
    void OnUpdate() override;

    ORVANE_TYPE(MoveScaleActuator, Engine::Component, m_Revert, m_Scaling, m_TotalTime, m_Origin, m_Terminal,
                m_TerminalScale)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Falls off the bottom of the screen, drifting towards the other half, and calls back on arrival.
class RandomFallMoveActuator final : public Engine::Component
{
public:
    static constexpr float mc_Arrived = 5.0f;

    void RunFall(Engine::Action<> arrivedFunc);
    void SetDownSpeed(float downSpeed);
    void MoveOn() { m_Moving = true; }
    void MoveOff() { m_Moving = false; }

    bool m_Moving = false;
    bool m_Rotate = false;
    float m_RotateSpeed = 10.0f;
    float m_HorizontalSpeed = 10.0f;
    float m_DownSpeed = 10.0f;
    float m_GravitySpeed = 1.0f;
    float m_DownOffset = 100.0f;
    int m_DirectionX = 1;
    float m_DownY = 0.0f;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Action<> m_ArrivedFunc;

    ORVANE_TYPE(RandomFallMoveActuator, Engine::Component, m_Rotate, m_RotateSpeed, m_HorizontalSpeed,
                m_DownSpeed, m_GravitySpeed, m_DownOffset)
};

/// Flies off the top of the screen, waits there, and comes back to where it started.
class RandomUpMoveActuator final : public Engine::Component
{
public:
    static constexpr float mc_ArrivedSqr = 25.0f;

    void RunUp(Engine::Action<> arrivedFunc, Engine::Action<> returnFunc);
    void SetMoveSpeed(float moveSpeed);
    void MoveOn() { m_Moving = true; }
    void MoveOff() { m_Moving = false; }

    bool m_Moving = false;
    bool m_Returning = false;
    std::uint32_t m_ReturnDelay = 8000; ///< Milliseconds off screen.
    float m_XRange = 0.0f;
    float m_UpOffset = 100.0f;
    float m_MoveSpeed = 30.0f;
    Engine::Vector3 m_UpTarget{0.0f};
    Engine::Vector3 m_Origin{0.0f};

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void Arrive();

    Engine::Action<> m_ArrivedFunc;
    Engine::Action<> m_ReturnFunc;
    std::uint32_t m_TimerID = 0;

    ORVANE_TYPE(RandomUpMoveActuator, Engine::Component, m_ReturnDelay, m_XRange, m_UpOffset, m_MoveSpeed)
};

} // namespace Orvane
