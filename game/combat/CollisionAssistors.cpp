/*
 * Turns the hits that a collision storer finds into effects, entity handling and reports. Begin
 * leads to ImpactImpl, at once, from a timer or, for the tiny assistor, from OnUpdate, and the
 * storer's hits come back through the two callbacks registered in OnCreate. OnSingleHit and
 * OnMultiHit run the fixed sequence, while virtual hooks let each assistor decide what is handled,
 * how many hits still count and what is sent. The count, the timers and the cached ids live for
 * one attack, so End has to run before the next attack starts from a clean state.
 */
#include "game/combat/CollisionAssistors.h"

#include "engine/base/Numeric.h"
#include "game/combat/DieManager.h"
#include "game/combat/HitManager.h"
#include "game/core/access/EntityCommonSystem.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/pools/ListPool.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

// The mute flag is written whether it is true or false, so an effect reused from the pool does not
// keep the state of its last use. An effect with no audio controller is only moved.
void Place(const Ref<Transform>& effect, const Vector3& position, bool mute)
{
    effect->SetPosition(position);
    if (const Ref<EffectAudioController> audio = effect->Owner().GetComponent<EffectAudioController>())
        audio->Mute(mute);
}

// Clearing the list afterwards makes a second call harmless, which matters because End and
// OnDestroy may both run.
void RemoveTimers(std::vector<std::uint32_t>& timerIDs)
{
    for (const std::uint32_t timerID : timerIDs)
        TimerManager::RemoveTimer(timerID);
    timerIDs.clear();
}

/// One impact now, or `count` − 1 of them on a real-time timer, every `interval` ms.
void StartImpacts(CollisionAssistorBase& assistor, std::vector<std::uint32_t>& timerIDs, int count,
                  int interval, const Action<>& impact)
{
    // Without a storer an impact would find nothing, so no timer is started either.
    if (!assistor.Storer())
        return;
    if (count < 2)
    {
        impact();
        return;
    }
    const std::uint32_t timerID = TimerManager::AddTimer(0, impact, interval, count - 1, false);
    // Id 0 is taken to mean that no timer was made, so it is not kept for removal.
    if (timerID != 0)
        timerIDs.push_back(timerID);
}

} // namespace

void CollisionAssistorBase::OnCreate()
{
    // The owner is attached before the storer is looked up, so that an assistor without a storer
    // is still bound to it. OnDestroy mirrors this by detaching before its own storer check.
    AttachOwner();
    if (!m_Collision)
        m_Collision = Owner().GetComponent<CollisionStorerBase>();
    if (!m_Collision)
        return;
    // The concrete assistor sets the storer up before the callbacks are added, so no hit can reach
    // this object from a storer that is not configured.
    InitStorer(*m_Collision);
    m_Collision->AddSingleHitCallback({this, &CollisionAssistorBase::OnSingleHit});
    m_Collision->AddMultiHitCallback({this, &CollisionAssistorBase::OnMultiHit});
}

void CollisionAssistorBase::OnDestroy()
{
    DetachOwner();
    if (!m_Collision)
        return;
    // Removal has to name the same object and method pair that OnCreate added; a callback left
    // behind would point into a destroyed assistor.
    m_Collision->RemoveSingleHitCallback({this, &CollisionAssistorBase::OnSingleHit});
    m_Collision->RemoveMultiHitCallback({this, &CollisionAssistorBase::OnMultiHit});
}

// Without a storer the callback is dropped, not kept for later, so callers have to register after
// OnCreate has found one.
void CollisionAssistorBase::AddSingleCallback(const SingleHitCallback& callback)
{
    if (m_Collision && callback)
        m_Collision->AddSingleHitCallback(callback);
}

void CollisionAssistorBase::AddMultiCallback(const MultiHitCallback& callback)
{
    if (m_Collision && callback)
        m_Collision->AddMultiHitCallback(callback);
}

void CollisionAssistorBase::RemoveSingleCallback(const SingleHitCallback& callback)
{
    if (m_Collision && callback)
        m_Collision->RemoveSingleHitCallback(callback);
}

void CollisionAssistorBase::RemoveMultiCallback(const MultiHitCallback& callback)
{
    if (m_Collision && callback)
        m_Collision->RemoveMultiHitCallback(callback);
}

void CollisionAssistorBase::ResetPriorityHit()
{
    if (m_Collision)
        m_Collision->ResetPriorityHit();
}

void CollisionAssistorBase::SetPriorityHit(const HitParameter& priority)
{
    if (m_Collision)
        m_Collision->SetPriorityHit(priority);
}

bool CollisionAssistorBase::IsRayQueryMode() const
{
    return m_Collision && m_Collision->IsRayMode();
}

void CollisionAssistorBase::RefreshRayParameter(float velocity, float advance)
{
    if (m_Collision && velocity > 0.0f && advance > 0.0f)
        m_Collision->SetRayParameter(velocity, advance);
}

void CollisionAssistorBase::SetQueryLimit(int limit)
{
    if (m_Collision)
        m_Collision->SetQueryLimit(std::max(1, limit));
}

void CollisionAssistorBase::SetQueryParameter(const CollisionParameter& parameter)
{
    if (m_Collision)
        m_Collision->SetParameter(parameter);
}

void CollisionAssistorBase::SetQueryDesc(const QueryDescription* queryDesc)
{
    if (m_Collision && queryDesc)
        m_Collision->SetQueryDesc(queryDesc);
}

// The filter is copied, so the caller's description need not outlive the call. Null leaves the
// previous filter in place.
void CollisionAssistorBase::SetSendDesc(const QueryDescription* sendDesc)
{
    if (sendDesc)
        m_SendDesc = *sendDesc;
}

ICollisionAssistor::CollisionParameter CollisionAssistorBase::GetQueryParameter() const
{
    if (!m_Collision)
        return {.rayVelocity = 0.0f, .rayAdvance = 0.0f, .sphereRadius = 0.0f, .cubeSize = Vector3(0.0f)};
    return m_Collision->GetParameter();
}

// Goes straight to OnSingleHit, so it works without a storer, and callbacks that others registered
// on the storer do not hear of it. An entity whose position cannot be queried is ignored. The
// normal is zero because no surface was struck.
void CollisionAssistorBase::HittingEntity(Entity entity)
{
    Vector3 position;
    if (EntityCommonSystem::QueryPosition(entity, position))
        OnSingleHit(
            {.entity = entity, .position = position, .fxPosition = position, .normal = Vector3(0.0f)});
}

void CollisionAssistorBase::Begin()
{
    if (m_Collision)
        ImpactImpl();
}

void CollisionAssistorBase::ImpactImpl()
{
    if (m_Collision)
        m_Collision->Collision();
}

void CollisionAssistorBase::ImpactEffect(const Vector3& position)
{
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (m_ImpactEffect.empty() || !pool)
        return;
    const bool mute = IsAudioMute();
    // The callback captures copies and not this object, so it stays valid even if the effect
    // arrives after the assistor is gone.
    pool->Borrow(m_ImpactEffect, [name = m_ImpactEffect, position, mute](Ref<Transform> effect) {
        if (!effect)
        {
            LogManager::Error(fmt::format("Failed to borrow {} in the pool!", name));
            return;
        }
        Place(effect, position, mute);
    });
}

// Plays two independent effects at the same point: the impact effect first, then the hit effect.
// Either name may be empty, which skips just that one.
void CollisionAssistorBase::HandleHitEffect(Entity, const Vector3& position)
{
    ImpactEffect(position);
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (m_HitEffect.empty() || !pool)
        return;
    const bool mute = IsAudioMute();
    pool->Borrow(m_HitEffect, [name = m_HitEffect, position, mute](Ref<Transform> effect) {
        if (!effect)
        {
            LogManager::Error(fmt::format("Failed to borrow {} in the pool!", name));
            return;
        }
        Place(effect, position, mute);
    });
}

// A multi hit plays one impact effect, at the first position, but one hit effect for each
// position. With three hits that is one impact effect and up to three hit effects.
void CollisionAssistorBase::HandleHitEffect(const std::vector<Entity>&, const std::vector<Vector3>& positions)
{
    if (positions.empty())
        return;
    ImpactEffect(positions.front());
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (m_HitEffect.empty() || !pool)
        return;
    const bool mute = IsAudioMute();
    pool->Borrows(m_HitEffect, static_cast<int>(positions.size()),
                  [name = m_HitEffect, positions, mute](std::vector<Ref<Transform>> effects) {
                      if (effects.empty())
                      {
                          LogManager::Error(fmt::format("Failed to borrows {} count {} in the pool!", name,
                                                        positions.size()));
                          return;
                      }
                      // Bounded by both sizes, since the pool may lend fewer effects than were
                      // asked for; a null entry leaves its position without an effect.
                      for (std::size_t index = 0; index < effects.size() && index < positions.size(); ++index)
                      {
                          if (effects[index])
                              Place(effects[index], positions[index], mute);
                      }
                  });
}

// Effects and entity handling happen for every hit, even when nothing is reported. The UI hook
// depends on NeedSend alone, so it still fires once the count is used up; only the report itself
// needs a valid count and an entity that matches the send filter.
void CollisionAssistorBase::OnSingleHit(const HitParameter& hit)
{
    HandleHitEffect(hit.entity, hit.fxPosition);
    HandleHitEntity(hit.entity);
    if (NeedSend())
    {
        HandleTriggerUIHit(hit.entity, hit.fxPosition);
        if (IsValidImpactCount() && EntityCommonSystem::IsSatisfyEntity(hit.entity, &m_SendDesc))
        {
            SendSingleHit(hit.entity, hit.position);
            CostImpactCount(1);
        }
    }
    Hitted();
}

// Follows the order of OnSingleHit, but filters and trims the batch before it is sent. An empty
// batch returns early, so Hitted is not called for it.
void CollisionAssistorBase::OnMultiHit(const std::vector<HitParameter>& hits)
{
    if (hits.empty())
        return;
    // The hits arrive as a const list, and the report needs one that it can filter and shorten.
    const ScratchList<HitParameter> copies;
    copies->assign(hits.begin(), hits.end());
    const ScratchList<Entity> entities;
    const ScratchList<Vector3> positions;
    for (const HitParameter& hit : *copies)
    {
        entities->push_back(hit.entity);
        positions->push_back(hit.fxPosition);
    }
    HandleHitEffect(*entities, *positions);
    HandleHitEntity(*entities);
    if (NeedSend())
    {
        HandleTriggerUIHit(*entities, *positions);
        if (IsValidImpactCount())
        {
            // The filter runs before the trim, so hits that may not be reported do not use up
            // places within the limit.
            std::erase_if(*copies, [this](const HitParameter& hit) {
                return !EntityCommonSystem::IsSatisfyEntity(hit.entity, &m_SendDesc);
            });
            if (!copies->empty())
            {
                // At least one hit goes through, whatever the hook returns. With a residual of 2,
                // five matching hits are cut to the first two, in the order they came.
                const auto residual = static_cast<std::size_t>(std::max(1, ResidualImpactCount()));
                if (copies->size() > residual)
                    copies->resize(residual);
                // The lists are rebuilt because the report uses `position`, where the effects used
                // `fxPosition`, and because filtering may have removed entries. Both must stay
                // index for index in step.
                entities->clear();
                positions->clear();
                for (const HitParameter& hit : *copies)
                {
                    entities->push_back(hit.entity);
                    positions->push_back(hit.position);
                }
                SendMultiHit(*entities, *positions);
                // Charged by the number of hits sent, not by the number found.
                CostImpactCount(static_cast<int>(copies->size()));
            }
        }
    }
    Hitted();
}

void CommonCollisionAssistor::SetImpactParameter(const ImpactParameter& parameter)
{
    m_Parameter = parameter;
    SetQueryLimit(parameter.hitLimit);
}

void CommonCollisionAssistor::Begin()
{
    StartImpacts(*this, m_TimerIDs, m_Parameter.impactCount, m_Parameter.impactInterval,
                 {this, &CommonCollisionAssistor::ImpactImpl});
}

void CommonCollisionAssistor::End()
{
    // Timers go first, so that no further impact of this attack can add to the count after it is
    // reset.
    RemoveTimers(m_TimerIDs);
    ResetPriorityHit();
    ResetImpactCount();
}

void CommonCollisionAssistor::OnDestroy()
{
    // The timers hold a callback bound to this object, so they must be gone before it is
    // destroyed.
    RemoveTimers(m_TimerIDs);
    CollisionAssistorBase::OnDestroy();
}

// The smaller of what the attack has left and what one report may carry. With `maxValid` 5, a
// count of 3 and `validLimit` 4, it gives min(2, 4) = 2.
int CommonCollisionAssistor::ResidualImpactCount() const
{
    return std::min(m_Parameter.maxValid - m_CurrentCount, m_Parameter.validLimit);
}

void LocalCollisionAssistor::SetImpactParameter(const ICollisionStorer::ImpactParameter& parameter)
{
    m_Parameter.validLimit = std::max(1, parameter.validLimit);
    m_Parameter.impactCount = std::max(1, parameter.impactCount);
    m_Parameter.impactInterval = parameter.impactInterval;
    SetQueryLimit(m_Parameter.validLimit);
}

void LocalCollisionAssistor::Begin()
{
    StartImpacts(*this, m_TimerIDs, m_Parameter.impactCount, m_Parameter.impactInterval,
                 {this, &LocalCollisionAssistor::ImpactImpl});
}

void LocalCollisionAssistor::End()
{
    RemoveTimers(m_TimerIDs);
    ResetPriorityHit();
    ResetImpactCount();
}

void LocalCollisionAssistor::OnDestroy()
{
    RemoveTimers(m_TimerIDs);
    CollisionAssistorBase::OnDestroy();
}

// The hit is signalled before the death, so hit handling sees the entity before it is told to die.
// The list overload keeps this order for the whole batch: all hits first, then the deaths.
void LocalCollisionAssistor::HandleHitEntity(Entity entity)
{
    ElementHitManager::Hit(entity);
    EntityDieManager::Die(entity);
}

void LocalCollisionAssistor::HandleHitEntity(const std::vector<Entity>& entities)
{
    ElementHitManager::Hit(&entities);
    for (const Entity entity : entities)
        EntityDieManager::Die(entity);
}

void TinyCollisionAssistor::OnCreate()
{
    // The base runs first to find the storer; the regulator is made last, and OnUpdate does
    // nothing until it exists.
    CollisionAssistorBase::OnCreate();
    m_Regulator = std::make_unique<TimeRegulator>(true, m_Period);
}

void TinyCollisionAssistor::OnDestroy()
{
    m_Regulator.reset();
    CollisionAssistorBase::OnDestroy();
}

void TinyCollisionAssistor::OnUpdate()
{
    // The regulator is asked only while the assistor is enabled.
    if (m_Enable && m_Regulator && m_Regulator->IsReady())
        ImpactImpl();
}

// Applies the stored limit directly, which also covers a limit set before the storer was found,
// when SetQueryLimit had nothing to pass it to.
void TinyCollisionAssistor::InitStorer(CollisionStorerBase& storer)
{
    storer.SetQueryLimit(m_Parameter.hitLimit);
}

void TinyCollisionAssistor::SetImpactParameter(const ICollisionStorer::ImpactParameter& parameter)
{
    m_Parameter.maxValid = std::max(1, parameter.maxValid);
    m_Parameter.validLimit = std::max(1, parameter.validLimit);
    m_Parameter.hitLimit = std::max(1, parameter.hitLimit);
    SetQueryLimit(m_Parameter.hitLimit);
}

void TinyCollisionAssistor::End()
{
    m_Enable = false;
    ResetPriorityHit();
    ResetImpactCount();
}

int TinyCollisionAssistor::ResidualImpactCount() const
{
    return std::min(m_Parameter.maxValid - m_CurrentCount, m_Parameter.validLimit);
}

void CacheCollisionAssistor::SetImpactParameter(const ImpactParameter& parameter)
{
    m_Parameter = parameter;
    SetQueryLimit(parameter.hitLimit);
}

void CacheCollisionAssistor::Begin()
{
    if (ExistCollisionStorer())
        ImpactImpl();
}

void CacheCollisionAssistor::End()
{
    // The batch must go out before ResetCache, which discards the ids and reopens the cache. If
    // the batch already went out when the count filled up, this sends nothing.
    SendCache();
    ResetCache();
    ResetPriorityHit();
    ResetImpactCount();
}

void CacheCollisionAssistor::OnDestroy()
{
    // Ids gathered in an attack that never reached End are still reported here.
    SendCache();
    CollisionAssistorBase::OnDestroy();
}

void CacheCollisionAssistor::SendSingleHit(Entity entity, const Vector3&)
{
    std::uint32_t uniqueID = 0;
    if (EntityCommonSystem::QueryUniqueID(entity, uniqueID))
        AddCache(uniqueID);
}

void CacheCollisionAssistor::SendMultiHit(const std::vector<Entity>& entities, const std::vector<Vector3>&)
{
    if (entities.empty())
        return;
    const ScratchList<std::uint32_t> uniqueIDs;
    EntityCommonSystem::QueryValidUniqueIDs(&entities, &*uniqueIDs);
    for (const std::uint32_t uniqueID : *uniqueIDs)
    {
        // Stops once the batch has been sent. Further ids would enter a cache that SendCache will
        // not send again before a reset.
        if (AddCache(uniqueID))
            break;
    }
}

bool CacheCollisionAssistor::AddCache(std::uint32_t uniqueID)
{
    // An id counts once per batch, so an entity struck by several impacts is neither stored nor
    // charged again. Id 0 is treated as no id.
    if (uniqueID == 0 || std::ranges::find(m_Caches, uniqueID) != m_Caches.end())
        return false;
    m_Caches.push_back(uniqueID);
    AddCacheHit(uniqueID);
    // Each new id costs `onceValid`. With `onceValid` 2 and `maxValid` 5, the third id raises the
    // count to 6 and the batch leaves at once, without waiting for End.
    m_CurrentCount += m_Parameter.onceValid;
    const bool full = m_CurrentCount >= m_Parameter.maxValid;
    if (full)
        SendCache();
    return full;
}

void CacheCollisionAssistor::SendCache()
{
    // One batch per attack: the flag stays set until ResetCache. The empty check also protects the
    // division below from a zero divisor.
    if (m_Sended || m_Caches.empty())
        return;
    const ScratchList<std::uint32_t> uniqueIDs;
    if (m_Parameter.onceMode == OnceMode::Average)
    {
        const int cached = static_cast<int>(m_Caches.size());
        // Rounds up, so that the repeated list covers at least `maxValid` entries. With `maxValid`
        // 10 and 3 ids, (10 + 3 - 1) / 3 = 4 rounds give 12 entries.
        const int times = (m_Parameter.maxValid + cached - 1) / cached;
        for (int time = 0; time < times; ++time)
            uniqueIDs->insert(uniqueIDs->end(), m_Caches.begin(), m_Caches.end());
    }
    else
    {
        // Each id is repeated `onceValid` times in a row: ids 7 and 9 with `onceValid` 2 become 7,
        // 7, 9, 9. A negative value is raised to 0, as the cast would otherwise turn it into a
        // huge count.
        for (const std::uint32_t uniqueID : m_Caches)
            uniqueIDs->insert(uniqueIDs->end(), static_cast<std::size_t>(std::max(0, m_Parameter.onceValid)),
                              uniqueID);
    }
    SendCacheHit(m_Caches, *uniqueIDs);
    // Cleared only after the hook returns, because the hook receives this list by reference.
    m_Caches.clear();
    m_Sended = true;
}

void CacheCollisionAssistor::ResetCache()
{
    m_Caches.clear();
    m_Sended = false;
}

void ExpectAssistorBase::SetImpactParameter(const ImpactParameter& parameter)
{
    m_Parameter = parameter;
    SetQueryLimit(parameter.maxValid);
}

void ExpectAssistorBase::Begin()
{
    if (ExistCollisionStorer())
        ImpactImpl();
}

void ExpectAssistorBase::End()
{
    ResetPriorityHit();
}

// Picks greedily, largest share first, until the expected total is used up. With a total of 10, an
// allowance equal to the remainder and shares of 7, 5 and 3, it takes 7, skips 5 because only 3
// remains, then takes 3.
void ExpectAssistorBase::SendMultiHit(const std::vector<Entity>& entities,
                                      const std::vector<Vector3>& positions)
{
    int remaining = ExpectTotal();
    if (entities.empty() || remaining <= 0)
        return;
    const ScratchList<Element> candidates;
    CollectElements(entities, positions, *candidates);
    // The sort is stable, so candidates with equal shares keep the order in which CollectElements
    // gave them.
    std::ranges::stable_sort(*candidates, std::ranges::greater{}, &Element::expect);
    const ScratchList<std::uint32_t> uniqueIDs;
    const ScratchList<std::int32_t> expects;
    for (const Element& candidate : *candidates)
    {
        if (remaining < 1)
            break;
        if (candidate.expect > Allowance(remaining))
            continue;
        uniqueIDs->push_back(candidate.uniqueID);
        expects->push_back(candidate.expect);
        remaining -= candidate.expect;
    }
    // The two lists match index for index; nothing is sent when no candidate fitted.
    if (!uniqueIDs->empty())
        SendExpectHit(*uniqueIDs, *expects);
}

void ExpectCollisionAssistor::SetExtra(const ExtraParameter& parameter)
{
    m_Expect = {
        .expect = parameter.expect, .minProb = parameter.minProb, .probability = parameter.probability};
}

// A share of the remainder with `minProb` as its floor, but never the floor when less than that
// remains. With `minProb` 5 and `probability` 0.5, a remainder of 20 allows 10, 8 allows 5 because
// 4 is below the floor, and 4 allows all 4.
int ExpectCollisionAssistor::CalculateExpect(int expect) const
{
    if (m_Expect.minProb >= expect)
        return expect;
    // Multiplying as double keeps large totals exact where float would round them, and the result
    // is saturated to the int range.
    return std::max(m_Expect.minProb, Saturate<int>(static_cast<double>(m_Expect.probability) * expect));
}

} // namespace Orvane
