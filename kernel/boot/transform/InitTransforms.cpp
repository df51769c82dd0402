/*
 * Puts scene objects into place from values kept in their components. The shared base picks the
 * moment, creation or start, and each subclass's `Apply` writes its own values to the object's
 * transform. `InitPositionOrRotation` stands apart from that base: it places itself on creation
 * and takes new placements from callers afterwards. `ModelLookAtTarget` listens for movement
 * events from its creation to its destruction and carries the last position from one event to the
 * next.
 */
#include "kernel/boot/transform/InitTransforms.h"

#include "engine/scene/Transform.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

void InitTransformComponent::OnCreate()
{
    if (m_Awake)
        Apply();
}

void InitTransformComponent::OnStart()
{
    if (!m_Awake)
        Apply();
}

void InitPosition::Apply()
{
    GetTransform().SetPosition(m_Location);
}

void InitRotation::Apply()
{
    GetTransform().SetEulerAngles(m_EulerAngles);
}

void InitLocalScale::Apply()
{
    GetTransform().SetLocalScale(m_Scale);
}

void InitPositionRotation::Apply()
{
    GetTransform().SetPosition(m_Location);
    GetTransform().SetEulerAngles(m_EulerAngles);
}

void InitPositionScale::Apply()
{
    GetTransform().SetPosition(m_Location);
    GetTransform().SetLocalScale(m_Scale);
}

void InitRotationScale::Apply()
{
    GetTransform().SetEulerAngles(m_EulerAngles);
    GetTransform().SetLocalScale(m_Scale);
}

void InitTransform::Apply()
{
    GetTransform().SetPosition(m_Location);
    GetTransform().SetEulerAngles(m_EulerAngles);
    GetTransform().SetLocalScale(m_Scale);
}

void InitPositionOrRotation::OnCreate()
{
    GetTransform().SetPosition(m_Location);
    // The position is applied regardless; without this flag the object keeps the rotation it
    // already has.
    if (m_InitRotation)
        GetTransform().SetEulerAngles(m_EulerAngles);
}

void InitPositionOrRotation::Initialize(const Vector3& position)
{
    GetTransform().SetPosition(position);
}

void InitPositionOrRotation::Initialize(const Vector3& position, const Quaternion& rotation)
{
    GetTransform().SetPosition(position);
    GetTransform().SetRotation(rotation);
}

void InitPositionOrRotation::Initialize(const Vector3& position, const Vector3& eulerAngles)
{
    GetTransform().SetPosition(position);
    GetTransform().SetEulerAngles(eulerAngles);
}

void ModelLookAtTarget::OnCreate()
{
    EventDispatcher::AddEventListener(mc_MovementEvent,
                                      Action<Vector3>(this, &ModelLookAtTarget::ModelRotation));
}

void ModelLookAtTarget::OnDestroy()
{
    EventDispatcher::RemoveEventListener(mc_MovementEvent,
                                         Action<Vector3>(this, &ModelLookAtTarget::ModelRotation));
}

void ModelLookAtTarget::ModelRotation(Vector3 position)
{
    if (!m_ModelParent || !m_ModelNode)
        return;
    m_ModelParent->LookAt(position);
    // The motion is the step since the previous event's position, so the first event measures from
    // the initial value of `m_LastPosition`.
    const Vector3 direction = Normalized(position - m_LastPosition);
    if (LengthSquared(direction) > m_ModelThreshold)
    {
        // The angle from straight down carries no side, so the sign of x supplies it: a motion
        // along (1, 0, 0) gives a positive quarter turn, along (-1, 0, 0) a negative one, and
        // straight down none.
        const float angle = Angle(direction, Vector3(0.0f, -1.0f, 0.0f));
        m_ModelNode->SetLocalEulerAngles(Vector3(0.0f, 0.0f, direction.x < 0.0f ? -angle : angle));
    }
    m_LastPosition = position;
}

} // namespace Orvane
