#pragma once

#include "engine/ecs/System.h"
#include "game/core/identity/UniqueIDLookup.h"
#include "game/field/ItemComponents.h"
#include "game/field/ItemTag.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/FlickerComponents.h"

namespace Orvane
{

/// Gives the item manager its frame tick, and carries its removal and flicker requests to the mailboxes.
class ItemManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Queued at once; id 0, or a world without the mailbox, does nothing.
    void RemoveItem(std::uint32_t uniqueID) const;
    void FlickerItem(std::uint32_t uniqueID) const;

private:
    void OnDestroy() override;
    void OnUpdate() override;

    Engine::Query<ItemRemoveBufElement> m_RemoveQuery{*this};
    Engine::Query<ItemFlickerBufElement> m_FlickerQuery{*this};
};

/// Starts the flicker of each item whose unique id is queued; ids of no live flickering item are dropped.
/// While no item exists the requests wait.
class ItemFlickerSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const ItemTag, const UniqueIDComponent, InPlay> m_ItemQuery{*this, Engine::Required};
    Engine::Query<ItemFlickerBufElement> m_FlickerQuery{*this, Engine::Required};
    /// The items of the frame's requests.
    UniqueIDLookup m_Items;
};

} // namespace Orvane
