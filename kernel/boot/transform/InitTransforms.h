#pragma once

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Orvane
{

/// Puts its object into a place, orientation or size from the scene's data, once: when it is created if
/// `m_Awake` is set, else when it starts.
class InitTransformComponent : public Engine::Component
{
protected:
    /// Applies the values, the position first, then the rotation, then the scale.
    virtual void Apply() = 0;

    bool m_Awake = false;

private:
    void OnCreate() override;
    void OnStart() override;

    ORVANE_TYPE(InitTransformComponent, Engine::Component, m_Awake)
};

class InitPosition final : public InitTransformComponent
{
    void Apply() override;

    Engine::Vector3 m_Location{0.0f};

    ORVANE_TYPE(InitPosition, InitTransformComponent, m_Location)
};

class InitRotation final : public InitTransformComponent
{
    void Apply() override;

    Engine::Vector3 m_EulerAngles{0.0f};

    ORVANE_TYPE(InitRotation, InitTransformComponent, m_EulerAngles)
};

class InitLocalScale final : public InitTransformComponent
{
    void Apply() override;

    Engine::Vector3 m_Scale{1.0f};

    ORVANE_TYPE(InitLocalScale, InitTransformComponent, m_Scale)
};

class InitPositionRotation final : public InitTransformComponent
{
    void Apply() override;

    Engine::Vector3 m_EulerAngles{0.0f};
    Engine::Vector3 m_Location{0.0f};

    ORVANE_TYPE(InitPositionRotation, InitTransformComponent, m_EulerAngles, m_Location)
};

class InitPositionScale final : public InitTransformComponent
{
    void Apply() override;

    Engine::Vector3 m_Location{0.0f};
    Engine::Vector3 m_Scale{1.0f};

    ORVANE_TYPE(InitPositionScale, InitTransformComponent, m_Location, m_Scale)
};

class InitRotationScale final : public InitTransformComponent
{
    void Apply() override;

    Engine::Vector3 m_EulerAngles{0.0f};
    Engine::Vector3 m_Scale{1.0f};

    ORVANE_TYPE(InitRotationScale, InitTransformComponent, m_EulerAngles, m_Scale)
};

class InitTransform final : public InitTransformComponent
{
    void Apply() override;

    Engine::Vector3 m_EulerAngles{0.0f};
    Engine::Vector3 m_Location{0.0f};
    Engine::Vector3 m_Scale{1.0f};

    ORVANE_TYPE(InitTransform, InitTransformComponent, m_EulerAngles, m_Location, m_Scale)
};

/// Places its object when it is created, and again whenever the game logic asks.
class InitPositionOrRotation final : public Engine::Component
{
public:
    void Initialize(const Engine::Vector3& position);
    void Initialize(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    void Initialize(const Engine::Vector3& position, const Engine::Vector3& eulerAngles);

private:
    void OnCreate() override;

    bool m_InitRotation = false;
    Engine::Vector3 m_EulerAngles{0.0f};
    Engine::Vector3 m_Location{0.0f};

    ORVANE_TYPE(InitPositionOrRotation, Engine::Component, m_InitRotation, m_EulerAngles, m_Location)
};

/// Turns a model toward a moving target, and tilts its node toward the direction of the motion. It follows
/// the "TargetEvent.Movement" event, whose one argument is the target's position.
class ModelLookAtTarget final : public Engine::Component
{
public:
    static constexpr std::string_view mc_MovementEvent = "TargetEvent.Movement";

    void ModelRotation(Engine::Vector3 position);

private:
    void OnCreate() override;
    void OnDestroy() override;

    float m_ModelThreshold = 0.04f;
    Engine::Vector3 m_LastPosition{0.0f};
    Engine::Ref<Engine::Transform> m_ModelParent;
    Engine::Ref<Engine::Transform> m_ModelNode;

    ORVANE_TYPE(ModelLookAtTarget, Engine::Component, m_ModelThreshold, m_LastPosition, m_ModelParent,
                m_ModelNode)
};

} // namespace Orvane
