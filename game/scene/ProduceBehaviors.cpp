/*
 * Carries a request for a produced item to the behaviour that its table row names.
 * `ProduceManager` looks up the system in the world, which appends the id and target to a shared
 * mailbox; the system's update later drains that buffer through `ProduceBehaviorManager`. The row
 * is read only at that point, so a queued request holds nothing but an id and an entity.
 */
#include "game/scene/ProduceBehaviors.h"

#include "engine/ecs/EntityManager.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <vector>

namespace Orvane
{

using namespace Engine;

const SharedEntityPart<ProduceBehaviorBufElement> produceMailbox{SharedEntity::Static};

// Empty by default, so a concrete behaviour overrides only what it needs.
void ProduceBehaviorBase::Behavior(ProduceItemSOData /*itemData*/, Entity /*targetEntity*/) {}

void ProduceBehaviorBase::Trigger(ProduceItemSOData /*itemData*/, Entity /*targetEntity*/) {}

void ProduceBehaviorManager::Behavior(std::int32_t itemID, Entity targetEntity)
{
    if (itemID <= 0)
        return;
    // Id and entity are captured by value, so the callback does not depend on this call's stack.
    DataSOManager::AsyncGet<ProduceItemSOConfig>([itemID, targetEntity](const ProduceItemSOConfig& table) {
        const ProduceItemSOData* row = table.Get(itemID);
        // The row's own kind picks the behaviour; an id without a row is dropped silently.
        if (row)
            OnceBehaviorManager<ProduceItemBehavior, ProduceItemSOData, Entity>::Behavior(row->behavior, *row,
                                                                                          targetEntity);
    });
}

void ProduceBehaviorSystem::AddBehavior(std::int32_t itemID, Entity entity)
{
    if (itemID <= 0)
        return;
    Buffer<ProduceBehaviorBufElement>* const mailbox = Entities().Singleton<ProduceBehaviorBufElement>();
    if (mailbox)
        mailbox->push_back({itemID, entity});
}

void ProduceBehaviorSystem::OnUpdate()
{
    // A behaviour may queue more, which run in the next step.
    DrainQueued<ProduceBehaviorBufElement>(
        Entities(), Entities().SingletonEntity<ProduceBehaviorBufElement>(), "produce behaviour",
        [](const ProduceBehaviorBufElement& request) {
            ProduceBehaviorManager::Behavior(request.itemID, request.entity);
        });
}

void ProduceManager::Perch()
{
    DataSOManager::Perch<ProduceItemSOConfig>();
}

void ProduceManager::Behavior(std::int32_t itemID, Entity entity)
{
    if (itemID <= 0 || !EntityWorldManager::Initialized())
        return;
    // Looked up on each call, so no pointer to a system is kept between calls.
    if (ProduceBehaviorSystem* const system = EntityWorldManager::TryGetSystem<ProduceBehaviorSystem>())
        system->AddBehavior(itemID, entity);
}

} // namespace Orvane
