/*
 * Scene components that follow an entity by asking for its world position at each update. The
 * attacher only copies that position, while the trackers also aim and stretch an effect from its
 * own place to the target. `Track` activates a tracker's object, and the first update that finds
 * no position hides it again and puts back the scale recorded in `OnCreate`. The last component
 * stands apart and starts a timeline from a given time.
 */
#include "game/draw/systems/EntityFollowers.h"

#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Transform.h"
#include "game/core/access/EntityCommonSystem.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/camera/CameraManager.h"

#include <limits>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The translation of the entity's world matrix; none when it is gone or has no world matrix.
std::optional<Vector3> QueryPosition(Entity entity)
{
    Vector3 position;
    if (!EntityCommonSystem::QueryPosition(entity, position))
        return std::nullopt;
    return position;
}

/// The same sum in single precision for every tracker: z² + (x² + y²).
float SquaredDistance(const Vector3& from, const Vector3& to)
{
    const Vector3 d = to - from;
    return d.z * d.z + (d.x * d.x + d.y * d.y);
}

void LookAt(Transform& transform, const Vector3& target)
{
    transform.SetRotation(LookRotation(target - transform.Position(), Axis::Up));
}

void Activate(SceneObject& object)
{
    if (!object.IsActiveSelf())
        object.SetActive(true);
}

void Deactivate(SceneObject& object)
{
    if (object.IsActiveSelf())
        object.SetActive(false);
}

} // namespace

void EntityAttacher::OnUpdate()
{
    if (m_Entity == Entity{})
        return;
    // When the entity has no position, the object stays where it was last placed; nothing is
    // hidden or reset.
    if (const std::optional<Vector3> position = QueryPosition(m_Entity))
        GetTransform().SetPosition(*position + m_Offset);
}

void EntityAttacher::LookCamera()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!m_LookCamera || !camera)
        return;
    m_TargetRot = LookRotation(camera->GetTransform().Forward(), Axis::Up);
    Transform& transform = GetTransform();
    // Turns by a fraction of the remaining angle: speed 5 and a 0.02 s frame give 0.1 of it. The
    // clamp stops a long frame from turning past the goal.
    transform.SetRotation(SlerpClamped(transform.Rotation(), m_TargetRot, m_Speed * FrameTime::Delta()));
}

void EntityEffectTracker::OnCreate()
{
    if (m_Line)
        m_Scale = m_Line->GetTransform().LocalScale();
}

void EntityEffectTracker::OnUpdate()
{
    const std::optional<Vector3> position = target != Entity{} ? QueryPosition(target) : std::nullopt;
    if (position)
        Show(*position);
    else
        Hide();
}

void EntityEffectTracker::Show(const Vector3& position)
{
    if (m_Line)
        Ligature(position);
    if (m_Point)
        m_Point->GetTransform().SetPosition(position);
}

void EntityEffectTracker::Ligature(const Vector3& position)
{
    if (!m_Line)
        return;
    Transform& line = m_Line->GetTransform();
    const float squared = SquaredDistance(line.Position(), position);
    // At zero distance there is no direction to look in, so the line keeps its last pose.
    if (!(squared > 0.0f))
        return;
    const Vector3 scale = line.LocalScale();
    // The z scale becomes the distance itself, which fits a line model one unit long: a target (3,
    // 0, 4) away gives a z scale of 5.
    line.SetLocalScale({scale.x, scale.y, std::sqrt(squared)});
    LookAt(line, position);
}

void EntityEffectTracker::Hide()
{
    Deactivate(Owner());
    if (m_Line)
        m_Line->GetTransform().SetLocalScale(m_Scale);
}

// Takes no target, unlike the other trackers. `target` must hold an entity with a position by the
// next update, or that update hides the object again.
void EntityEffectTracker::Track()
{
    Activate(Owner());
}

void EntityLineTracker::OnCreate()
{
    // A renderer that is already set wins; otherwise the one on the same object is used.
    if (!m_Renderer)
        m_Renderer = Owner().GetComponent<LineRenderer>();
    if (m_Renderer)
        m_Scale = m_Renderer->GetTransform().LocalScale();
}

void EntityLineTracker::Track(Entity target)
{
    m_Target = target;
    Activate(Owner());
}

void EntityLineTracker::OnUpdate()
{
    const std::optional<Vector3> position = m_Target != Entity{} ? QueryPosition(m_Target) : std::nullopt;
    if (position)
        ShowLine(*position);
    else
        HideLine();
}

void EntityLineTracker::ShowLine(const Vector3& position)
{
    if (!m_Renderer || m_Renderer->points.empty())
        return;
    m_Renderer->SetEnabled(true);
    // The last point goes through the transform with its present scale, so `Ligature` compares the
    // line's current length with the wanted one.
    Ligature(m_Renderer->GetTransform().TransformPoint(m_Renderer->points.back()), position);
}

void EntityLineTracker::Ligature(const Vector3& lastPoint, const Vector3& position)
{
    if (!m_Renderer)
        return;
    Transform& transform = m_Renderer->GetTransform();
    const Vector3 origin = transform.Position();
    const float reach = SquaredDistance(origin, lastPoint);
    if (!(reach > 0.0f))
        return;
    const float wanted = SquaredDistance(origin, position);
    // A target at the origin must not pass: it would give a factor of 0, and a line scaled to
    // nothing has no reach left to grow from.
    if (!(wanted > 0.0f) || !(std::abs(wanted - reach) > std::numeric_limits<float>::denorm_min()))
        return;
    // The ratio is of squared lengths, hence the root. A reach of 2 and a target 6 away give
    // sqrt(36 / 4) = 3, and the whole scale is tripled, width included.
    const float factor = std::sqrt(wanted / reach);
    transform.SetLocalScale(transform.LocalScale() * factor);
    LookAt(transform, position);
}

void EntityLineTracker::HideLine()
{
    m_Target = {};
    if (m_Renderer)
    {
        m_Renderer->SetEnabled(false);
        // The factors multiply up from update to update, so the recorded scale is restored for the
        // next target.
        m_Renderer->GetTransform().SetLocalScale(m_Scale);
    }
    Deactivate(Owner());
}

void EntityScaleTracker::Node::On()
{
    if (linearFX)
        linearFX->Owner().SetActive(true);
    if (impactFX)
        impactFX->Owner().SetActive(true);
}

void EntityScaleTracker::Node::Off()
{
    if (linearFX)
        linearFX->Owner().SetActive(false);
    if (impactFX)
        impactFX->Owner().SetActive(false);
}

void EntityScaleTracker::OnCreate()
{
    // Only the first node's beam is measured; its scale serves as the base for the beams of all
    // nodes.
    if (!m_Nodes.empty() && m_Nodes.front().linearFX)
        m_LocalScale = m_Nodes.front().linearFX->LocalScale();
}

const EntityScaleTracker::Node* EntityScaleTracker::CurrentNode() const
{
    if (m_Nodes.empty())
        return nullptr;
    // An index out of range falls back to the first node: with two nodes, both -1 and 2 give node
    // 0. The pointer leads into `m_Nodes` and holds only while that list is unchanged.
    return m_Index >= 0 && static_cast<std::size_t>(m_Index) < m_Nodes.size()
               ? &m_Nodes[static_cast<std::size_t>(m_Index)]
               : &m_Nodes.front();
}

Ref<Transform> EntityScaleTracker::GetLinearFX() const
{
    const Node* const node = CurrentNode();
    return node ? node->linearFX : Ref<Transform>();
}

Ref<Transform> EntityScaleTracker::GetImpactFX() const
{
    const Node* const node = CurrentNode();
    return node ? node->impactFX : Ref<Transform>();
}

void EntityScaleTracker::Track(Entity target)
{
    m_Target = target;
    Activate(Owner());
}

void EntityScaleTracker::OnUpdate()
{
    const std::optional<Vector3> position = m_Target != Entity{} ? QueryPosition(m_Target) : std::nullopt;
    if (!position)
    {
        HideLine();
        return;
    }
    m_TargetPos = *position;
    ShowLine();
}

bool EntityScaleTracker::IsIdle(float distance, Entity& target) const
{
    // Written before the first return, so the caller gets the target even when the answer is idle.
    target = m_Target;
    if (m_Target == Entity{})
        return true;
    if (m_Viewport && !CameraManager::WithinViewport(m_TargetPos))
        return true;
    // Uses the distance and position stored by the last update, without a new query. A stored
    // distance of 12 is idle for a limit of 10, and exactly 10 is not.
    return m_Distance > distance;
}

void EntityScaleTracker::ShowLine()
{
    const Ref<Transform> beam = GetLinearFX();
    if (!beam)
        return;
    LookAt(*beam, m_TargetPos);
    // Has to be stored before `RefreshLinearLength`, which takes the beam's z scale from it.
    m_Distance = glm::distance(beam->Position(), m_TargetPos);
    RefreshLinearLength();
    // Puts the impact half a unit short of the target, on the beam's side: for a target 8 away it
    // sits at 7.5. The beam must already be aimed, as its forward direction is read here.
    if (const Ref<Transform> impact = GetImpactFX())
        impact->SetPosition(m_TargetPos - 0.5f * beam->Forward());
}

void EntityScaleTracker::HideLine()
{
    ResetTarget();
    // Must come before the index is reset, because it restores the beam of the current node;
    // afterwards it would reach the first node's instead.
    ResetLinearLength();
    m_Index = 0;
    Deactivate(Owner());
}

void EntityScaleTracker::ResetTarget()
{
    m_Target = {};
    m_Distance = 0.0f;
    m_TargetPos = Vector3(0.0f);
}

void EntityScaleTracker::ResetNode()
{
    // Switches off the effects of all nodes but leaves `m_Index` and the target alone.
    for (Node& node : m_Nodes)
        node.Off();
}

void EntityScaleTracker::NodeOn(int index)
{
    // An index out of range is ignored here, with no fallback to the first node.
    if (index >= 0 && static_cast<std::size_t>(index) < m_Nodes.size())
        m_Nodes[static_cast<std::size_t>(index)].On();
}

void EntityScaleTracker::NodeOff(int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_Nodes.size())
        m_Nodes[static_cast<std::size_t>(index)].Off();
}

void EntityScaleTracker::ImpactFX(const Vector3& position)
{
    if (const Ref<Transform> impact = GetImpactFX())
        impact->SetPosition(position);
}

void EntityScaleTracker::RefreshLinearLength()
{
    // Only the length follows the target; the width comes from the recorded scale.
    if (const Ref<Transform> beam = GetLinearFX())
        beam->SetLocalScale({m_LocalScale.x, m_LocalScale.y, m_Distance});
}

void EntityScaleTracker::ResetLinearLength()
{
    if (const Ref<Transform> beam = GetLinearFX())
        beam->SetLocalScale(m_LocalScale);
}

void InstancedEventTrigger::OnCreate()
{
    if (!m_Director)
        m_Director = Owner().GetComponent<TimelinePlayer>();
    if (!m_Director)
        return;
    // Holds the timeline until `Trigger` plays it.
    m_Director->Pause();
    if (m_TLRealTime)
        m_Director->SetTimeUpdateMode(TimelineClock::Unscaled);
}

void InstancedEventTrigger::Trigger(float currentTime, float totalTime)
{
    try
    {
        // A time at or past the end plays nothing, and neither does a NaN.
        if (!(currentTime < totalTime) || !m_Director)
            return;
        // The time is set before playing so that a late trigger joins midway: 1.5 of 4 seconds
        // starts at 1.5.
        m_Director->SetTime(currentTime);
        m_Director->Play();
    }
    catch (const std::exception& exception)
    {
        // Standard exceptions end here as a log entry, so a failing timeline does not interrupt
        // the caller.
        LogManager::Error(std::string("InstancedEventTrigger play time line exception: ") + exception.what());
    }
}

} // namespace Orvane
