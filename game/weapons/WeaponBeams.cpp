/*
 * Drives weapon effects that are borrowed and reverted over and over: beams stretched to what a
 * ray strikes, a laser that links further targets, a curved line, a flame, a drawing that follows
 * the pointer and a growing wave. `OnCreate` looks up components and starting values once,
 * `OnBorrow` sets the state of one use, and `OnRevert` ends it. State that an `OnUpdate` changes
 * therefore has to be set again in `OnBorrow`, or the next use starts where the last one stopped.
 * Pending timers are removed on revert and destroy, because their callbacks act on the effect
 * itself.
 */
#include "game/weapons/WeaponBeams.h"

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/FrameTime.h"
#include "game/combat/HitManager.h"
#include "game/core/access/EntityCommonSystem.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/ui/input/UIToucher.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The impact effect of a beam stands this far short of what it struck.
constexpr float mc_ImpactBack = 0.5f;
/// How far the pointer ray of the line drawing reaches.
constexpr float mc_PointerReach = 400.0f;
constexpr float mc_UVOffsetRange = 5.0f;
const PropertyID mc_TintColor{"_TintColor"};

void SetActive(const Ref<Transform>& transform, bool active)
{
    if (transform)
        transform->Owner().SetActive(active);
}

} // namespace

// The linear base.

void WeaponBulletLinearBase::LinearNode::On()
{
    SetActive(linearFX, true);
    SetActive(impactFX, true);
}

void WeaponBulletLinearBase::LinearNode::Off()
{
    SetActive(linearFX, false);
    SetActive(impactFX, false);
}

void WeaponBulletLinearBase::OnCreate()
{
    WeaponBulletBase::OnCreate();
    // Taken before any stretching, since the length is later written into the z scale. This is the
    // scale that `ResetLinearLength` restores.
    if (!m_Nodes.empty() && m_Nodes.front().linearFX)
        m_LocalScale = m_Nodes.front().linearFX->LocalScale();
}

void WeaponBulletLinearBase::Raycast()
{
    if (!IsRaycast() || !m_Transform)
        return;
    // The callback writes into these locals by reference and they are read right after the query,
    // so this relies on the callback having run by the time the call returns.
    bool struck = false;
    Entity entity;
    EntityCommonSystem::RaycastSingleQueryByDesc(
        Ray(m_Transform->Position(), ForwardDirection()), m_BaseParam.distance,
        CollisionCommonSystem::RaycastSingleCallback([&](bool hit, const RaycastHit& raycastHit) {
            struck = hit;
            entity = raycastHit.entity;
        }),
        m_QueryDesc, false, m_Filter);
    if (struck)
    {
        Collision();
        Hitting(entity);
        return;
    }
    // On a miss the beam is drawn at full reach first. On a hit the length is left alone here;
    // `PrePiercing` is what shortens it.
    MaxLinearLength();
    Missing();
}

// With the beam at z 0 pointing along z and a hit at z 10, the length becomes 10 and the impact
// effect stands at 9.5, in front of the surface.
void WeaponBulletLinearBase::PrePiercing(const HitParam& hit)
{
    m_CurrentLength = Distance(Position(), hit.position);
    RefreshLinearLength();
    ImpactFX(hit.position - ForwardDirection() * mc_ImpactBack);
}

void WeaponBulletLinearBase::MaxLinearLength()
{
    m_CurrentLength = m_BaseParam.distance;
    RefreshLinearLength();
    // Nothing was struck, so the effect stands at the very end, without the step back that
    // `PrePiercing` takes.
    ImpactFX(Position() + ForwardDirection() * m_CurrentLength);
}

void WeaponBulletLinearBase::RefreshLinearLength()
{
    // The length goes straight into the z scale, so the beam's model has to be one unit long at
    // scale 1. Width and height keep their starting scale.
    if (m_LinearNode.linearFX)
        m_LinearNode.linearFX->SetLocalScale({m_LocalScale.x, m_LocalScale.y, m_CurrentLength});
}

void WeaponBulletLinearBase::ResetLinearLength()
{
    if (m_LinearNode.linearFX)
        m_LinearNode.linearFX->SetLocalScale(m_LocalScale);
}

void WeaponBulletLinearBase::ImpactFX(const Vector3& position)
{
    if (m_LinearNode.impactFX)
        m_LinearNode.impactFX->SetPosition(position);
}

// The old node goes off before the new one comes on. An index outside the list is stored too and
// leaves no node showing.
void WeaponBulletLinearBase::ChangeLinearNodeIndex(int index)
{
    if (index == m_FxIndex)
        return;
    LinearNodeOff(m_FxIndex);
    m_FxIndex = index;
    LinearNodeOn(index);
}

void WeaponBulletLinearBase::LinearNodeOn(int index)
{
    // The comparison is made with signed numbers, so -1 is refused instead of turning into a huge
    // index.
    if (index >= 0 && index < static_cast<int>(m_Nodes.size()))
        m_Nodes[static_cast<std::size_t>(index)].On();
}

void WeaponBulletLinearBase::LinearNodeOff(int index)
{
    if (index >= 0 && index < static_cast<int>(m_Nodes.size()))
        m_Nodes[static_cast<std::size_t>(index)].Off();
}

void WeaponBulletLinearBase::ResetLinearNode()
{
    for (LinearNode& node : m_Nodes)
        node.Off();
}

void WeaponBulletLinearBase::RenderNodeOn()
{
    SetActive(m_RenderNode, true);
}

void WeaponBulletLinearBase::RenderNodeOff()
{
    SetActive(m_RenderNode, false);
}

// Nodes left on by the last use are cleared before node 0 is shown. It is switched on directly
// because `ChangeLinearNodeIndex` would do nothing when the index is already 0. The beam starts at
// full length until a ray shortens it.
void WeaponBulletLinearBase::OnBorrow()
{
    WeaponBulletBase::OnBorrow();
    ResetIndex();
    ResetLinearNode();
    RenderNodeOn();
    LinearNodeOn(0);
    MaxLinearLength();
}

void WeaponBulletLinearBase::OnRevert()
{
    WeaponBulletBase::OnRevert();
    RenderNodeOff();
    ResetLinearLength();
    ResetIndex();
}

// The cluster laser.

void WeaponClusterLaser::OnCreate()
{
    WeaponBulletLinearBase::OnCreate();
    ResetRegulator();
    ResetIdles();
    ResetTargets();
    // The sphere keeps the radius of this moment. A later change of `m_AttackRadius` would reach
    // the idle test in `FindIdles` but not this search.
    m_FindCollider = StatefulUtils::CreateSphere(m_AttackRadius, StatefulUtils::FriendEffect, true);
}

void WeaponClusterLaser::OnDestroy()
{
    m_FindCollider = nullptr;
    WeaponBulletLinearBase::OnDestroy();
}

// Keeps the list free of null entities and duplicates, so a target held by two lasers is hit once
// per round.
void WeaponClusterLaser::AddTargets(Entity entity)
{
    if (entity && std::ranges::find(m_Targets, entity) == m_Targets.end())
        m_Targets.push_back(entity);
}

// Sorts the lasers into idle ones and those that still hold a target, and rebuilds the target list
// from the latter. The list matters even when the result is false, since `HittedTargets` uses it
// either way.
bool WeaponClusterLaser::FindIdles()
{
    ResetIdles();
    if (m_Lasers.empty())
        return false;
    ResetTargets();
    for (const Ref<EntityScaleTracker>& laser : m_Lasers)
    {
        if (!laser)
            continue;
        Entity target;
        if (laser->IsIdle(m_AttackRadius, target))
            m_Idles.push_back(laser);
        else
            AddTargets(target);
    }
    return !m_Idles.empty();
}

void WeaponClusterLaser::FindTargets(Entity mainEntity)
{
    const Ref<Transform> impact = GetImpactFX();
    if (!impact || !m_FindCollider)
        return;
    const Vector3 position = impact->Position();
    // Enough candidates for every secondary beam, and the main target besides.
    const int most = static_cast<int>(m_Lasers.size()) + 1;
    // Start and end are the same point, so this is not a sweep but a search for what lies within
    // the sphere around the impact.
    EntityCommonSystem::ColliderCastMultiQueryByDesc(
        mainEntity, m_FindCollider, position, position, most,
        CollisionCommonSystem::ColliderCastMultiCallback(
            [this](bool hit, const std::vector<ColliderCastHit>& hits) {
                if (hit)
                    LinkLasers(hits);
            }),
        m_QueryDesc, m_Viewport);
}

void WeaponClusterLaser::LinkLasers(const std::vector<ColliderCastHit>& hits)
{
    // The cursor is shared by the lasers, so no hit is handed out twice. With A already a target
    // and the hits A, B, null, C, the first idle laser gets B and the second gets C. When the hits
    // run out, the remaining lasers stay idle.
    std::size_t cursor = 0;
    for (const Ref<EntityScaleTracker>& laser : m_Idles)
    {
        while (cursor < hits.size() &&
               (!hits[cursor].entity || std::ranges::find(m_Targets, hits[cursor].entity) != m_Targets.end()))
            ++cursor;
        if (cursor >= hits.size())
            return;
        const Entity entity = hits[cursor++].entity;
        // Entered before the next laser looks, so a second hit on the same entity is skipped.
        AddTargets(entity);
        if (laser)
            laser->Track(entity);
    }
}

void WeaponClusterLaser::HittedTargets()
{
    if (!m_Targets.empty())
        ElementHitManager::Hit(&m_Targets);
}

// Runs on every ray that strikes, while the regulator sets how often it takes effect. New targets
// are linked first, so that the hit which follows can include them.
void WeaponClusterLaser::Hitting(Entity entity)
{
    if (!m_AttackRegulator.IsReady())
        return;
    if (FindIdles())
        FindTargets(entity);
    HittedTargets();
}

void WeaponClusterLaser::Missing()
{
    for (const Ref<EntityScaleTracker>& laser : m_Lasers)
        if (laser)
            laser->Hide();
}

// The curved beam.

void WeaponCurvedBeam::OnCreate()
{
    WeaponBulletBase::OnCreate();
    if (!m_Renderer)
        m_Renderer = Owner().GetComponent<LineRenderer>();
    // A negative count would turn into a huge size, hence the floor of 0.
    if (m_Renderer)
        m_Renderer->points.resize(static_cast<std::size_t>(std::max(m_CurvePoints, 0)));
    // A random start for the texture scroll, so that beams shown together do not move in step.
    m_InitUVOffset = RandomUtils::GetRandomFloat(0.0f, mc_UVOffsetRange);
}

bool WeaponCurvedBeam::FindTargetPos(Vector3& position) const
{
    // Cleared first, so the caller has a defined value even when there is no target.
    position = Vector3(0.0f);
    return m_Target.entity && EntityCommonSystem::QueryPosition(m_Target.entity, position);
}

void WeaponCurvedBeam::OnUpdate()
{
    Vector3 target(0.0f);
    // A curve needs its two ends.
    if (!m_Renderer || m_CurvePoints < 2 || !m_Transform || !FindTargetPos(target))
        return;
    const Ref<Material> material = m_Renderer->OwnMaterial();
    const Vector3 position = m_Transform->Position();
    const float distance = Distance(position, target);
    // With 5 points `last` is 4, and the inner points lie at shares 0.25, 0.5 and 0.75. The sine
    // lifts them by about 0.71, 1 and 0.71 of the curve height along the effect's up axis.
    const int last = m_CurvePoints - 1;
    const Vector3 direction = Normalized(target - position);
    const Vector3 up = m_Transform->Up();
    std::vector<Vector3>& points = m_Renderer->points;
    points.resize(static_cast<std::size_t>(m_CurvePoints));
    points.front() = position;
    for (int index = 1; index < last; ++index)
    {
        const float share = static_cast<float>(index) / static_cast<float>(last);
        points[static_cast<std::size_t>(index)] =
            position + direction * distance * share +
            up * std::sin(std::numbers::pi_v<float> * share) * m_CurveHeight;
    }
    // Both ends are set directly instead of through the sine, which is not exactly 0 at the end in
    // floating point.
    points.back() = target;
    // The first number grows with the distance, so the texture repeats along a longer beam instead
    // of stretching: 20 units at scale 1 give 2. The third moves it over time.
    if (material)
        material->SetVector(
            Material::mc_MainTextureTransform,
            {distance * m_BeamScale * 0.1f, 1.0f, FrameTime::Now() * m_UVSpeed + m_InitUVOffset, 0.0f});
}

// The flamethrower.

void WeaponFlamethrower::OnCreate()
{
    WeaponBulletBase::OnCreate();
    m_Particle = Owner().GetComponent<ParticleSystem>();
}

void WeaponFlamethrower::OnDestroy()
{
    RemoveTimer();
    WeaponBulletBase::OnDestroy();
}

void WeaponFlamethrower::OnBorrow()
{
    WeaponBulletBase::OnBorrow();
    m_Extinguished = false;
    // State 1 lets the light rise, -1 lets it fade and 0 leaves it as it is.
    m_LightState = 1;
    if (m_Light)
        m_Light->intensity = 0.0f;
}

void WeaponFlamethrower::OnRevert()
{
    RemoveTimer();
    WeaponBulletBase::OnRevert();
}

void WeaponFlamethrower::RemoveTimer()
{
    if (m_TimerID != 0)
        TimerManager::RemoveTimer(m_TimerID);
    // 0 stands for no timer, so calling this again does nothing.
    m_TimerID = 0;
}

void WeaponFlamethrower::StopEmitting(const Ref<ParticleSystem>& particle)
{
    if (!particle)
        return;
    for (const Ref<ParticleSystem>& each :
         particle->Owner().GetComponentsInChildren<ParticleSystem>(Inactive::Include))
        if (each)
            each->Stop();
}

// Stops the emission at once but reverts after a delay, which gives the particles already in the
// air time to fade. Any earlier timer is removed first, so one revert at most is pending.
void WeaponFlamethrower::Extinguish()
{
    m_Extinguished = true;
    RemoveTimer();
    m_TimerID = TimerManager::AddTimer(m_DelayTime, Action<>(this, [this] {
                                           // The timer has fired, so its id is forgotten before
                                           // the revert, which otherwise would try to remove it.
                                           m_TimerID = 0;
                                           RevertImpl();
                                       }));
    StopEmitting(m_Particle);
    StopEmitting(m_SubParticle);
    if (m_Light)
    {
        m_Light->intensity = 0.6f;
        m_LightState = -1;
    }
}

void WeaponFlamethrower::OnUpdate()
{
    if (TouchManager::Up() && !m_Extinguished)
        Extinguish();
    if (!m_Light)
        return;
    // Capped at 1, so that a frame longer than 0.1 seconds lands on the goal instead of shooting
    // past it.
    const float factor = std::min(1.0f, 10.0f * FrameTime::Delta());
    float& intensity = m_Light->intensity;
    if (m_LightState == -1)
    {
        // The goal lies below 0 because such a blend approaches its goal without reaching it. With
        // a factor of 0.5 the light goes from 0.6 to 0.25, 0.075 and -0.0125, and there it stops.
        intensity = LerpUnclamped(intensity, -0.1f, factor);
        if (intensity <= 0.0f)
            m_LightState = 0;
    }
    else if (m_LightState == 1)
    {
        // The same method upwards: aiming at 0.7 and stopping from 0.5 on ends the rise after a
        // few frames.
        intensity = LerpUnclamped(intensity, 0.7f, factor);
        if (intensity >= 0.5f)
            m_LightState = 0;
    }
}

// The line drawing.

void WeaponLineation::OnCreate()
{
    WeaponBulletBase::OnCreate();
    m_AttackRegulator.SetPeriodPerSecond(m_AttackPeriod);
    m_Particles = Owner().GetComponentsInChildren<ParticleSystem>(Inactive::Include);
}

void WeaponLineation::InitScreenParameter()
{
    m_ScreenOffset = Vector3(0.0f);
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera || !m_Transform)
        return;
    // The depth in z is kept for the whole drag, so the effect moves at the distance from the
    // camera at which it started.
    m_ScreenPosition = camera->WorldToScreenPoint(m_Transform->Position());
    if (!m_EnableOffset)
        return;
    Vector3 pointer = TouchManager::MousePosition();
    pointer.z = m_ScreenPosition.z;
    // Keeps the gap between effect and pointer, so that the effect does not jump on the first
    // drag. If the effect is at x 5 and the pointer at x 4, the offset is 1, and moving the
    // pointer to 6 puts the effect at 7.
    m_ScreenOffset = m_Transform->Position() - camera->ScreenToWorldPoint(pointer);
}

void WeaponLineation::OnBorrow()
{
    WeaponBulletBase::OnBorrow();
    InitScreenParameter();
    m_AttackUpdate = true;
    m_Time = 0.0f;
    m_LastPosition = Position();
    RenderBegin();
    m_AttackRegulator.Reset();
}

void WeaponLineation::RenderBegin()
{
    for (const Ref<MeshRenderer>& renderer : m_Renderer)
        if (renderer)
            renderer->SetEnabled(true);
}

void WeaponLineation::RenderEnd()
{
    for (const Ref<MeshRenderer>& renderer : m_Renderer)
        if (renderer)
            renderer->SetEnabled(false);
}

void WeaponLineation::DelayImpl()
{
    if (m_Particles.empty() || m_DelayParticles.empty())
        return;
    for (const Ref<ParticleSystem>& particle : m_Particles)
    {
        if (!particle)
            continue;
        particle->Stop();
        // Stopping ends new emission. Particles outside the delay list also vanish at once, while
        // the listed ones live out their time.
        if (std::ranges::find(m_DelayParticles, particle) == m_DelayParticles.end())
            particle->Clear();
    }
}

void WeaponLineation::EndImpl()
{
    RenderEnd();
    if (!m_DelayRevert)
        return;
    // The clock also ran during the drawing, so it restarts here to measure the delay from the
    // release.
    m_Time = 0.0f;
    DelayImpl();
}

void WeaponLineation::CheckDelay()
{
    // Without a delay the effect reverts on the first update after the release.
    if (!m_DelayRevert || m_Time >= m_DelayRevertTime)
        RevertImpl();
}

void WeaponLineation::CheckInputDrag()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!TouchManager::Press() || !camera || !m_Transform)
        return;
    Vector3 pointer = TouchManager::MousePosition();
    pointer.z = m_ScreenPosition.z;
    const Vector3 position = camera->ScreenToWorldPoint(pointer) + m_ScreenOffset;
    m_Transform->SetPosition(position);
    const Vector3 step = position - m_LastPosition;
    // The threshold equals a move of 0.00001 units. It keeps a resting pointer from normalizing a
    // step of zero length, which has no direction.
    if (m_EnableTurn && dot(step, step) >= 1e-10f)
        m_Transform->SetRotation(SlerpClamped(m_Transform->Rotation(),
                                              LookRotation(Normalized(step), Vector3(0.0f, 0.0f, -1.0f)),
                                              m_TurnSpeed * FrameTime::Delta()));
    m_LastPosition = position;
}

void WeaponLineation::CheckInputUp()
{
    if (!TouchManager::Up())
        return;
    m_AttackUpdate = false;
    EndImpl();
}

void WeaponLineation::OnUpdate()
{
    m_Time += FrameTime::Delta();
    if (m_AttackUpdate)
    {
        CheckInputDrag();
        if (m_AttackRegulator.IsReady())
        {
            // The attack ray runs from the camera through the pointer and not from the effect,
            // whose offset therefore does not shift what is hit.
            const Ray ray = CameraManager::ClickRay();
            EntityCommonSystem::RaycastSingleQueryByDesc(
                ray, mc_PointerReach,
                CollisionCommonSystem::RaycastSingleCallback([this](bool hit, const RaycastHit&) {
                    if (hit)
                        Collision();
                }),
                m_QueryDesc, false, m_Filter);
        }
        // Comes last, so the frame of the release still drags and can still attack.
        CheckInputUp();
        return;
    }
    CheckDelay();
}

// The pulse wave.

void WeaponPulsewave::OnCreate()
{
    WeaponBulletBase::OnCreate();
    if (!m_Renderer)
        m_Renderer = Owner().GetComponent<MeshRenderer>();
    // The colour is only read from the shared material. Later changes go into the renderer's own
    // properties, so other users of the material keep their colour.
    if (m_Renderer)
        if (const Ref<Material> material = m_Renderer->SharedMaterial();
            material && material->Has(mc_TintColor))
            m_DefaultColor = material->GetColor(mc_TintColor);
}

void WeaponPulsewave::OnDestroy()
{
    RemoveTimer();
    WeaponBulletBase::OnDestroy();
}

void WeaponPulsewave::RemoveTimer()
{
    if (m_TimerID != 0)
        TimerManager::RemoveTimer(m_TimerID);
    m_TimerID = 0;
}

void WeaponPulsewave::OnBorrow()
{
    WeaponBulletBase::OnBorrow();
    GetTransform().SetLocalScale(Vector3(0.0f));
    m_FadeOut = false;
    RemoveTimer();
    // A negative interval would wrap around to a wait of billions, so it is raised to 0 first.
    const auto interval = static_cast<std::uint32_t>(std::max(m_FadeOutInterval, 0));
    m_TimerID =
        TimerManager::AddTimer(interval, Action<>(this, [this] { FadeOutOn(); }), m_FadeOutInterval, 0, true);
    // The last use may have faded the colour out, so it is restored before the wave shows again.
    if (m_Renderer)
        m_Renderer->properties.SetColor(mc_TintColor, m_DefaultColor);
    m_CurrentColor = m_DefaultColor;
    m_Update = true;
}

void WeaponPulsewave::OnRevert()
{
    RemoveTimer();
    WeaponBulletBase::OnRevert();
}

void WeaponPulsewave::OnUpdate()
{
    if (!m_Update)
        return;
    const float deltaTime = FrameTime::Delta();
    Transform& transform = GetTransform();
    // Covers a share of the remaining way per frame, so the growth slows down. With speed 5 and a
    // frame of 0.02 seconds the share is 0.1, and the wave reaches 10 and then 19 percent of its
    // size.
    transform.SetLocalScale(
        LerpUnclamped(transform.LocalScale(), m_ScaleSize, Clamp01(deltaTime * m_ScaleSpeed)));
    if (!m_FadeOut || !m_Renderer)
        return;
    // The goal for alpha lies below 0 so that it is crossed after a finite number of frames. With
    // a share of 0.5 it goes from 1 to 0.45, 0.175, 0.0375 and -0.03125.
    m_CurrentColor = Color(LerpUnclamped(m_CurrentColor.ToVector(), Vector4(0.0f, 0.0f, 0.0f, -0.1f),
                                         Clamp01(deltaTime * m_FadeOutSpeed)));
    m_Renderer->properties.SetColor(mc_TintColor, m_CurrentColor);
    // Once invisible, the wave stops growing as well; `OnBorrow` sets it going again.
    if (m_CurrentColor.a <= 0.0f)
        m_Update = false;
}

} // namespace Orvane
