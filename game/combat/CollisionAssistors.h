#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/combat/CollisionStorers.h"
#include "kernel/core/time/TimeGates.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orvane
{

/// What an assistor element fans out to the assistors that it holds.
class ICollisionAssistor
{
public:
    using HitParameter = ICollisionStorer::HitParameter;
    using CollisionParameter = ICollisionStorer::CollisionParameter;
    using ImpactParameter = ICollisionStorer::ImpactParameter;
    using ExtraParameter = ICollisionStorer::ExtraParameter;
    using SingleHitCallback = ICollisionStorer::SingleHitCallback;
    using MultiHitCallback = ICollisionStorer::MultiHitCallback;

    virtual ~ICollisionAssistor() = default;

    virtual int AssistorID() const = 0;
    virtual void AddSingleCallback(const SingleHitCallback& callback) = 0;
    virtual void AddMultiCallback(const MultiHitCallback& callback) = 0;
    virtual void RemoveSingleCallback(const SingleHitCallback& callback) = 0;
    virtual void RemoveMultiCallback(const MultiHitCallback& callback) = 0;
    virtual void ResetPriorityHit() = 0;
    virtual void SetPriorityHit(const HitParameter& priority) = 0;
    virtual bool IsRayQueryMode() const = 0;
    virtual void RefreshRayParameter(float velocity, float advance) = 0;
    virtual void RefreshQueryLimit() = 0;
    virtual void SetQueryLimit(int limit) = 0;
    virtual void SetQueryParameter(const CollisionParameter& parameter) = 0;
    virtual void SetQueryDesc(const Engine::QueryDescription* queryDesc) = 0;
    virtual void SetSendDesc(const Engine::QueryDescription* sendDesc) = 0;
    virtual void SetImpactParameter(const ImpactParameter& parameter) = 0;
    virtual void SetExtra(const ExtraParameter& parameter) = 0;
    virtual CollisionParameter GetQueryParameter() const = 0;
    virtual void HittingEntity(Engine::Entity entity) = 0;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

/// Decides when the storer on its scene object looks for hits and what the hits do: it plays the impact and
/// hit effects, lets each hit entity be handled here, and, when it reports, filters the hits, limits them by
/// its count and hands them to the report hooks. The concrete assistors complete it. Main thread only.
class CollisionAssistorBase : public Engine::Component, public ICollisionAssistor
{
public:
    int AssistorID() const final { return m_AssistorID; }
    void AddSingleCallback(const SingleHitCallback& callback) final;
    void AddMultiCallback(const MultiHitCallback& callback) final;
    void RemoveSingleCallback(const SingleHitCallback& callback) final;
    void RemoveMultiCallback(const MultiHitCallback& callback) final;
    void ResetPriorityHit() final;
    void SetPriorityHit(const HitParameter& priority) final;
    bool IsRayQueryMode() const final;
    /// Only when both are above 0.
    void RefreshRayParameter(float velocity, float advance) final;
    void RefreshQueryLimit() override {}
    /// At least one hit: below 2 the storer is in the single mode.
    void SetQueryLimit(int limit) final;
    void SetQueryParameter(const CollisionParameter& parameter) final;
    void SetQueryDesc(const Engine::QueryDescription* queryDesc) final;
    void SetSendDesc(const Engine::QueryDescription* sendDesc) final;
    void SetImpactParameter(const ImpactParameter&) override {}
    void SetExtra(const ExtraParameter&) override {}
    /// All zero without a storer.
    CollisionParameter GetQueryParameter() const final;
    /// A hit on the entity where it stands, without a query.
    void HittingEntity(Engine::Entity entity) final;
    /// One impact.
    void Begin() override;
    void End() override {}

    /// Heard when the effect pool lends the scene object out, and before it takes it back.
    virtual void OnBorrow() {}
    virtual void OnRevert() { End(); }

    Engine::Ref<CollisionStorerBase> Storer() const { return m_Collision; }

protected:
    CollisionAssistorBase() = default;

    void OnCreate() override;
    void OnDestroy() override;

    virtual void HandleHitEffect(Engine::Entity entity, const Engine::Vector3& position);
    virtual void HandleHitEffect(const std::vector<Engine::Entity>& entities,
                                 const std::vector<Engine::Vector3>& positions);
    virtual void HandleHitEntity(Engine::Entity /*entity*/) {}
    virtual void HandleHitEntity(const std::vector<Engine::Entity>& /*entities*/) {}
    virtual void HandleTriggerUIHit(Engine::Entity /*entity*/, const Engine::Vector3& /*position*/) {}
    virtual void HandleTriggerUIHit(const std::vector<Engine::Entity>& /*entities*/,
                                    const std::vector<Engine::Vector3>& /*positions*/)
    {
    }
    virtual void Hitted() {}
    virtual bool NeedSend() const { return false; }
    virtual bool IsAudioMute() const { return true; }
    virtual bool IsValidImpactCount() const { return false; }
    virtual int ResidualImpactCount() const { return 1; }
    virtual void CostImpactCount(int /*count*/) {}
    virtual void ResetImpactCount() {}

    /// Bind to and leave the owner, first at creation and at destruction.
    virtual void AttachOwner() = 0;
    virtual void DetachOwner() = 0;
    virtual void InitStorer(CollisionStorerBase& storer) = 0;
    virtual void SendSingleHit(Engine::Entity entity, const Engine::Vector3& position) = 0;
    virtual void SendMultiHit(const std::vector<Engine::Entity>& entities,
                              const std::vector<Engine::Vector3>& positions) = 0;

    bool ExistCollisionStorer() const { return static_cast<bool>(m_Collision); }
    void ImpactImpl();
    void ImpactEffect(const Engine::Vector3& position);

    int m_AssistorID = 0;
    Engine::Ref<CollisionStorerBase> m_Collision;
    std::string m_ImpactEffect;
    std::string m_HitEffect;
    Engine::QueryDescription m_SendDesc;

private:
    void OnSingleHit(const HitParameter& hit);
    void OnMultiHit(const std::vector<HitParameter>& hits);

    ORVANE_TYPE(CollisionAssistorBase, Component, m_AssistorID, m_Collision, m_ImpactEffect, m_HitEffect)
    ORVANE_METHODS(OnBorrow, OnRevert)
};

/// Counted reports; one impact, or `impactCount` − 1 impacts every `impactInterval` ms, per attack.
class CommonCollisionAssistor : public CollisionAssistorBase
{
public:
    void SetImpactParameter(const ImpactParameter& parameter) override;
    void Begin() override;
    void End() override;

    int CurrentCount() const { return m_CurrentCount; }

protected:
    void OnDestroy() override;

    bool IsValidImpactCount() const override { return m_CurrentCount < m_Parameter.maxValid; }
    int ResidualImpactCount() const override;
    void CostImpactCount(int count) override { m_CurrentCount += count * m_Parameter.onceValid; }
    void ResetImpactCount() override { m_CurrentCount = 0; }

    int m_CurrentCount = 0;
    ImpactParameter m_Parameter;

private:
    /// Every timer that an attack started, so that its end stops them all.
    std::vector<std::uint32_t> m_TimerIDs;

    ORVANE_TYPE(CommonCollisionAssistor, CollisionAssistorBase)
};

/// Kills what its storer hits, at once on this device, and reports nothing.
class LocalCollisionAssistor : public CollisionAssistorBase
{
public:
    struct ImpactParameter
    {
        std::int32_t validLimit = 1;
        std::int32_t impactCount = 1;
        std::int32_t impactInterval = 0;

        ORVANE_TYPE(ImpactParameter, void, validLimit, impactCount, impactInterval)
    };

    void RefreshQueryLimit() override { SetQueryLimit(m_Parameter.validLimit); }
    void SetImpactParameter(const ICollisionStorer::ImpactParameter& parameter) override;
    void Begin() override;
    void End() override;

protected:
    void OnDestroy() override;

    void HandleHitEntity(Engine::Entity entity) override;
    void HandleHitEntity(const std::vector<Engine::Entity>& entities) override;
    bool IsValidImpactCount() const override { return true; }
    void SendSingleHit(Engine::Entity, const Engine::Vector3&) override {}
    void SendMultiHit(const std::vector<Engine::Entity>&, const std::vector<Engine::Vector3>&) override {}

    ImpactParameter m_Parameter;

private:
    std::vector<std::uint32_t> m_TimerIDs;

    ORVANE_TYPE(LocalCollisionAssistor, CollisionAssistorBase, m_Parameter)
};

/// Counted reports, with impacts at a fixed real-time period while it is enabled.
class TinyCollisionAssistor : public CollisionAssistorBase
{
public:
    struct ImpactParameter
    {
        std::int32_t maxValid = 1;
        std::int32_t validLimit = 1;
        std::int32_t hitLimit = 1;
    };

    void SetImpactParameter(const ICollisionStorer::ImpactParameter& parameter) override;
    void Begin() override { m_Enable = true; }
    void End() override;

    bool m_Enable = false;
    /// Seconds, read once at creation.
    float m_Period = 0.5f;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void InitStorer(CollisionStorerBase& storer) override;
    bool IsValidImpactCount() const override { return m_CurrentCount < m_Parameter.maxValid; }
    int ResidualImpactCount() const override;
    void CostImpactCount(int count) override { m_CurrentCount += count; }
    void ResetImpactCount() override { m_CurrentCount = 0; }

    int m_CurrentCount = 0;
    std::unique_ptr<TimeRegulator> m_Regulator;
    ImpactParameter m_Parameter;

    ORVANE_TYPE(TinyCollisionAssistor, CollisionAssistorBase, m_Enable, m_Period)
};

/// Gathers the unique ids of what it hits in one attack and reports them in one batch.
class CacheCollisionAssistor : public CollisionAssistorBase
{
public:
    void SetImpactParameter(const ImpactParameter& parameter) override;
    void Begin() override;
    void End() override;
    void OnBorrow() override { ResetCache(); }

    const std::vector<std::uint32_t>& Caches() const { return m_Caches; }
    bool Sended() const { return m_Sended; }

protected:
    void OnDestroy() override;

    void SendSingleHit(Engine::Entity entity, const Engine::Vector3& position) override;
    void SendMultiHit(const std::vector<Engine::Entity>& entities,
                      const std::vector<Engine::Vector3>& positions) override;
    bool IsValidImpactCount() const override { return !m_Sended; }
    int ResidualImpactCount() const override { return m_Parameter.validLimit; }
    void ResetImpactCount() override { m_CurrentCount = 0; }

    virtual void AddCacheHit(std::uint32_t /*uniqueID*/) {}
    /// The batch: the distinct ids, and the ids as they are to be counted.
    virtual void SendCacheHit(const std::vector<std::uint32_t>& caches,
                              const std::vector<std::uint32_t>& uniqueIDs) = 0;

    bool m_Sended = false;
    int m_CurrentCount = 0;
    ImpactParameter m_Parameter;
    /// In the order they were hit.
    std::vector<std::uint32_t> m_Caches;

private:
    /// True once the count has reached `maxValid`.
    bool AddCache(std::uint32_t uniqueID);
    void SendCache();
    void ResetCache();

    ORVANE_TYPE(CacheCollisionAssistor, CollisionAssistorBase)
};

/// One candidate target of a report chosen against an expected total: its unique id and its share.
struct ExpectElement
{
    std::uint32_t uniqueID = 0;
    std::int32_t expect = 0;
};

/// Reports multi hits chosen against an expected total; `CollectElements` names the candidates.
class ExpectAssistorBase : public CollisionAssistorBase
{
public:
    using Element = ExpectElement;

    void SetImpactParameter(const ImpactParameter& parameter) override;
    void Begin() override;
    void End() override;

protected:
    bool IsValidImpactCount() const override { return true; }
    int ResidualImpactCount() const override { return m_Parameter.maxValid; }
    void SendSingleHit(Engine::Entity, const Engine::Vector3&) override {}
    void SendMultiHit(const std::vector<Engine::Entity>& entities,
                      const std::vector<Engine::Vector3>& positions) override;

    /// The candidates of the hit entities; none here.
    virtual void CollectElements(const std::vector<Engine::Entity>& /*entities*/,
                                 const std::vector<Engine::Vector3>& /*positions*/,
                                 std::vector<Element>& /*elements*/)
    {
    }
    virtual void SendExpectHit(const std::vector<std::uint32_t>& uniqueIDs,
                               const std::vector<std::int32_t>& expects) = 0;

    /// The expected total of one attack.
    virtual int ExpectTotal() const = 0;
    /// What the next candidate may take while `expect` remains.
    virtual int Allowance(int expect) const = 0;

    ImpactParameter m_Parameter;

    ORVANE_TYPE(ExpectAssistorBase, CollisionAssistorBase)
};

/// Takes candidates while they fit the remaining total.
class AssignCollisionAssistor : public ExpectAssistorBase
{
public:
    struct AssignParameter
    {
        std::int32_t expect = 10;
    };

    void SetExtra(const ExtraParameter& parameter) override { m_Assign.expect = parameter.expect; }

protected:
    int ExpectTotal() const override { return m_Assign.expect; }
    int Allowance(int expect) const override { return expect; }

    AssignParameter m_Assign;

    ORVANE_TYPE(AssignCollisionAssistor, ExpectAssistorBase)
};

/// Takes candidates while they fit a share of the remaining total, never less than `minProb`.
class ExpectCollisionAssistor : public ExpectAssistorBase
{
public:
    struct ExpectParameter
    {
        std::int32_t expect = 10;
        std::int32_t minProb = 5;
        float probability = 1.0f;
    };

    void SetExtra(const ExtraParameter& parameter) override;

    int CalculateExpect(int expect) const;

protected:
    int ExpectTotal() const override { return m_Expect.expect; }
    int Allowance(int expect) const override { return CalculateExpect(expect); }

    ExpectParameter m_Expect;

    ORVANE_TYPE(ExpectCollisionAssistor, ExpectAssistorBase)
};

} // namespace Orvane
