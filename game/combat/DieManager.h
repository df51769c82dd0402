#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/EntityWriter.h"
#include "game/combat/DieComponents.h"
#include "game/core/identity/IdentifyManager.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Orvane
{

/// Prepares entities for the death systems and revives them.
class DieManager final
{
public:
    struct Parameter
    {
        std::int32_t dieEffectID = 0;
        std::uint8_t deathAnimID = 0;
        std::uint8_t reviveAnimID = 0;
        float removeTime = 0.0f;
    };

    /// Both death tags switched off and the death settings; the effect tag when an effect is wanted, and the
    /// inform record when the entity has a revival animation. The entity needs animation requests too.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Switches both death tags off at the facade's next playback.
    static void Reset(Engine::Entity entity);
};

/// Asks for deaths, and tells the code that asked when the countdown of an entity that can revive is over.
/// Main thread only.
class EntityDieManager final
{
public:
    using DeadFunc = Engine::Action<IdentifyManager::Identify>;

    /// A death request, with the callback to run when it is over.
    class DeadElement
    {
    public:
        explicit DeadElement(const IdentifyManager::Identify& identify, DeadFunc deadFunc = {})
            : m_Identify(identify), m_DeadFunc(std::move(deadFunc))
        {
        }

        std::uint32_t ID() const { return m_Identify.uniqueID; }
        std::int32_t Classify() const { return m_Identify.classifyID; }
        Engine::Entity GetEntity() const { return m_Identify.entity; }
        bool IsValid() const { return m_Identify.IsValid(); }
        bool NeedRegister() const { return static_cast<bool>(m_DeadFunc); }
        void DoFunction() const
        {
            if (m_DeadFunc)
                m_DeadFunc(m_Identify);
        }

    private:
        IdentifyManager::Identify m_Identify;
        DeadFunc m_DeadFunc;
    };

    static void Initialize() {}
    static void Exit();

    /// Replaces an earlier registration of the same unique id.
    static void RegisterDead(const std::shared_ptr<DeadElement>& element);

    /// Runs and drops the registration of the id; the entry is taken out first, so that the callback may
    /// register again.
    static void InformDead(std::uint32_t uniqueID);

    static void Die(Engine::Entity entity);
    static void Die(Engine::Entity entity, const DieEventExtraArg& arg);
    static void Die(const std::vector<Engine::Entity>* entities);
    static void Die(const std::vector<Engine::Entity>* entities, const DieEventExtraArg& arg);
    /// Through the element registered under the id, which must be an entity or a link.
    static void Die(std::uint32_t uniqueID);
    static void Die(std::uint32_t uniqueID, const DieEventExtraArg& arg);
    static void Die(const std::vector<std::uint32_t>* uniqueIDs);
    static void Die(const std::vector<std::uint32_t>* uniqueIDs, const DieEventExtraArg& arg);
    /// Registers its callback, if it has one, and then asks for the death of its entity.
    static void Die(const std::shared_ptr<DeadElement>& element);

private:
    static void DieImpl(Engine::Entity entity);
    static void DieImpl(Engine::Entity entity, const DieEventExtraArg& arg);
    static Engine::Entity ElementEntity(std::uint32_t uniqueID);

    static std::unordered_map<std::uint32_t, std::shared_ptr<DeadElement>>& Elements();
};

} // namespace Orvane
