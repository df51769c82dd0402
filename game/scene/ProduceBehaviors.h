#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "game/data/MapObjectTables.h"
#include "game/ground/SystemGroups.h"
#include "game/scene/ProduceBehaviorBufElement.h"
#include "kernel/events/behaviors/OnceBehavior.h"

namespace Orvane
{

/// What a produced item does to its target; the concrete behaviours register under their kind.
class ProduceBehaviorBase : public OnceBehavior<ProduceItemBehavior, ProduceItemSOData, Engine::Entity>
{
public:
    using OnceBehavior::OnceBehavior;

    void Behavior(ProduceItemSOData itemData, Engine::Entity targetEntity) override;
    void Trigger(ProduceItemSOData itemData, Engine::Entity targetEntity) override;
};

using ProduceBehaviorFactory =
    OnceBehaviorFactory<ProduceItemBehavior,
                        OnceBehavior<ProduceItemBehavior, ProduceItemSOData, Engine::Entity>>;

/// Runs the behaviour of an item's row on a target. Main thread only.
class ProduceBehaviorManager
{
public:
    ProduceBehaviorManager() = delete;

    static void Behavior(std::int32_t itemID, Engine::Entity targetEntity);
};

/// Carries out the produced items queued in the step before, in request order.
class ProduceBehaviorSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Queues a request at once; nothing for an id of 0 or less, or without the mailbox.
    void AddBehavior(std::int32_t itemID, Engine::Entity entity);

private:
    void OnUpdate() override;

    Engine::Query<ProduceBehaviorBufElement> m_Query{*this, Engine::Required};
};

/// Declared for the production of buildings; it does nothing.
class ProduceSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;
};

/// Where the game-logic module asks for produced items to take effect. Main thread only.
class ProduceManager
{
public:
    ProduceManager() = delete;

    static void Initialize() {}
    static void Exit() {}
    static void Perch();

    /// Dropped for an id of 0 or less, and while the world has no `ProduceBehaviorSystem`.
    static void Behavior(std::int32_t itemID, Engine::Entity entity);
};

} // namespace Orvane
