#include "game/field/ItemSystems.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/field/ItemManager.h"

#include <boost/unordered/unordered_flat_map.hpp>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<ItemRemoveBufElement> itemRemoveMailbox{SharedEntity::Static};
const SharedEntityPart<ItemFlickerBufElement> itemFlickerMailbox{SharedEntity::Static};

} // namespace

void ItemManageSystem::RemoveItem(std::uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return;
    if (Buffer<ItemRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<ItemRemoveBufElement>())
        mailbox->push_back(ItemRemoveBufElement{uniqueID});
}

void ItemManageSystem::FlickerItem(std::uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return;
    if (Buffer<ItemFlickerBufElement>* const mailbox = m_FlickerQuery.Singleton<ItemFlickerBufElement>())
        mailbox->push_back(ItemFlickerBufElement{uniqueID});
}

void ItemManageSystem::OnDestroy()
{
    ItemManager::Exit();
}

void ItemManageSystem::OnUpdate()
{
    ItemManager::Tick();
}

void ItemFlickerSystem::OnUpdate()
{
    boost::unordered_flat_map<std::uint32_t, Entity> items;
    items.reserve(static_cast<std::size_t>(m_ItemQuery.Count()));
    // The first item of an id in query order keeps it.
    m_ItemQuery.ForEach([&](Entity entity, const UniqueIDComponent& uniqueID) {
        items.try_emplace(uniqueID.identify, entity);
    });

    const CommandBuffer commands = EndOfSimulationCommands();
    for (const Entity mailbox : m_FlickerQuery.ToEntities())
    {
        Drain<ItemFlickerBufElement>(
            Entities(), mailbox, "item flicker", [&](const ItemFlickerBufElement& request) {
                const auto item = items.find(request.uniqueID);
                // An item made without the flicker reaction has nothing to switch.
                if (item != items.end() && Entities().Has<FlickerHitTag>(item->second))
                    commands.SetEnabled<FlickerHitTag>(item->second, true);
            });
    }
}

} // namespace Orvane
