/*
 * Carries a bullet from its table row to its hits and back to the pool. RefreshConfig fills the
 * parameters and builds the query collider. Collision then picks a ray or collider query by mode,
 * and the query's callback ends in SingleHit or MultiHit, which play the effects, append a hit to
 * each struck entity and count the event through Piercing. The pierce count and the stall flag tie
 * Piercing to CollisionPossible, which tells a caller whether another test is due. The ids, filter
 * and range have to be set before RefreshConfig, since the id is captured there and the filter is
 * read when the collider is built.
 */
#include "game/weapons/WeaponBulletBase.h"

#include "engine/scene/FrameTime.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/InPlay.h"
#include "game/ground/combat/HitComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

/// Below this squared offset a bullet has not moved from where its range is measured.
constexpr float mc_Still = 1e-10f;
/// A multi-hit ray draws at random only from more hits than this beyond the ones it takes.
constexpr int mc_RandomMargin = 5;

// Only the exclusions of InPlay are borrowed, not what it requires, so an entity matches by
// carrying OpponentTag and none of the excluded components.
QueryDescription OpponentDescription()
{
    return {.any = {ComponentType::Of<OpponentTag>()}, .none = Query<InPlay>::Description().none};
}

} // namespace

void WeaponBulletBase::OnCreate()
{
    m_Transform = &GetTransform();
    m_Origin = m_Transform->Position();
    m_QueryDesc = OpponentDescription();
}

// With the transform cleared, the queries and the range check return early and Position falls back
// to zero, so a call that comes in after destruction touches no dead transform.
void WeaponBulletBase::OnDestroy()
{
    ReleaseCollider();
    m_Transform = nullptr;
}

// Sets the flag that RevertImpl needs; without it a borrowed bullet could not be given back a
// second time.
void WeaponBulletBase::OnBorrow()
{
    m_Lent = true;
}

void WeaponBulletBase::OnRevert()
{
    m_Lent = false;
}

void WeaponBulletBase::Signature(std::int32_t bulletID, std::int32_t unitID, std::uint32_t verifyID)
{
    m_BulletID = bulletID;
    m_UnitID = unitID;
    m_VerifyID = verifyID;
}

void WeaponBulletBase::RefreshConfig()
{
    // A bullet given back meanwhile may be configured anew for another shot, so the answer is checked against
    // the id that asked for it.
    const std::int32_t bulletID = m_BulletID;
    // Until the answer comes, the bullet keeps the parameters and collider of its previous use.
    DataSOManager::AsyncGet<BulletSOConfig>(
        DataFunc<BulletSOConfig>(this, [this, bulletID](const BulletSOConfig& config) {
            if (bulletID != m_BulletID)
                return;
            const BulletSOData* row = config.Get(m_BulletID);
            if (!row)
            {
                LogManager::Error(fmt::format("Weapon bullet config data not found: {}", m_BulletID));
                // The defaults have an impact of 0, which makes Collision return at once, so a
                // bullet without a row flies its range but strikes nothing.
                ResetParam();
                return;
            }
            m_BaseParam.impact = row->impact;
            m_BaseParam.pierce = row->pierce;
            m_BaseParam.blastEffect = row->blastEffect;
            m_BaseParam.hitEffect = row->hitEffect;
            m_BaseParam.hitFxOffset = row->hitFxOffset;
            m_BaseParam.moveSpeed = row->moveSpeed;
            m_BaseParam.turnSpeed = row->turnSpeed;
            m_BaseParam.atk = row->atk;
            m_BaseParam.increase = row->increase;
            m_BaseParam.crit = row->crit;
            m_BaseParam.critDamage = row->critDamage;
            m_CollideParam = {.colliderMode = row->colliderMode,
                              .colliderCenter = row->colliderCenter,
                              .cubeSize = row->cubeSize,
                              .sphereRadius = row->sphereRadius,
                              .rayAdvance = row->rayAdvance};
            m_Regulator.SetPeriodPerSecond(row->piercePeriod);
            // The collider needs the collide parameters just copied, and OnConfigured comes last
            // so that a kind sees the finished state.
            InitCollider();
            OnConfigured();
        }));
    // With the table already loaded, the callback above has run by now, so a pierce count or range
    // origin set in OnConfigured would be overwritten here. With a later load the order is
    // reversed.
    m_Pierce = 0;
    m_Stall = false;
    ResetDistancing();
}

// The range survives because it comes from SetDistance rather than the row; resetting it would cut
// the flight to the default of 1.
void WeaponBulletBase::ResetParam()
{
    const float distance = m_BaseParam.distance;
    m_BaseParam = BaseParam{};
    m_BaseParam.distance = distance;
    m_CollideParam = CollideParam{};
}

// Scale and filter are read once, at this call. A later SetFilter or change of scale reaches
// collider queries only after another InitCollider. Only the x scale counts, so the bullet is
// taken to be scaled evenly.
void WeaponBulletBase::InitCollider()
{
    ReleaseCollider();
    const float scale = m_Transform ? m_Transform->LocalScale().x : 1.0f;
    m_Collider = StatefulUtils::CreateCollider({.mode = m_CollideParam.colliderMode,
                                                .scale = scale,
                                                .radius = m_CollideParam.sphereRadius,
                                                .size = m_CollideParam.cubeSize,
                                                .center = m_CollideParam.colliderCenter,
                                                .rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                                .filter = m_Filter},
                                               true);
}

// Clearing the stall as well lets the next collision happen at once instead of waiting out the
// pierce period of an earlier hit.
void WeaponBulletBase::ResetPierce()
{
    m_Pierce = 0;
    m_Stall = false;
}

void WeaponBulletBase::ResetDistancing()
{
    m_Origin = Position();
    m_Distancing = true;
}

// Collision does not consult this itself, so a kind has to ask first or it would hit on every
// call. With a pierce of 3, each of the first two hits stalls the bullet until the regulator is
// ready; the third brings the count to 3 and the answer stays false until the count is reset.
bool WeaponBulletBase::CollisionPossible()
{
    if (!m_Stall)
        return true;
    // Tested before the regulator, because asking IsReady can re-arm it.
    if (m_Pierce >= m_BaseParam.pierce)
        return false;
    if (!m_Regulator.IsReady())
        return false;
    m_Stall = false;
    return true;
}

Vector3 WeaponBulletBase::Position() const
{
    return m_Transform ? m_Transform->Position() : Vector3(0.0f);
}

Vector3 WeaponBulletBase::ForwardDirection() const
{
    return m_Transform ? Normalized(m_Transform->Forward()) : Vector3(0.0f);
}

Vector3 WeaponBulletBase::LocateCollisionPosition()
{
    return Position();
}

void WeaponBulletBase::Collision()
{
    if (m_BaseParam.impact < 1)
        return;
    switch (m_CollideParam.colliderMode)
    {
    case CollisionMode::Ray:
        RaycastQuery();
        break;
    case CollisionMode::Sphere:
    case CollisionMode::Box:
        ColliderQuery();
        break;
    default:
        break;
    }
}

WeaponBulletBase::HitParam WeaponBulletBase::ToHit(const RaycastHit& hit) const
{
    return {.entity = hit.entity,
            .position = hit.position,
            .fxPosition = hit.position + hit.normal * m_BaseParam.hitFxOffset,
            .normal = hit.normal};
}

void WeaponBulletBase::RaycastQuery()
{
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(m_CollideParam.rayAdvance > 0.0f) || !(m_BaseParam.moveSpeed > 0.0f) || !m_Transform)
        return;
    const Ray ray(m_Transform->Position(), ForwardDirection());
    // The ray covers this frame's step times the row's advance. With a forward of length 1, speed
    // 20, a frame of 0.02 s and an advance of 1.5, the step is 0.4 and the ray 0.6 long. An
    // advance below 1 would leave part of the step untested.
    const float length = m_CollideParam.rayAdvance *
                         Engine::Length(m_Transform->Forward() * m_BaseParam.moveSpeed * FrameTime::Delta());
    if (m_BaseParam.impact < 2)
    {
        EntityCommonSystem::RaycastSingleQueryByDesc(
            ray, length,
            CollisionCommonSystem::RaycastSingleCallback([this](bool hit, const RaycastHit& raycastHit) {
                if (hit)
                    SingleHit(ToHit(raycastHit));
            }),
            m_QueryDesc, false, m_Filter);
        return;
    }
    EntityCommonSystem::RaycastMultiQueryByDesc(
        ray, length,
        CollisionCommonSystem::RaycastMultiCallback([this](bool hit, std::vector<RaycastHit> raycastHits) {
            if (!hit)
                return;
            // One event strikes at most the pierce value. With a pierce of 3, eight hits give the
            // first three of the list, since 8 is not more than 3 + 5, while nine hits allow a
            // random draw. A failed draw also falls back to the first ones.
            const int count = std::min(m_BaseParam.pierce, static_cast<int>(raycastHits.size()));
            std::vector<HitParam> hits;
            std::vector<int> indexes;
            if (count > 0 && static_cast<int>(raycastHits.size()) > count + mc_RandomMargin &&
                RandomUtils::GetRandomIndexes(count, static_cast<int>(raycastHits.size()), indexes,
                                              mc_RandomMargin))
            {
                for (const int index : indexes)
                    hits.push_back(ToHit(raycastHits[static_cast<std::size_t>(index)]));
            }
            else
            {
                for (int index = 0; index < count; ++index)
                    hits.push_back(ToHit(raycastHits[static_cast<std::size_t>(index)]));
            }
            // MultiHit reads the front of the list, so an empty one, as from a pierce of 0, must
            // not reach it.
            if (!hits.empty())
                MultiHit(hits);
        }),
        m_QueryDesc, false, m_Filter);
}

void WeaponBulletBase::ColliderQuery()
{
    if (!m_Transform || !m_Collider)
        return;
    // Start and end are the same point, so the cast tests what overlaps the collider there rather
    // than a path. The filter is not passed because the collider was built with it, unlike the
    // rays.
    const Vector3 position = LocateCollisionPosition();
    if (m_BaseParam.impact < 2)
    {
        EntityCommonSystem::ColliderCastSingleQueryByDesc(
            m_Collider, position, position,
            CollisionCommonSystem::ColliderCastSingleCallback(
                [this](bool hit, const ColliderCastHit& castHit) {
                    if (hit)
                        SingleHit(ToHit(castHit));
                }),
            m_QueryDesc, false);
        return;
    }
    EntityCommonSystem::ColliderCastMultiQueryByDesc(
        m_Collider, position, position, m_BaseParam.pierce,
        CollisionCommonSystem::ColliderCastMultiCallback(
            [this](bool hit, const std::vector<ColliderCastHit>& castHits) {
                if (!hit)
                    return;
                std::vector<HitParam> hits;
                hits.reserve(castHits.size());
                for (const ColliderCastHit& castHit : castHits)
                    hits.push_back(ToHit(castHit));
                if (!hits.empty())
                    MultiHit(hits);
            }),
        m_QueryDesc, false);
}

// Counts events, not entities. With a pierce of 1 the first hit already returns false, as 1 is not
// below 1.
bool WeaponBulletBase::Piercing()
{
    ++m_Pierce;
    // Asked for its re-arming; the answer does not matter here.
    static_cast<void>(m_Regulator.IsReady());
    m_Stall = true;
    return m_Pierce < m_BaseParam.pierce;
}

// The hit is queued before the hooks run, so whatever a kind does with the bullet in them cannot
// lose it.
void WeaponBulletBase::SingleHit(const HitParam& hit)
{
    BlastEffect(hit.position);
    HitEffect(hit.fxPosition);
    HandleHitEntity(hit.entity);
    PrePiercing(hit);
    if (Piercing())
        PiercingSucceed(hit);
    else
        PiercingFailure();
}

// The whole group costs one pierce and plays one blast, at the first hit. With a pierce of 4, four
// events of up to four entities each can queue 16 hits.
void WeaponBulletBase::MultiHit(const std::vector<HitParam>& hits)
{
    BlastEffect(hits.front().position);
    HitEffects(hits);
    for (const HitParam& hit : hits)
        HandleHitEntity(hit.entity);
    PrePiercing(hits.front());
    if (Piercing())
        PiercingSucceed(hits.front());
    else
        PiercingFailure();
}

void WeaponBulletBase::HandleHitEntity(Entity entity)
{
    DamageResult data;
    data.ownerID = 0;
    data.uniqueID = m_VerifyID;
    data.configID = m_BulletID;
    data.classifyID = m_UnitID;
    data.options = DamageOptions::Damage;
    data.originType = DamageOrigin::Player;
    data.originEntity = Entity();
    // The bullet's own collision position is recorded, not the contact point that the effects use.
    data.position = LocateCollisionPosition();
    data.paramData = {.atk = m_BaseParam.atk,
                      .increase = m_BaseParam.increase,
                      .crit = m_BaseParam.crit,
                      .critDamage = m_BaseParam.critDamage};
    EntityCommonSystem::AddBufferElement(entity, HitBufElement{.data = data});
}

void WeaponBulletBase::BlastEffect(const Vector3& position) const
{
    const std::int32_t id = m_BaseParam.blastEffect;
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (id <= 0 || !pool)
        return;
    // The callback holds copies of the id and position instead of the bullet, so it stays valid
    // even if the bullet has moved on or gone when the effect arrives.
    pool->Borrow(id, EffectPool::Lent([id, position](Ref<Transform> effect) {
                     if (!effect)
                     {
                         LogManager::Error(
                             fmt::format("Failed to borrow blast effect( {} ) in the pool!", id));
                         return;
                     }
                     effect->SetPosition(position);
                 }));
}

void WeaponBulletBase::HitEffect(const Vector3& position) const
{
    const std::int32_t id = m_BaseParam.hitEffect;
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (id < 1 || !pool)
        return;
    pool->Borrow(id, EffectPool::Lent([id, position](Ref<Transform> effect) {
                     if (!effect)
                     {
                         LogManager::Error(fmt::format("Failed to borrow hit effect( {} ) in the pool!", id));
                         return;
                     }
                     effect->SetPosition(position);
                 }));
}

void WeaponBulletBase::HitEffects(const std::vector<HitParam>& hits) const
{
    const std::int32_t id = m_BaseParam.hitEffect;
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (id < 1 || hits.empty() || !pool)
        return;
    std::vector<Vector3> positions;
    positions.reserve(hits.size());
    for (const HitParam& hit : hits)
        positions.push_back(hit.fxPosition);
    pool->Borrows(id, static_cast<int>(positions.size()),
                  EffectPool::LentMany([id, positions](std::vector<Ref<Transform>> effects) {
                      if (effects.empty())
                      {
                          LogManager::Error(
                              fmt::format("Failed to borrows hit effect( {} ) in the pool!", id));
                          return;
                      }
                      // The pool may lend fewer effects than asked for, or empty entries, so the
                      // loop stops at the shorter list and skips nulls.
                      for (std::size_t index = 0; index < effects.size() && index < positions.size(); ++index)
                          if (effects[index])
                              effects[index]->SetPosition(positions[index]);
                  }));
}

void WeaponBulletBase::CheckDistance()
{
    if (!m_Distancing || !m_Transform)
        return;
    // Range is the straight line from the origin, not the path flown, so a turning bullet can
    // travel further than its range.
    const Vector3 offset = m_Transform->Position() - m_Origin;
    const float squared = dot(offset, offset);
    // Keeps a bullet with a range of 0 out of the pool's hands until it moves; otherwise 0 >= 0
    // would return it on its first frame.
    if (squared < mc_Still)
        return;
    if (squared >= m_BaseParam.distance * m_BaseParam.distance)
        RevertImpl();
}

void WeaponBulletBase::RevertImpl()
{
    m_Distancing = false;
    if (!m_Lent)
        return;
    // Cleared before the pool is called, so a repeated call, even one made during the return,
    // stops at the check above.
    m_Lent = false;
    if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool(); pool && m_Transform)
        pool->Revert(m_Transform);
}

} // namespace Orvane
