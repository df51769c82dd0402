#pragma once

#include "engine/animation/Timeline.h"
#include "engine/ecs/Entity.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "kernel/Kernel.h"

#include <optional>

namespace Orvane
{

/// Moves its object to an entity's position plus an offset each frame and turns it towards the camera.
class EntityAttacher final : public Component
{
public:
    void Attach(Entity entity) { m_Entity = entity; }
    void SetOffset(const Vector3& offset) { m_Offset = offset; }

    bool m_LookCamera = true;
    /// How fast it turns towards the camera.
    float m_Speed = 10.0f;
    Vector3 m_Offset{0.0f};

private:
    void OnUpdate() override;
    void OnLateUpdate() override { LookCamera(); }
    void LookCamera();

    Entity m_Entity;
    Quaternion m_TargetRot{1.0f, 0.0f, 0.0f, 0.0f};

    ORVANE_TYPE(EntityAttacher, Component, m_LookCamera, m_Speed, m_Offset)
};

/// Stretches a line object from its own place to the target entity and puts a point object on it. Without a
/// readable target it hides its object.
class EntityEffectTracker final : public Component
{
public:
    Entity target;

    void Show(const Vector3& position);
    void Ligature(const Vector3& position);
    void Hide();
    void Track();

    void OnBorrow() { Track(); }
    void OnRevert() { Hide(); }

    Ref<SceneObject> m_Line;
    Ref<SceneObject> m_Point;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Vector3 m_Scale{1.0f};

    ORVANE_TYPE(EntityEffectTracker, Component, m_Line, m_Point)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Scales a line renderer's object so that the line's last point reaches the target entity.
class EntityLineTracker final : public Component
{
public:
    void Track(Entity target);
    void ShowLine(const Vector3& position);
    /// Scales by the ratio of the target's distance to that of the line's end, taken through the current
    /// transform, so that the end reaches the target in one step.
    void Ligature(const Vector3& lastPoint, const Vector3& position);
    void HideLine();
    void Hide() { HideLine(); }
    void ResetTarget() { m_Target = {}; }

    void OnBorrow() {}
    void OnRevert() { HideLine(); }

    /// The renderer on the same object when empty.
    Ref<LineRenderer> m_Renderer;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Entity m_Target;
    Vector3 m_Scale{1.0f};

    ORVANE_TYPE(EntityLineTracker, Component, m_Renderer)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Aims and lengthens a beam effect at the target entity and puts an impact effect just short of it.
class EntityScaleTracker final : public Component
{
public:
    /// A beam and its impact; either may be missing.
    class Node
    {
    public:
        Ref<Transform> linearFX;
        Ref<Transform> impactFX;

        void On();
        void Off();

        ORVANE_TYPE(Node, void, linearFX, impactFX)
    };

    void Track(Entity target);
    /// True without a target, with a target off screen while `m_Viewport` is set, or with a beam longer than
    /// `distance`.
    bool IsIdle(float distance, Entity& target) const;
    void ShowLine();
    void HideLine();
    void Hide() { HideLine(); }
    void ResetTarget();

    Ref<Transform> GetLinearFX() const;
    Ref<Transform> GetImpactFX() const;
    void ResetIndex() { m_Index = 0; }
    void ResetNode();
    void NodeOn(int index);
    void NodeOff(int index);
    void ImpactFX(const Vector3& position);
    void RefreshLinearLength();
    void ResetLinearLength();

    float Distance() const { return m_Distance; }
    const Vector3& TargetPosition() const { return m_TargetPos; }

    void OnBorrow() {}
    void OnRevert() { HideLine(); }

    bool m_Viewport = false;
    std::vector<Node> m_Nodes;

private:
    void OnCreate() override;
    void OnUpdate() override;
    const Node* CurrentNode() const;

    int m_Index = 0;
    float m_Distance = 0.0f;
    Entity m_Target;
    Vector3 m_TargetPos{0.0f};
    Vector3 m_LocalScale{1.0f};

    ORVANE_TYPE(EntityScaleTracker, Component, m_Viewport, m_Nodes)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Starts its object's timeline at a given moment. The timeline is paused when the trigger is made and, with
/// `m_TLRealTime`, runs on unscaled game time.
class InstancedEventTrigger final : public Component
{
public:
    /// Plays the timeline from `currentTime` seconds when that lies before `totalTime`; a failure is logged.
    void Trigger(float currentTime, float totalTime);

    bool m_TLRealTime = true;
    /// The one on the same object when none is set.
    Ref<TimelinePlayer> m_Director;

private:
    void OnCreate() override;

    ORVANE_TYPE(InstancedEventTrigger, Component, m_TLRealTime, m_Director)
};

} // namespace Orvane
