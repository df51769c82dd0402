#pragma once

#include "engine/animation/Timeline.h"
#include "engine/ecs/Entity.h"
#include "engine/render/Renderers.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <optional>

namespace Orvane
{

/// Moves its object to an entity's position plus an offset each frame and turns it towards the camera.
class EntityAttacher final : public Engine::Component
{
public:
    void Attach(Engine::Entity entity) { m_Entity = entity; }
    void SetOffset(const Engine::Vector3& offset) { m_Offset = offset; }

    bool m_LookCamera = true;
    /// How fast it turns towards the camera.
    float m_Speed = 10.0f;
    Engine::Vector3 m_Offset{0.0f};

private:
    void OnUpdate() override;
    void OnLateUpdate() override { LookCamera(); }
    void LookCamera();

    Engine::Entity m_Entity;
    Engine::Quaternion m_TargetRot{1.0f, 0.0f, 0.0f, 0.0f};

    ORVANE_TYPE(EntityAttacher, Engine::Component, m_LookCamera, m_Speed, m_Offset)
};

/// Stretches a line object from its own place to the target entity and puts a point object on it. Without a
/// readable target it hides its object.
class EntityEffectTracker final : public Engine::Component
{
public:
    Engine::Entity target;

    void Show(const Engine::Vector3& position);
    void Ligature(const Engine::Vector3& position);
    void Hide();
    void Track();

    void OnBorrow() { Track(); }
    void OnRevert() { Hide(); }

    Engine::Ref<Engine::SceneObject> m_Line;
    Engine::Ref<Engine::SceneObject> m_Point;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Vector3 m_Scale{1.0f};

    ORVANE_TYPE(EntityEffectTracker, Engine::Component, m_Line, m_Point)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Scales a line renderer's object so that the line's last point reaches the target entity.
class EntityLineTracker final : public Engine::Component
{
public:
    void Track(Engine::Entity target);
    void ShowLine(const Engine::Vector3& position);
    /// Scales by the ratio of the target's distance to that of the line's end, taken through the current
    /// transform, so that the end reaches the target in one step.
    void Ligature(const Engine::Vector3& lastPoint, const Engine::Vector3& position);
    void HideLine();
    void Hide() { HideLine(); }
    void ResetTarget() { m_Target = {}; }

    void OnBorrow() {}
    void OnRevert() { HideLine(); }

    /// The renderer on the same object when empty.
    Engine::Ref<Engine::LineRenderer> m_Renderer;

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Entity m_Target;
    Engine::Vector3 m_Scale{1.0f};

    ORVANE_TYPE(EntityLineTracker, Engine::Component, m_Renderer)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Aims and lengthens a beam effect at the target entity and puts an impact effect just short of it.
class EntityScaleTracker final : public Engine::Component
{
public:
    /// A beam and its impact; either may be missing.
    class Node
    {
    public:
        Engine::Ref<Engine::Transform> linearFX;
        Engine::Ref<Engine::Transform> impactFX;

        void On();
        void Off();

        ORVANE_TYPE(Node, void, linearFX, impactFX)
    };

    void Track(Engine::Entity target);
    /// True without a target, with a target off screen while `m_Viewport` is set, or with a beam longer than
    /// `distance`.
    bool IsIdle(float distance, Engine::Entity& target) const;
    void ShowLine();
    void HideLine();
    void Hide() { HideLine(); }
    void ResetTarget();

    Engine::Ref<Engine::Transform> GetLinearFX() const;
    Engine::Ref<Engine::Transform> GetImpactFX() const;
    void ResetIndex() { m_Index = 0; }
    void ResetNode();
    void NodeOn(int index);
    void NodeOff(int index);
    void ImpactFX(const Engine::Vector3& position);
    void RefreshLinearLength();
    void ResetLinearLength();

    float Distance() const { return m_Distance; }
    const Engine::Vector3& TargetPosition() const { return m_TargetPos; }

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
    Engine::Entity m_Target;
    Engine::Vector3 m_TargetPos{0.0f};
    Engine::Vector3 m_LocalScale{1.0f};

    ORVANE_TYPE(EntityScaleTracker, Engine::Component, m_Viewport, m_Nodes)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Starts its object's timeline at a given moment. The timeline is paused when the trigger is made and, with
/// `m_TLRealTime`, runs on unscaled game time.
class InstancedEventTrigger final : public Engine::Component
{
public:
    /// Plays the timeline from `currentTime` seconds when that lies before `totalTime`; a failure is logged.
    void Trigger(float currentTime, float totalTime);

    bool m_TLRealTime = true;
    /// The one on the same object when none is set.
    Engine::Ref<Engine::TimelinePlayer> m_Director;

private:
    void OnCreate() override;

    ORVANE_TYPE(InstancedEventTrigger, Engine::Component, m_TLRealTime, m_Director)
};

} // namespace Orvane
