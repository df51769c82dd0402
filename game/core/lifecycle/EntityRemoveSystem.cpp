/*
 * Serves removals in two stages: a request switches RemoveTag on, and a later pass turns that tag
 * into ReleaseTag for the entity and what is below it. Requests by entity are recorded in a static
 * command buffer, which EntityRemoveSystem plays back before it looks for tags. Requests by unique
 * id are queued on a mailbox entity, which EntityUniqueIDRemoveSystem matches against the entities
 * in play. The buffer, the set of asked entities and the mailbox handle are static and unlocked.
 * OnCreate sets up the mailbox and the manager pointer, and OnDestroy takes them down.
 */
#include "game/core/lifecycle/EntityRemoveSystem.h"

#include "engine/ecs/ParallelContainers.h"
#include "engine/ecs/World.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/ground/SystemGroups.h"
#include "kernel/assets/AddressEntityManager.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <boost/unordered/unordered_flat_set.hpp>
#include <unordered_map>
#include <vector>

namespace Orvane
{

using namespace Engine;

std::optional<CommandBuffer> EntityRemoveSystem::ms_CmdBuffer;
std::unordered_set<Entity> EntityRemoveSystem::ms_Asked;
EntityManager* EntityRemoveSystem::ms_EntityMgr = nullptr;
Entity EntityRemoveManager::ms_Entity;

EntityRemoveSystem::EntityRemoveSystem()
{
    UpdateLast();
}

CommandBuffer EntityRemoveSystem::CmdBuffer()
{
    if (!ms_CmdBuffer || !ms_CmdBuffer->IsCreated())
        ms_CmdBuffer.emplace();
    // Callers record through this copy while the static one is played back, so copies of a buffer
    // must share what is recorded.
    return *ms_CmdBuffer;
}

void EntityRemoveSystem::PlaybackCmdBuffer(EntityManager& entities)
{
    if (!ms_CmdBuffer)
        return;
    if (!ms_CmdBuffer->IsEmpty())
        ms_CmdBuffer->Playback(entities);
    ms_CmdBuffer->Release();
    ms_CmdBuffer.reset();
    // The set mirrors the buffer just played back; left filled, it would make StandingUnder pass
    // over entities whose removal no longer waits.
    ms_Asked.clear();
}

void EntityRemoveSystem::RemoveEntity(Entity entity)
{
    if (EntityWorldManager::Initialized() && entity)
    {
        CmdBuffer().SetEnabled<RemoveTag>(entity, true);
        ms_Asked.insert(entity);
    }
}

void EntityRemoveSystem::RemoveEntities(std::span<const Entity> entities)
{
    if (!EntityWorldManager::Initialized() || entities.empty())
        return;
    const CommandBuffer commands = CmdBuffer();
    for (const Entity entity : entities)
    {
        if (entity)
        {
            commands.SetEnabled<RemoveTag>(entity, true);
            ms_Asked.insert(entity);
        }
    }
}

bool EntityRemoveSystem::RemovalAsked(Entity entity)
{
    return ms_Asked.contains(entity);
}

void EntityRemoveSystem::DestroyEntities(const QueryDescription& description)
{
    if (!EntityWorldManager::Initialized() || !ms_EntityMgr)
        return;
    const EntityQuery query(*ms_EntityMgr, description);
    if (query.IsEmpty())
        return;
    const CommandBuffer commands;
    commands.Destroy(query);
    commands.Playback(*ms_EntityMgr);
}

// Recurses through Child, so the hierarchy must have no cycle. For A with children B and C, and D
// below B, the order recorded is D, B, C, A.
void EntityRemoveSystem::AddRelease(Entity entity, const Lookup<const Child>& children,
                                    const CommandBuffer& commands)
{
    if (const Buffer<Child>* const below = children.Find(entity))
    {
        for (const Child& child : *below)
            AddRelease(child.value, children, commands);
    }
    commands.Add<ReleaseTag>(entity);
}

void EntityRemoveSystem::HandleRemove(const CommandBuffer& commands)
{
    m_RemoveQuery.ForEach([&](Entity entity) { AddRelease(entity, m_Children, commands); });
}

void EntityRemoveSystem::OnCreate()
{
    // The playback in OnUpdate is what switches queued tags on, so the system has to run while
    // they are all still off; a requirement on enabled tags would leave those requests waiting.
    Require<RemoveTag>();
    ms_EntityMgr = &Entities();
    EntityRemoveManager::Initialize(Entities());
}

void EntityRemoveSystem::OnUpdate()
{
    // Played back first so that the query below sees the tags just switched on, and a removal
    // asked for earlier in the frame is served in this update.
    PlaybackCmdBuffer(Entities());
    // The text and address queries select only entities that this one selects.
    if (m_RemoveQuery.IsEmpty())
        return;

    const CommandBuffer commands;
    HandleRemove(commands);
    m_TextQuery.ForEach([](const UniqueIDComponent& uniqueID) { DrawUtils::RemoveText(uniqueID.identify); });
    for (const Entity entity : m_AddressQuery.ToEntities())
        AddressEntityManager::Release(entity);
    // ReleaseTag takes an entity out of the text and address queries, so it is added only after
    // both have been walked.
    commands.Playback(Entities());
}

void EntityRemoveSystem::OnDestroy()
{
    if (ms_CmdBuffer)
        ms_CmdBuffer->Release();
    ms_CmdBuffer.reset();
    ms_Asked.clear();
    EntityRemoveManager::Exit(Entities());
    // Another world's system may have put its own manager here since, and that one must stay.
    if (ms_EntityMgr == &Entities())
        ms_EntityMgr = nullptr;
}

EntityUniqueIDRemoveSystem::EntityUniqueIDRemoveSystem()
{
    UpdateBefore<EntityRemoveSystem>();
}

void EntityUniqueIDRemoveSystem::OnUpdate()
{
    const Buffer<RemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<RemoveBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    const int count = m_UniqueIDQuery.Count();
    // With no identified entity in play the mailbox is left undrained, and its requests stay for a
    // later update.
    if (count < 1)
        return;

    std::unordered_map<std::uint32_t, Entity> byUniqueID;
    byUniqueID.reserve(static_cast<std::size_t>(count));
    m_UniqueIDQuery.ForEach([&](Entity entity, const UniqueIDComponent& uniqueID) {
        // An id carried by two entities keeps the first one met, so a request for it tags that one
        // alone.
        byUniqueID.try_emplace(uniqueID.identify, entity);
    });

    // The tags go on when this buffer is played back at the end of the simulation, so
    // EntityRemoveSystem meets them in a later update.
    const CommandBuffer commands = EndOfSimulationCommands();
    for (const Entity mailbox : m_RemoveQuery.ToEntities())
    {
        Drain<RemoveBufElement>(Entities(), mailbox, "removal", [&](const RemoveBufElement& request) {
            if (const auto found = byUniqueID.find(request.uniqueID); found != byUniqueID.end())
                commands.SetEnabled<RemoveTag>(found->second, true);
        });
    }
}

void EntityRemoveManager::Initialize(EntityManager& entities)
{
    // A repeated call keeps the present mailbox and the requests queued in it.
    if (!entities.Exists(ms_Entity))
        ms_Entity = entities.Create(Buffer<RemoveBufElement>{});
}

void EntityRemoveManager::Exit(EntityManager& entities)
{
    if (entities.Exists(ms_Entity))
        entities.Destroy(ms_Entity);
    ms_Entity = {};
}

void EntityRemoveManager::Remove(Entity entity)
{
    EntityRemoveSystem::RemoveEntity(entity);
}

void EntityRemoveManager::Remove(std::span<const Entity> entities)
{
    EntityRemoveSystem::RemoveEntities(entities);
}

void EntityRemoveManager::Remove(std::uint32_t uniqueID)
{
    if (uniqueID != 0)
        Remove(std::span(&uniqueID, 1));
}

void EntityRemoveManager::Remove(std::span<const std::uint32_t> uniqueIDs)
{
    if (uniqueIDs.empty() || !EntityWorldManager::Initialized() || !HasMailbox())
        return;
    for (const std::uint32_t uniqueID : uniqueIDs)
    {
        // Zero stands for no id and is skipped, while repeats are kept: 0, 5, 5 queues two
        // requests for 5.
        if (uniqueID != 0)
            EntityCommonSystem::AddBufferElement(ms_Entity, RemoveBufElement{uniqueID});
    }
}

void EntityRemoveManager::Release(const QueryDescription& description)
{
    EntityRemoveSystem::DestroyEntities(description);
}

std::vector<EntityRemoveManager::Standing> EntityRemoveManager::StandingUnder(
    const QueryDescription& description, std::span<const std::uint32_t> uniqueIDs)
{
    std::vector<Standing> standing;
    if (uniqueIDs.empty() || !EntityWorldManager::Initialized())
        return standing;
    const boost::unordered_flat_set<std::uint32_t> wanted(uniqueIDs.begin(), uniqueIDs.end());
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    for (const Entity entity : EntityQuery(entities, description).ToEntities())
    {
        const UniqueIDComponent* const id = entities.Find<UniqueIDComponent>(entity);
        // One asked for already in this frame is no longer standing, and is not counted off twice.
        if (id != nullptr && wanted.contains(id->identify) && entities.Has<RemoveTag>(entity) &&
            !EntityRemoveSystem::RemovalAsked(entity))
            standing.push_back({id->identify, entity});
    }
    return standing;
}

bool EntityRemoveManager::HasMailbox()
{
    return ms_Entity && EntityWorldManager::GetEntityManager().Exists(ms_Entity);
}

} // namespace Orvane
