/*
 * Flies pooled bullets, tests their hits and ends them, with the flight styles built as variations
 * of one frame step. WeaponBulletDelayBase::OnUpdate drives that step; derived classes adjust
 * speed in UpdateBegin, steer or hold back the hit test in AssistCollision, pick the kind of test
 * in CollisionAdvance, and replace Movement, RenderEnd or Dead where needed. A spent bullet passes
 * through EndImpl, which returns it or restarts m_Time to count its fade. Because bullets are
 * reused, the OnBorrow overrides call their base first and then undo what the last flight changed.
 */
#include "game/weapons/WeaponBullets.h"

#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/draw/systems/EntityFollowers.h"
#include "game/targets/TargetFindManager.h"
#include "kernel/core/math/GeometryUtils.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/math/TrajectoryUtils.h"
#include "kernel/media/camera/CameraCenterLocator.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

// The delay family.

void WeaponBulletDelayBase::OnCreate()
{
    WeaponBulletBase::OnCreate();
    // Collected once, inactive children included, so DelayImpl can later stop or clear them
    // without searching the hierarchy again.
    m_Particles = Owner().GetComponentsInChildren<ParticleSystem>(Inactive::Include);
}

void WeaponBulletDelayBase::OnUpdate()
{
    const float deltaTime = FrameTime::Delta();
    // Every step may give the bullet back; a returned bullet takes no further step this frame.
    UpdateBegin();
    m_Time += deltaTime;
    if (CollisionPossible())
    {
        // AssistCollision may run Collision() itself, as PursueTarget does, and that can return
        // the bullet; hence m_Lent is read again after it and before the second test.
        if (AssistCollision(deltaTime) && m_Lent)
            CollisionAdvance(deltaTime);
    }
    else if (m_Pierce >= m_BaseParam.pierce && m_DelayRevert && m_Time >= m_DelayRevertTime)
    {
        RevertImpl();
    }
    if (!m_Lent)
        return;
    // Movement follows the hit test, so a ray cast in CollisionAdvance starts where the bullet
    // stands before this frame's step.
    Movement(deltaTime);
    // After EndImpl the fade and the life run on the same restarted clock, so a m_DelayRevertTime
    // longer than m_LiveTime meets this check before the fade is over.
    if (m_Time >= m_LiveTime)
        Dead();
    if (!m_Lent)
        return;
    UpdateEnd();
}

void WeaponBulletDelayBase::Movement(float deltaTime)
{
    if (m_Transform)
        m_Transform->SetPosition(m_Transform->Position() +
                                 m_Transform->Forward() * m_BaseParam.moveSpeed * deltaTime);
}

Vector3 WeaponBulletDelayBase::AheadPosition() const
{
    return m_Transform
               ? m_Transform->Position() + m_Transform->Forward() * m_BaseParam.moveSpeed * FrameTime::Delta()
               : Vector3(0.0f);
}

void WeaponBulletDelayBase::RayAdvance(float deltaTime)
{
    if (!m_Transform)
        return;
    // The ray covers this frame's step times rayAdvance: at speed 100, a frame of 0.02 s and
    // rayAdvance 1.5 it is 3 units long. A factor below 1 would leave part of the step untested.
    const float length = Engine::Length(m_Transform->Forward() * m_BaseParam.moveSpeed * deltaTime) *
                         m_CollideParam.rayAdvance;
    EntityCommonSystem::RaycastSingleQueryByDesc(
        Ray(m_Transform->Position(), ForwardDirection()), length,
        CollisionCommonSystem::RaycastSingleCallback([this](bool hit, const RaycastHit&) {
            // The ray only decides whether to test; its hit data is dropped and Collision() finds
            // what was struck.
            if (hit)
                Collision();
        }),
        m_QueryDesc, false, m_Filter);
}

void WeaponBulletDelayBase::EndImpl()
{
    RenderNodeOff();
    RenderEnd();
    if (!m_DelayRevert)
    {
        RevertImpl();
        return;
    }
    // Restarts the clock so that OnUpdate measures m_DelayRevertTime from the end of the flight,
    // not from the borrow.
    m_Time = 0.0f;
    DelayImpl();
}

void WeaponBulletDelayBase::DelayImpl()
{
    // With no listed delay particles nothing is stopped or cleared here, and the effects run on
    // until the bullet is returned.
    if (m_Particles.empty() || m_DelayParticles.empty())
        return;
    for (const Ref<ParticleSystem>& particle : m_Particles)
    {
        if (!particle)
            continue;
        // Stopping ends emission but lets living particles fade out. WeaponTrailing answers false
        // while m_DelayTrailing is set, which keeps its emitters running.
        if (AssistDelay())
            particle->Stop();
        // Particles outside the delay list vanish at once, whether or not they were stopped above.
        if (std::ranges::find(m_DelayParticles, particle) == m_DelayParticles.end())
            particle->Clear();
    }
}

void WeaponBulletDelayBase::RenderNodeOn()
{
    if (m_RenderNode)
        m_RenderNode->Owner().SetActive(true);
}

void WeaponBulletDelayBase::RenderNodeOff()
{
    if (m_RenderNode)
        m_RenderNode->Owner().SetActive(false);
}

void WeaponBulletDelayBase::ClearTrails()
{
    for (const Ref<TrailRenderer>& trail : m_TrailRenderers)
        if (trail)
            trail->Clear();
}

void WeaponBulletDelayBase::CheckDelay()
{
    if (m_DelayRevert && m_Time >= m_DelayRevertTime)
        RevertImpl();
}

void WeaponBulletDelayBase::CheckLive()
{
    if (m_Time >= m_LiveTime)
        Dead();
}

void WeaponBulletDelayBase::OnBorrow()
{
    WeaponBulletBase::OnBorrow();
    RenderNodeOn();
    // Trails keep the points of the previous flight; left in place they would draw a streak from
    // there to the new start.
    ClearTrails();
    m_Time = 0.0f;
}

void WeaponBulletDelayBase::OnRevert()
{
    WeaponBulletBase::OnRevert();
    // Needed for bullets that come back without passing EndImpl, such as those whose life ran out
    // under the default Dead().
    RenderNodeOff();
}

// Acceleration.

void WeaponBulletAccelerationBase::OnCreate()
{
    WeaponBulletDelayBase::OnCreate();
    m_OriginVelocity = m_BaseParam.moveSpeed;
    // std::clamp in UpdateBegin is undefined when its lower bound exceeds its upper one, so
    // swapped settings are put in order first.
    if (m_MinVelocity > m_MaxVelocity)
        std::swap(m_MinVelocity, m_MaxVelocity);
}

void WeaponBulletAccelerationBase::UpdateBegin()
{
    float& speed = m_BaseParam.moveSpeed;
    // A speed on or outside a bound is left alone. Once clamped to a bound it therefore stays
    // there until the next borrow, and a bullet that starts at 40 with bounds 50 and 500 never
    // accelerates.
    if (m_Acceleration == 0.0f || !(speed > m_MinVelocity && speed < m_MaxVelocity))
        return;
    // At speed 495, acceleration 600 and a frame of 0.02 s the sum is 507, which is held at 500.
    speed = std::clamp(speed + m_Acceleration * FrameTime::Delta(), m_MinVelocity, m_MaxVelocity);
}

void WeaponBulletAccelerationBase::OnBorrow()
{
    WeaponBulletDelayBase::OnBorrow();
    // UpdateBegin writes into m_BaseParam.moveSpeed itself, so without this a reused bullet would
    // start at the final speed of its last flight.
    ResetVelocity();
}

// Beam ball.

void WeaponBeamBall::OnCreate()
{
    WeaponBulletAccelerationBase::OnCreate();
    ResetParameters();
}

void WeaponBeamBall::OnBorrow()
{
    WeaponBulletAccelerationBase::OnBorrow();
    ResetParameters();
}

void WeaponBeamBall::ResetParameters()
{
    m_Attack = false;
    m_AttackTime = 0.0f;
    m_BeamRegulator.SetPeriodPerSecond(m_BeamPeriod);
}

void WeaponBeamBall::UpdateEnd()
{
    if (m_Thunders.empty())
        return;
    if (!m_Attack)
    {
        m_AttackTime += FrameTime::Delta();
        // The frame that completes the delay does not strike. With a delay of 0.5 and frames of
        // 0.2 s, m_Attack turns true in the third frame and the first strike can come in the
        // fourth.
        m_Attack = m_AttackTime >= m_AttackDelay;
        return;
    }
    if (m_BeamRegulator.IsReady())
        Collision();
}

void WeaponBeamBall::BeamThunders(Entity entity)
{
    if (m_Thunders.empty())
        return;
    // Each hit draws a new line and hides the others, so when one test hits several entities only
    // the last keeps a line. If the drawn slot is null, no line is shown.
    const int chosen = RandomUtils::GetRandomInt(static_cast<int>(m_Thunders.size()));
    for (int index = 0; index < static_cast<int>(m_Thunders.size()); ++index)
    {
        const Ref<EntityLineTracker>& thunder = m_Thunders[static_cast<std::size_t>(index)];
        if (!thunder)
            continue;
        if (index == chosen)
            thunder->Track(entity);
        else
            thunder->Hide();
    }
}

void WeaponBeamBall::HandleHitEntity(Entity entity)
{
    BeamThunders(entity);
    WeaponBulletAccelerationBase::HandleHitEntity(entity);
}

// Trailing.

void WeaponTrailing::RenderEnd()
{
    // These meshes are switched separately from m_RenderNode, so each switch made here needs its
    // counterpart in OnBorrow.
    if (m_RendererGo)
        m_RendererGo->SetActive(false);
    for (const Ref<MeshRenderer>& renderer : m_Renderer)
        if (renderer)
            renderer->SetEnabled(false);
}

void WeaponTrailing::OnBorrow()
{
    WeaponBulletBlastBase::OnBorrow();
    if (m_RendererGo)
        m_RendererGo->SetActive(true);
    for (const Ref<MeshRenderer>& renderer : m_Renderer)
        if (renderer)
            renderer->SetEnabled(true);
}

// Pursuit.

void WeaponBulletPredictBase::OnBorrow()
{
    WeaponBulletBlastBase::OnBorrow();
    m_TargetLastPos = Vector3(0.0f);
    if (m_Renderer)
        m_Renderer->SetEnabled(true);
}

void WeaponBulletPredictBase::RenderEnd()
{
    if (m_Renderer)
        m_Renderer->SetEnabled(false);
}

void WeaponBulletPredictBase::TurnTowards(const Vector3& point, float factor)
{
    if (!m_Transform)
        return;
    const Vector3 direction = point - m_Transform->Position();
    // The factor is a share of the remaining turn, not a fixed rate: a speed of 1 and a frame of
    // 0.02 s close 2% of it, so the turn slows as the bullet lines up. Clamping at 1 prevents
    // overshoot on long frames.
    m_Transform->SetRotation(
        LerpUnclamped(m_Transform->Rotation(), LookRotation(direction), Clamp01(factor)));
}

bool WeaponBulletPredictBase::PursueTarget(float deltaTime)
{
    Vector3 position(0.0f);
    if (m_Target.entity && EntityCommonSystem::QueryPosition(m_Target.entity, position))
    {
        m_Target.position = position;
        const Vector3 offset = position - Position();
        // Both sides are squared, so the default 9 means 3 units: an offset of (2, 0, 2) gives 8
        // and strikes. This holds for unguided missiles too.
        if (dot(offset, offset) <= m_DetonationDistance)
        {
            Collision();
            // Collision() has just run, so the caller must not advance the test again this frame.
            return false;
        }
        switch (m_MissileType)
        {
        case WeaponMissileType::Guided:
            TurnTowards(position, m_AlignSpeed * deltaTime);
            break;
        case WeaponMissileType::Predictive:
        {
            const Vector3 aim = TrajectoryUtils::CalculatePredict(Position(), position, m_TargetLastPos,
                                                                  m_BaseParam.moveSpeed);
            // Stored only after the prediction, which needs the earlier position next to the
            // current one; storing it first would make the two equal and lose the target's motion.
            m_TargetLastPos = position;
            TurnTowards(aim, m_AlignSpeed * deltaTime);
            break;
        }
        case WeaponMissileType::Unguided:
            break;
        }
        return true;
    }
    FindRandomTarget();
    return true;
}

void WeaponBulletPredictBase::FindRandomTarget()
{
    if (!m_AutoFindTarget)
        return;
    auto request = std::make_shared<FindRequest>();
    request->uniqueID = m_VerifyID;
    request->distanceSq = m_BaseParam.distance * m_BaseParam.distance;
    request->position = Position();
    // The answer only fills m_Target; steering towards it starts with a later PursueTarget or
    // TurnTarget call, and until then each of those calls asks again.
    request->completed =
        Action<const TargetElement&>(this, [this](const TargetElement& target) { m_Target = target; });
    TargetFindManager::FindRandomTarget(request);
}

// Hover missile.

void WeaponHoverMissile::OnCreate()
{
    WeaponBulletPredictBase::OnCreate();
    RecordForward();
}

void WeaponHoverMissile::OnBorrow()
{
    WeaponBulletPredictBase::OnBorrow();
    RecordForward();
    m_HoverElapse = 0.0f;
}

void WeaponHoverMissile::RecordForward()
{
    // Kept apart from the transform because TurnTarget rotates the bullet during the hover while
    // it must keep drifting along its launch direction.
    if (m_Transform)
        m_OriginForward = m_Transform->Forward();
}

float WeaponHoverMissile::HoverSpeed(bool move) const
{
    const Curve& curve = move ? m_HoverMoveCurve : m_HoverTurnCurve;
    // The curve is read at seconds since the hover began, not at a share of m_HoverTime.
    return curve.keys.empty() ? 1.0f : curve.Evaluate(m_HoverElapse);
}

void WeaponHoverMissile::TurnTarget(float deltaTime)
{
    Vector3 position(0.0f);
    if (m_Target.entity && EntityCommonSystem::QueryPosition(m_Target.entity, position))
        TurnTowards(position, HoverSpeed(false) * deltaTime);
    else
        FindRandomTarget();
}

bool WeaponHoverMissile::AssistCollision(float deltaTime)
{
    // Advanced before Movement runs, so steering and movement both switch from hover to flight in
    // the same frame.
    m_HoverElapse += deltaTime;
    if (m_HoverElapse >= m_HoverTime)
        return PursueTarget(deltaTime);
    TurnTarget(deltaTime);
    // Returning false keeps the hit test off for the whole hover.
    return false;
}

void WeaponHoverMissile::Movement(float deltaTime)
{
    if (m_HoverElapse >= m_HoverTime)
    {
        WeaponBulletPredictBase::Movement(deltaTime);
        return;
    }
    // The move curve's value is the drift speed in units per second; m_BaseParam.moveSpeed plays
    // no part until the hover ends.
    if (m_Transform)
        m_Transform->SetPosition(m_Transform->Position() + m_OriginForward * deltaTime * HoverSpeed(true));
}

// Popup.

void WeaponBulletPopupBase::Boundary::Initialize()
{
    if (!rebound)
        return;
    m_DirectionX = 1;
    m_DirectionY = 1;
    m_DirectionZ = 1;
}

void WeaponBulletPopupBase::Boundary::RefreshBoundary(const Vector3& position)
{
    const Vector4 bounds = CameraCenterLocator::LocateBoundary(position, 0.0f, 0.0f);
    m_BoundaryX = {bounds.x, bounds.y};
    m_BoundaryY = {bounds.z, bounds.w};
}

Vector3 WeaponBulletPopupBase::Boundary::LocatePosition(const Vector3& position, float move)
{
    Vector3 next = position;
    // Every axis moves by the full `move`, so a move of 1 covers about 1.73 units along the
    // diagonal. The sign from BoundaryBounce takes effect at the next call.
    next.x += static_cast<float>(m_DirectionX) * move;
    m_DirectionX = GeometryUtils::BoundaryBounce(m_DirectionX, next.x, m_BoundaryX);
    next.y += static_cast<float>(m_DirectionY) * move;
    m_DirectionY = GeometryUtils::BoundaryBounce(m_DirectionY, next.y, m_BoundaryY);
    next.z += static_cast<float>(m_DirectionZ) * move;
    m_DirectionZ = GeometryUtils::BoundaryBounce(m_DirectionZ, next.z, boundaryZ);
    return next;
}

void WeaponBulletPopupBase::OnBorrow()
{
    WeaponBulletDelayBase::OnBorrow();
    InitBoundary();
}

void WeaponBulletPopupBase::Movement(float deltaTime)
{
    if (!m_Boundary.rebound || !m_Transform)
    {
        WeaponBulletDelayBase::Movement(deltaTime);
        return;
    }
    const Vector3 position = m_Transform->Position();
    // The bounds depend on the bullet's position, so they are located anew before each step.
    m_Boundary.RefreshBoundary(position);
    const Vector3 next = m_Boundary.LocatePosition(position, m_BaseParam.moveSpeed * deltaTime);
    // Must come before SetPosition: once the bullet stands at `next`, there is no direction left
    // to look in.
    m_Transform->LookAt(next);
    m_Transform->SetPosition(next);
}

// Frisbee.

void WeaponPopupFrisbee::OnCreate()
{
    WeaponBulletPopupBase::OnCreate();
    // Written as a negated test so that NaN falls back as well as zero and negative radii; the
    // sphere below needs a positive one.
    if (!(m_Radius > 0.0f))
        m_Radius = 10.0f;
    m_SearchCollider = StatefulUtils::CreateSphere(m_Radius, StatefulUtils::FriendEffect, true);
}

void WeaponPopupFrisbee::OnDestroy()
{
    WeaponBulletPopupBase::OnDestroy();
    m_SearchCollider = nullptr;
}

void WeaponPopupFrisbee::PiercingSucceed(const HitParam& hit)
{
    if (!m_Transform)
        return;
    const Vector3 position = m_Transform->Position();
    // Start and end are the same point, so the cast acts as a search within m_Radius around the
    // bullet.
    const ColliderCastHit next = EntityCommonSystem::ColliderCastSingleQueryByDesc(
        hit.entity, m_SearchCollider, position, position, m_QueryDesc, true);
    if (next.entity)
    {
        m_Transform->LookAt(next.position);
        return;
    }
    const Vector3 forward = m_Transform->Forward();
    const Vector3 normal = Normalized(hit.normal);
    // Mirrors the heading about the surface: forward (0.6, -0.8, 0) on normal (0, 1, 0) has a dot
    // of -0.8 and becomes (0.6, 0.8, 0). The normal must have unit length for this.
    const Vector3 reflected = forward - 2.0f * dot(forward, normal) * normal;
    m_Transform->SetRotation(LookRotation(reflected, m_Transform->Up()));
}

} // namespace Orvane
