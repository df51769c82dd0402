#pragma once

#include "engine/ecs/System.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Makes the world's singleton entities when it is created: the static entity, which carries the
/// world-global components and most mailbox buffers, unless it exists, the effect and bullet mailbox
/// entities with it, and the send mailbox entity unless one survived a scene clear.
class StaticManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// The static entity, made with all its components zero and its buffers empty.
    static Engine::Entity CreateStaticEntity(Engine::EntityManager& entities);

    /// The effect and bullet mailbox entities, in that order.
    static std::pair<Engine::Entity, Engine::Entity> CreateMailboxEntities(Engine::EntityManager& entities);

    /// The send mailbox entity, which a scene clear leaves alone; null when one exists already.
    static Engine::Entity CreateSendEntity(Engine::EntityManager& entities);

private:
    void OnCreate() override;

    Engine::Query<StaticParamComponent> m_Query{*this, Engine::Required};
};

/// Refreshes the world parameters of each frame once the world is initialised, and reads and adjusts them
/// for its callers, which reach it through `EntityWorldManager::TryGetSystem`.
class StaticParamSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// A copy of the parameters; false, with `param` untouched, when there are none.
    bool TryGetParam(StaticParamComponent& param) const;
    bool TryGetIgnoreLayer(bool& ignoreLayer) const;

    /// `XZ` when there are no parameters.
    bool TryGetAxis(AxisPair& axis) const;

    void AdjustGridDirty(bool gridDirty);
    void AdjustIgnoreLayer(bool ignoreLayer);
    void AdjustPlayerSkill(bool playerSkill);
    void AdjustAxis(AxisPair axis);

    /// Keeps the last direction that is not the zero vector.
    void InformSteer(const Engine::Vector3& direction);

private:
    void OnUpdate() override;

    Engine::Query<StaticParamComponent> m_Query{*this, Engine::Required};
};

/// The operations of `StaticParamSystem` for code that holds no system. Before the world is initialised,
/// after it exits and while the parameters are missing, the reads return false with zero values (the axis
/// `XZ`) and the adjustments do nothing.
class StaticParamUtils
{
public:
    static bool TryGetParam(StaticParamComponent& param);
    static bool TryGetIgnoreLayer(bool& ignoreLayer);
    static bool TryGetAxis(AxisPair& axis);
    static void AdjustGridDirty(bool gridDirty);
    static void AdjustIgnoreLayer(bool ignoreLayer);
    static void AdjustPlayerSkill(bool playerSkill);
    static void AdjustAxis(AxisPair axis);
    static void InformSteer(Engine::Vector3 direction);
};

} // namespace Orvane
