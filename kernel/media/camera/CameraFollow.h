#pragma once

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "kernel/core/runtime/SingletonBehaviour.h"

namespace Orvane
{

/// Keeps the main camera on a target while following is on: a scene object, or an entity whose position the
/// entity side pushes in with `Synchronize` every frame. It also pinch-zooms, and swings the camera around a
/// scene-object target with one finger. It listens to the camera events from its first frame on.
class CameraFollow final : public Engine::Component
{
public:
    enum class TargetType
    {
        GameObject = 0,
        Entity = 1,
    };

    /// Null while there is none.
    static Engine::Ref<CameraFollow> Instance();
    static void On();
    static void Off();
    static void SetType(TargetType followType);
    static void SetLimit(Engine::Vector2 limit);
    static void Flush(const Engine::Vector3& position);
    static void Synchronize(const Engine::Vector3& position);

    void FollowOn();
    /// Also forgets the target, and makes the camera's place the wanted one.
    void FollowOff();
    void Reset();
    /// The camera moves there over the next frames.
    void FollowGo(Engine::Ref<Engine::Transform> target);
    void SetTargetType(TargetType followType) { m_FollowType = followType; }
    void SetZoomLimit(Engine::Vector2 limit) { m_ZoomLimit = limit; }
    void SetOffset(const Engine::Vector3& offset) { m_Offset = offset; }
    void SetPosition(const Engine::Vector3& position);
    /// Takes over a target position that moved by 0.001 or more.
    void SyncPosition(const Engine::Vector3& position);

    bool IsFollowing() const { return m_Follow; }
    Engine::Ref<Engine::Transform> Target() const { return m_TargetGo; }
    const Engine::Vector3& FollowPosition() const { return m_FollowPos; }
    float ZoomDelta() const { return m_ZoomDelta; }

    bool m_Zoom = true;
    bool m_RotateArd = true;
    bool m_Look = false;
    bool m_Smooth = true;
    float m_SmoothSpeed = 1.0f;
    float m_ZoomSpeed = 10.0f;
    float m_ZoomDamping = 0.5f;
    Engine::Vector2 m_ZoomLimit{20.0f, 80.0f};
    float m_RotateSpeed = 2.0f;
    Engine::Vector3 m_LookOffset{0.0f};
    Engine::Vector3 m_Offset{0.0f};

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    void Zoom();
    void FollowEntity();
    void FollowGameObject();
    void RotateAround();
    void MoveTowardsFollowPosition();
    void ZoomOn() { m_Zoom = true; }
    void ZoomOff() { m_Zoom = false; }
    void RotateArdOn() { m_RotateArd = true; }
    void RotateArdOff() { m_RotateArd = false; }
    void Listen(bool on);

    bool m_Follow = false;
    TargetType m_FollowType = TargetType::GameObject;
    float m_ZoomDelta = 0.0f;
    Engine::Ref<Engine::Transform> m_TargetGo;
    Engine::Ref<Engine::Transform> m_Transform;
    Engine::Ref<Engine::Camera> m_Camera;
    Engine::Vector3 m_LastPos{0.0f};
    Engine::Vector3 m_FollowPos{0.0f};
    float m_HorizontalAngle = 0.0f;
    float m_VerticalAngle = 0.0f;

    ORVANE_TYPE(CameraFollow, Engine::Component, m_Zoom, m_RotateArd, m_Look, m_Smooth, m_SmoothSpeed,
                m_ZoomSpeed, m_ZoomDamping, m_ZoomLimit, m_RotateSpeed, m_LookOffset, m_Offset)
};
ORVANE_ENUM(CameraFollow::TargetType, GameObject, Entity)

/// Gives the follow camera the offset of its scene, on its first frame.
class CameraFollowShifter final : public Engine::Component
{
public:
    Engine::Vector3 m_Offset{0.0f};

private:
    void OnStart() override;

    ORVANE_TYPE(CameraFollowShifter, Engine::Component, m_Offset)
};

/// Shows other code the scene's camera and virtual camera.
class CameraController final : public SingletonBehaviour<CameraController>
{
public:
    Engine::Ref<Engine::Camera> GetCamera() const { return m_Camera; }
    Engine::Ref<Engine::VirtualCamera> GetVirtualCamera() const { return m_VirtualCamera; }

    Engine::Ref<Engine::Camera> m_Camera;
    Engine::Ref<Engine::VirtualCamera> m_VirtualCamera;

    ORVANE_TYPE(CameraController, SingletonBehaviour<CameraController>, m_Camera, m_VirtualCamera)
};

} // namespace Orvane
