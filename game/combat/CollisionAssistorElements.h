#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/combat/CollisionAssistors.h"

#include <map>
#include <vector>

namespace Orvane
{

/// Where assistors register with the owner whose attacks they are.
class ICollisionAssistorElement
{
public:
    virtual ~ICollisionAssistorElement() = default;

    /// A null assistor is ignored.
    virtual void RegisterAssistor(Engine::Ref<ICollisionAssistor> assistor) = 0;
    virtual void UnregisterAssistor(Engine::Ref<ICollisionAssistor> assistor) = 0;
};

/// What the elements share: the ray speed that they hand to their assistors. The element holds its
/// assistors by handle and neither makes nor destroys them; one destroyed meanwhile is passed over.
class CollisionAssistorElementCore : public Engine::Component, public ICollisionAssistorElement
{
public:
    struct RayParameter
    {
        /// 0 or less: no ray speed to hand out.
        float velocity = 0.0f;
        float advance = 0.0f;
    };

protected:
    using HitParameter = ICollisionAssistor::HitParameter;
    using CollisionParameter = ICollisionAssistor::CollisionParameter;
    using ImpactParameter = ICollisionAssistor::ImpactParameter;
    using ExtraParameter = ICollisionAssistor::ExtraParameter;
    using SingleHitCallback = ICollisionAssistor::SingleHitCallback;
    using MultiHitCallback = ICollisionAssistor::MultiHitCallback;

    virtual RayParameter GetRayParameter() const { return {}; }

    /// Hands the ray speed over, when there is one.
    void RefreshRay(ICollisionAssistor& assistor) const;

    ORVANE_TYPE(CollisionAssistorElementCore, Component)
};

/// The fan-out operations over the assistors that `Holder` keeps, in its order. Commands walk a copy of the
/// holder: an assistor's hits are delivered before its `Begin` returns, and a subscriber may change the
/// registrations meanwhile.
template <class Holder>
class CollisionAssistorFanOut : public CollisionAssistorElementCore
{
protected:
    void AddSingleCallback(const SingleHitCallback& callback)
    {
        if (callback)
            Each([&](ICollisionAssistor& assistor) { assistor.AddSingleCallback(callback); });
    }
    void AddMultiCallback(const MultiHitCallback& callback)
    {
        if (callback)
            Each([&](ICollisionAssistor& assistor) { assistor.AddMultiCallback(callback); });
    }
    void RemoveSingleCallback(const SingleHitCallback& callback)
    {
        if (callback)
            Each([&](ICollisionAssistor& assistor) { assistor.RemoveSingleCallback(callback); });
    }
    void RemoveMultiCallback(const MultiHitCallback& callback)
    {
        if (callback)
            Each([&](ICollisionAssistor& assistor) { assistor.RemoveMultiCallback(callback); });
    }
    void ChangeAssistorsSendDesc(const Engine::QueryDescription* sendDesc)
    {
        if (sendDesc)
            Each([&](ICollisionAssistor& assistor) { assistor.SetSendDesc(sendDesc); });
    }
    void ChangeAssistorsQueryDesc(const Engine::QueryDescription* queryDesc)
    {
        if (queryDesc)
            Each([&](ICollisionAssistor& assistor) { assistor.SetQueryDesc(queryDesc); });
    }
    void ChangeAssistorsQueryParameter(const CollisionParameter& parameter)
    {
        Each([&](ICollisionAssistor& assistor) { assistor.SetQueryParameter(parameter); });
    }
    void ChangeAssistorsImpactParameter(const ImpactParameter& parameter)
    {
        Each([&](ICollisionAssistor& assistor) { assistor.SetImpactParameter(parameter); });
    }
    void ChangeAssistorsExtraParameter(const ExtraParameter& parameter)
    {
        Each([&](ICollisionAssistor& assistor) { assistor.SetExtra(parameter); });
    }
    void ChangeAssistorsRayParameter()
    {
        const RayParameter ray = GetRayParameter();
        if (ray.velocity > 0.0f)
            Each([&](ICollisionAssistor& assistor) {
                assistor.RefreshRayParameter(ray.velocity, ray.advance);
            });
    }
    void PriorityAssistors(const HitParameter& priority)
    {
        Each([&](ICollisionAssistor& assistor) { assistor.SetPriorityHit(priority); });
    }
    /// All zero when there is no first assistor.
    CollisionParameter FirstAssistorQueryParameter() const
    {
        const Engine::Ref<ICollisionAssistor> first = static_cast<const Holder&>(*this).First();
        if (!first)
            return {.rayVelocity = 0.0f,
                    .rayAdvance = 0.0f,
                    .sphereRadius = 0.0f,
                    .cubeSize = Engine::Vector3(0.0f)};
        return first->GetQueryParameter();
    }

    template <class Call>
    void Each(const Call& call)
    {
        for (const Engine::Ref<ICollisionAssistor>& assistor : static_cast<Holder&>(*this).Snapshot())
        {
            if (assistor)
                call(*assistor);
        }
    }
};

/// Holds its assistors in a list, in the order they registered; one registered twice hears each command
/// twice.
class CollisionAssistorElementBase : public CollisionAssistorFanOut<CollisionAssistorElementBase>
{
public:
    void RegisterAssistor(Engine::Ref<ICollisionAssistor> assistor) final;
    /// Every entry of that assistor.
    void UnregisterAssistor(Engine::Ref<ICollisionAssistor> assistor) final;

    std::size_t Count() const { return m_Assistors.size(); }

protected:
    void OnDestroy() override { m_Assistors.clear(); }

    void BeginAssistors()
    {
        Each([](ICollisionAssistor& assistor) { assistor.Begin(); });
    }
    void EndAssistors()
    {
        Each([](ICollisionAssistor& assistor) { assistor.End(); });
    }

    std::vector<Engine::Ref<ICollisionAssistor>> m_Assistors;

private:
    friend class CollisionAssistorFanOut<CollisionAssistorElementBase>;
    std::vector<Engine::Ref<ICollisionAssistor>> Snapshot() const { return m_Assistors; }
    Engine::Ref<ICollisionAssistor> First() const
    {
        return m_Assistors.empty() ? Engine::Ref<ICollisionAssistor>{} : m_Assistors.front();
    }

    ORVANE_TYPE(CollisionAssistorElementBase, CollisionAssistorElementCore)
};

/// Holds its assistors by their ids, so that each can be started and ended alone; a second assistor with an
/// id already held is refused.
class CollisionAssistorIndexElementBase : public CollisionAssistorFanOut<CollisionAssistorIndexElementBase>
{
public:
    void RegisterAssistor(Engine::Ref<ICollisionAssistor> assistor) final;
    /// The entry under the assistor's id, whichever assistor it holds.
    void UnregisterAssistor(Engine::Ref<ICollisionAssistor> assistor) final;

    std::size_t Count() const { return m_Assistors.size(); }

protected:
    void OnDestroy() override { m_Assistors.clear(); }

    void BeginAssistors(int assistorID);
    void EndAssistors(int assistorID);

    std::map<int, Engine::Ref<ICollisionAssistor>> m_Assistors;

private:
    friend class CollisionAssistorFanOut<CollisionAssistorIndexElementBase>;
    std::vector<Engine::Ref<ICollisionAssistor>> Snapshot() const;
    Engine::Ref<ICollisionAssistor> First() const
    {
        return m_Assistors.empty() ? Engine::Ref<ICollisionAssistor>{} : m_Assistors.begin()->second;
    }

    ORVANE_TYPE(CollisionAssistorIndexElementBase, CollisionAssistorElementCore)
};

/// Holds one assistor; registering another replaces it.
class CollisionAssistorTinyElementBase : public CollisionAssistorFanOut<CollisionAssistorTinyElementBase>
{
public:
    void RegisterAssistor(Engine::Ref<ICollisionAssistor> assistor) final;
    /// Only when it is the one held.
    void UnregisterAssistor(Engine::Ref<ICollisionAssistor> assistor) final;

    Engine::Ref<ICollisionAssistor> Held() const { return m_Assistor; }

protected:
    void OnDestroy() override { m_Assistor = {}; }

    void BeginAssistors()
    {
        Each([](ICollisionAssistor& assistor) { assistor.Begin(); });
    }
    void EndAssistors()
    {
        Each([](ICollisionAssistor& assistor) { assistor.End(); });
    }

    Engine::Ref<ICollisionAssistor> m_Assistor;

private:
    friend class CollisionAssistorFanOut<CollisionAssistorTinyElementBase>;
    std::vector<Engine::Ref<ICollisionAssistor>> Snapshot() const
    {
        return m_Assistor ? std::vector<Engine::Ref<ICollisionAssistor>>{m_Assistor}
                          : std::vector<Engine::Ref<ICollisionAssistor>>{};
    }
    Engine::Ref<ICollisionAssistor> First() const { return m_Assistor; }

    ORVANE_TYPE(CollisionAssistorTinyElementBase, CollisionAssistorElementCore)
};

} // namespace Orvane
