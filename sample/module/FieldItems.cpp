#include "sample/module/FieldItems.h"

#include "engine/ecs/Query.h"
#include "game/field/ItemManager.h"
#include "game/field/ItemTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldKnapsack.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

using namespace Engine;

void FieldItems::Replace(const msg::CreateItems_S2C& batch)
{
    Clear();
    FieldKnapsack::Offer(batch);
    ItemManager::AddItems(&batch);
}

void FieldItems::Clear()
{
    // The batch before also holds the items that still wait to be made.
    std::vector<std::uint32_t> before = ItemManager::Waiting();
    if (EntityWorldManager::Initialized())
    {
        // Items already on their way off (picked up) were counted off when they were taken.
        Query<const UniqueIDComponent, const ItemTag, Without<RemoveTag>>(
            EntityWorldManager::GetEntityManager())
            .ForEach([&](const UniqueIDComponent& identity) { before.push_back(identity.identify); });
    }
    for (const std::uint32_t uniqueID : before)
        ItemManager::RemoveItem(uniqueID);
}

} // namespace Orvane
