/*
 * Connects the item manager to the frame and serves flicker requests. One system ticks the manager
 * and appends single-item requests to mailbox buffers; the other matches the queued flicker ids to
 * entities, then drains them and enables the flicker tag by command.
 */
#include "game/field/ItemSystems.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/field/ItemManager.h"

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
    // Only the id is filled in; the entity stays null, so the item is looked up when the request
    // is served.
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
    // The manager's state is static and would outlive this system, so its queued creations, count
    // and clock are reset here.
    ItemManager::Exit();
}

void ItemManageSystem::OnUpdate()
{
    ItemManager::Tick();
}

void ItemFlickerSystem::OnUpdate()
{
    // The first item of an id in query order keeps it.
    const std::vector<Entity> mailboxes = m_FlickerQuery.ToEntities();
    // The lookup covers just the ids now queued, so it has to be filled before the loop below
    // drains the mailboxes.
    m_Items.Fill<ItemFlickerBufElement>(
        Entities(), mailboxes, m_ItemQuery,
        [](const ItemFlickerBufElement& request) { return request.uniqueID; });

    const CommandBuffer commands = EndOfSimulationCommands();
    for (const Entity mailbox : mailboxes)
    {
        Drain<ItemFlickerBufElement>(Entities(), mailbox, "item flicker",
                                     [&](const ItemFlickerBufElement& request) {
                                         const Entity item = m_Items[request.uniqueID];
                                         // An item made without the flicker reaction has nothing to switch.
                                         if (item && Entities().Has<FlickerHitTag>(item))
                                             commands.SetEnabled<FlickerHitTag>(item, true);
                                     });
    }
}

} // namespace Orvane
