/*
 * Holds the non-template half of a static facade through which game code reads and changes
 * entities, plus the system that gives it life. OnCreate fills the shared statics (manager,
 * unique-id query, initialised flag, collision service) and OnDestroy clears them, so the static
 * methods work only between the two. Structural requests gather in one shared command buffer,
 * which OnUpdate plays back and drops. Look-ups by id all pass through ScanUniqueIDs, list filters
 * through IsSatisfyEntity, and walks over children through WalkAll or FirstMatch.
 */
#include "game/core/access/EntityCommonSystem.h"

#include "engine/ecs/World.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <unordered_set>

namespace Orvane
{

using namespace Engine;

void EntityCommonSystem::OnCreate()
{
    // The manager must be set before the flag, because ExistEntity dereferences it as soon as
    // ms_Initialized is true. The collision service comes last, so code that runs while it is
    // being created already finds a working facade.
    ms_EntityMgr = &Entities();
    ms_UniqueIDQuery.emplace(
        Entities(), Query<UniqueIDComponent, LocalToWorld, Without<Orvane::RemoveTag>>::Description());
    ms_Initialized = true;
    InitSystem();
}

void EntityCommonSystem::OnUpdate()
{
    // No request was made since the last playback, as the buffer is created only on demand.
    if (!ms_CmdBuffer)
        return;
    // Taken first, so that a request made during the playback starts a fresh buffer.
    const CommandBuffer buffer = *ms_CmdBuffer;
    ms_CmdBuffer.reset();
    if (!buffer.IsEmpty())
        buffer.Playback(Entities());
    buffer.Release();
}

// The flag drops before the buffer, query and manager go, so that ExistEntity refuses new requests
// from then on. Requests not yet played back are discarded, not applied.
void EntityCommonSystem::OnDestroy()
{
    ms_CollisionSys = nullptr;
    ms_Initialized = false;
    DisposeCmdBuffer();
    ms_UniqueIDQuery.reset();
    ms_EntityMgr = nullptr;
}

// Call it only while no buffer is held, as CmdBuffer() does: emplace would replace a held one
// without calling Release() on it.
const CommandBuffer& EntityCommonSystem::NewCmdBuffer()
{
    return ms_CmdBuffer.emplace();
}

void EntityCommonSystem::DisposeCmdBuffer()
{
    if (ms_CmdBuffer)
        ms_CmdBuffer->Release();
    ms_CmdBuffer.reset();
}

// Visits in pre-order: with children A and B, where A has a child A1, the action gets A, A1, B.
// The caller must have tested the entity, since the manager is used here unchecked. Recursion goes
// as deep as the hierarchy.
void EntityCommonSystem::WalkAll(Entity entity, FunctionRef<void(Entity)> action)
{
    const Buffer<Child>* const children = ms_EntityMgr->Find<Child>(entity);
    if (!children)
        return;
    // A copy: the action records only, but the walk must not depend on that.
    const Buffer<Child> copy = *children;
    for (const Child& child : copy)
    {
        if (!ExistEntityImpl(*ms_EntityMgr, child.value))
            continue;
        action(child.value);
        WalkAll(child.value, action);
    }
}

// Two passes over the children: the first tests them all, the second descends into each in turn.
// This is not a full search by level: if A holds A1, which holds a matching A2, and A's sibling B
// holds a matching B1, then A2 is returned although B1 is nearer. The child buffer is read in
// place, so the predicate must not change the structure.
Entity EntityCommonSystem::FirstMatch(Entity entity, FunctionRef<bool(Entity)> matches)
{
    const Buffer<Child>* const children = ms_EntityMgr->Find<Child>(entity);
    if (!children)
        return {};
    for (const Child& child : *children)
        if (ExistEntityImpl(*ms_EntityMgr, child.value) && matches(child.value))
            return child.value;
    for (const Child& child : *children)
        if (ExistEntityImpl(*ms_EntityMgr, child.value))
            if (const Entity found = FirstMatch(child.value, matches))
                return found;
    return {};
}

// An empty list in the description sets no condition. With any = {X, Y} and none = {Z}, an entity
// with X passes, one with X and Z fails on the last test, and one with neither X nor Y fails on
// the first.
bool EntityCommonSystem::IsSatisfyEntity(Entity entity, const QueryDescription* desc)
{
    // Because this passes everything before initialisation, FilterEntities then removes nothing
    // and QueryFilterCount returns the full size.
    if (!ms_Initialized || !desc)
        return true;
    const auto has = [entity](ComponentType type) { return ms_EntityMgr->Has(entity, type); };
    if (!desc->any.empty() && std::ranges::none_of(desc->any, has))
        return false;
    if (!desc->all.empty() && !std::ranges::all_of(desc->all, has))
        return false;
    return desc->none.empty() || std::ranges::none_of(desc->none, has);
}

// Reads the translation of the world matrix, while SetPosition writes LocalTransform. A position
// just set shows up here only once the matrix has been brought up to date.
bool EntityCommonSystem::QueryPosition(Entity entity, Vector3& position)
{
    LocalToWorld matrix;
    const bool found = QueryComponent(entity, matrix);
    position = found ? matrix.Position() : Vector3(0.0f);
    return found;
}

bool EntityCommonSystem::QueryUniqueID(Entity entity, std::uint32_t& uniqueID)
{
    UniqueIDComponent id;
    const bool found = QueryComponent(entity, id);
    uniqueID = id.identify;
    return found;
}

bool EntityCommonSystem::QueryUniqueIDs(const std::vector<Entity>* entities,
                                        std::vector<std::uint32_t>* uniqueIDs)
{
    // A refused call leaves the output list as it was; it is cleared only past this test.
    if (!entities || !uniqueIDs || !ms_Initialized || entities->empty())
        return false;
    uniqueIDs->clear();
    for (const Entity entity : *entities)
    {
        std::uint32_t id = 0;
        QueryUniqueID(entity, id);
        // Pushed whether or not an id was found, so that index i of the ids belongs to index i of
        // the entities. The result is therefore true even when no entity carries an id.
        uniqueIDs->push_back(id);
    }
    return !uniqueIDs->empty();
}

// Unlike QueryUniqueIDs, the ids are packed. For three entities of which the second has no id,
// uniqueIDs gets two entries and invalidIndexes gets {1}; a caller that needs the pairing must
// skip those indexes. False also means that no entity had an id.
bool EntityCommonSystem::QueryValidUniqueIDs(const std::vector<Entity>* entities,
                                             std::vector<std::uint32_t>* uniqueIDs,
                                             std::vector<int>* invalidIndexes)
{
    if (!entities || !uniqueIDs || !ms_Initialized || entities->empty())
        return false;
    uniqueIDs->clear();
    if (invalidIndexes)
        invalidIndexes->clear();
    for (std::size_t index = 0; index < entities->size(); ++index)
    {
        std::uint32_t id = 0;
        if (QueryUniqueID((*entities)[index], id))
            uniqueIDs->push_back(id);
        else if (invalidIndexes)
            invalidIndexes->push_back(static_cast<int>(index));
    }
    return !uniqueIDs->empty();
}

void EntityCommonSystem::ScanUniqueIDs(FunctionRef<bool(Entity, std::uint32_t, const LocalToWorld&)> visit)
{
    if (!ms_UniqueIDQuery)
        return;
    // The rows are read where they lie: a copy of every entity, id and matrix for each look-up would cost far
    // more than the look-up, and most visitors read a matrix only for the entity they look for.
    bool scanning = true;
    // ForEach has no early exit here, so the flag does the stopping: after visit returns false,
    // the remaining rows are still passed over, but the short circuit keeps visit from being
    // called again.
    ms_UniqueIDQuery->ForEach([&](Entity entity, const UniqueIDComponent& id, const LocalToWorld& matrix) {
        scanning = scanning && visit(entity, id.identify, matrix);
    });
}

bool EntityCommonSystem::QueryEntity(std::uint32_t uniqueID, Entity& resultEntity, Vector3& resultPos)
{
    resultEntity = {};
    resultPos = Vector3(0.0f);
    // Id 0 stands for an entity without an id, so it is never looked up.
    if (uniqueID == 0 || !ms_Initialized || !ms_UniqueIDQuery || ms_UniqueIDQuery->IsEmpty())
        return false;
    bool found = false;
    ScanUniqueIDs([&](Entity entity, std::uint32_t id, const LocalToWorld& matrix) {
        if (id != uniqueID)
            return true;
        resultEntity = entity;
        resultPos = matrix.Position();
        found = true;
        return false;
    });
    return found;
}

bool EntityCommonSystem::QueryEntities(const std::vector<std::uint32_t>* uniqueIDs,
                                       std::vector<Entity>* entities, std::vector<Vector3>* positions)
{
    if (!uniqueIDs || !entities || !positions || !ms_Initialized || uniqueIDs->empty() || !ms_UniqueIDQuery ||
        ms_UniqueIDQuery->IsEmpty())
        return false;
    // The set drops repeated ids and makes each row's test cheap. Asking for {7, 3, 7} when
    // storage holds 3 before 7 gives two results, the one for 3 first. Ids not found leave no gap,
    // so results cannot be matched to uniqueIDs by index; only entities and positions run in
    // parallel.
    const std::unordered_set<std::uint32_t> wanted(uniqueIDs->begin(), uniqueIDs->end());
    entities->clear();
    positions->clear();
    ScanUniqueIDs([&](Entity entity, std::uint32_t id, const LocalToWorld& matrix) {
        if (wanted.contains(id))
        {
            entities->push_back(entity);
            positions->push_back(matrix.Position());
        }
        return true;
    });
    return !entities->empty();
}

int EntityCommonSystem::QueryFilterCount(const std::vector<Entity>* entities,
                                         const QueryDescription* filterDesc)
{
    if (!entities || entities->empty())
        return 0;
    if (!filterDesc)
        return static_cast<int>(entities->size());
    return static_cast<int>(std::ranges::count_if(
        *entities, [filterDesc](Entity entity) { return IsSatisfyEntity(entity, filterDesc); }));
}

void EntityCommonSystem::FilterEntities(std::vector<Entity>* entities, const QueryDescription* filterDesc)
{
    if (!entities || entities->empty() || !filterDesc)
        return;
    // The entities that stay keep their relative order.
    std::erase_if(*entities, [filterDesc](Entity entity) { return !IsSatisfyEntity(entity, filterDesc); });
}

// Writes in place into the local transform, relative to the parent if there is one. No component
// is added, so an entity without LocalTransform stays unchanged.
void EntityCommonSystem::SetPosition(Entity entity, const Vector3& position)
{
    if (ExistEntity(entity))
        if (LocalTransform* const transform = ms_EntityMgr->Find<LocalTransform>(entity))
            transform->position = position;
}

void EntityCommonSystem::SetRotation(Entity entity, const Quaternion& rotation)
{
    if (ExistEntity(entity))
        if (LocalTransform* const transform = ms_EntityMgr->Find<LocalTransform>(entity))
            transform->rotation = rotation;
}

void EntityCommonSystem::SetScale(Entity entity, float scale)
{
    if (ExistEntity(entity))
        if (LocalTransform* const transform = ms_EntityMgr->Find<LocalTransform>(entity))
            transform->scale = scale;
}

void EntityCommonSystem::InitSystem()
{
    // The pointer alone does not show whether the service still exists, as its world may have gone
    // since. The life token taken with it does, and a dead one leads to a fresh fetch.
    if (ms_CollisionSys && ms_CollisionLife.IsAlive())
        return;
    ms_CollisionSys = &EntityWorldManager::GetWorld().GetOrCreateSystem<CollisionCommonSystem>();
    ms_CollisionLife = ms_CollisionSys->Life();
}

// Checks the service again for each forwarded query rather than relying on the fetch made in
// OnCreate.
CollisionCommonSystem& EntityCommonSystem::CollisionSys()
{
    InitSystem();
    return *ms_CollisionSys;
}

} // namespace Orvane
