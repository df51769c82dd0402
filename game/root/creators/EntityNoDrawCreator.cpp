/*
 * Makes entities without giving them a mesh, from cells or from a parameter set, either at once or
 * spread over several ticks. Direct calls create a batch, add components, run the callbacks and
 * play back their commands before returning. AddRequest instead puts a list of cells into one of
 * two queues, which Tick serves under a limit taken from the global configuration. Both kinds of
 * cell share this path through templates and differ in the Make overload that adds their
 * components. Components go straight through the entity manager, while callbacks record into a
 * temporary buffer.
 */
#include "game/root/creators/EntityNoDrawCreator.h"

#include "engine/base/Immortal.h"
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/scene/SceneObject.h"
#include "game/core/identity/UniqueIDSynchronizer.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/influence/InfluenceUtils.h"
#include "game/root/creators/CreatorPlacement.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>

namespace Orvane
{

using namespace Engine;

namespace
{

using SpawnCell = EntityNoDrawCreator::SpawnCell;
using Cell = EntityNoDrawCreator::Cell;
using EntitiesFunc = EntityNoDrawCreator::EntitiesFunc;

using namespace CreatorPlacement;

// A generator for each entity lets the parallel loops draw random directions without sharing any
// state.
XorShift GeneratorFor(std::uint32_t seed, Entity entity)
{
    return CreatorPlacement::GeneratorFor(seed, static_cast<std::uint32_t>(entity.index));
}

/// Only the position of each local transform; the world matrix keeps the cell's until the transforms run.
void Place(EntityManager& entities, std::span<const Entity> batch, int mode, float radius,
           const Vector3& center)
{
    // One seed for the whole batch; the entity's index tells the generators apart.
    const std::uint32_t seed = TimeSeed();
    const int count = static_cast<int>(batch.size());
    Parallel::For(count, [&](int index) {
        const Entity entity = batch[static_cast<std::size_t>(index)];
        LocalTransform* const transform = entities.Find<LocalTransform>(entity);
        if (!transform)
            return;
        const float angle = RingAngle(index, count);
        const Vector3 direction = GeneratorFor(seed, entity).Direction();
        Vector3& position = transform->position;
        // Modes 0 and 1 are the disc and the ring in the XZ plane, 10 and 11 the same in the XY
        // plane. The coordinate across the plane stays the centre's.
        switch (mode)
        {
        case 0:
            position = {center.x + direction.x * radius, center.y, center.z + direction.z * radius};
            break;
        case 1:
            position = {center.x + radius * Cos(angle), center.y, center.z + radius * Sin(angle)};
            break;
        case 10:
            position = {center.x + direction.x * radius, center.y + direction.y * radius, center.z};
            break;
        case 11:
            position = {center.x + radius * Cos(angle), center.y + radius * Sin(angle), center.z};
            break;
        default:
            // Any other mode uses all three axes, so the batch spreads around the centre in space.
            position = center + direction * radius;
        }
    });
}

/// The parameter's own placement: in its plane, around its position.
void Fill(EntityManager& entities, std::span<const Entity> batch, float radius,
          const EntityNoDrawCreator::Parameter& parameter)
{
    const std::uint32_t seed = TimeSeed();
    const int count = static_cast<int>(batch.size());
    const Vector3& center = parameter.matrixParam.position;
    Parallel::For(count, [&](int index) {
        const Entity entity = batch[static_cast<std::size_t>(index)];
        const float angle = RingAngle(index, count);
        const Vector3 direction = GeneratorFor(seed, entity).Direction();
        // Stays at the origin for a fill mode other than 0 and 1, whatever the position in the
        // parameter.
        Vector3 position(0.0f);
        // Here is3D chooses the plane: XZ when it is set, XY otherwise. With a centre of (1, 2, 3)
        // the first keeps y at 2 and the second keeps z at 3.
        if (parameter.fillMode == 0)
            position =
                parameter.is3D
                    ? Vector3(center.x + direction.x * radius, center.y, center.z + direction.z * radius)
                    : Vector3(center.x + direction.x * radius, center.y + direction.y * radius, center.z);
        else if (parameter.fillMode == 1)
            position =
                parameter.is3D
                    ? Vector3(center.x + radius * Cos(angle), center.y, center.z + radius * Sin(angle))
                    : Vector3(center.x + radius * Cos(angle), center.y + radius * Sin(angle), center.z);
        // Unlike Place, this writes the whole transform, so rotation and scale are set again along
        // with the position.
        if (LocalTransform* const transform = entities.Find<LocalTransform>(entity))
            *transform = {position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), parameter.matrixParam.scale};
    });
}

// The scale is stored twice, in the transform and in a component of its own. The id comes from the
// caller and is not checked for duplicates here.
void BornCommon(EntityManager& entities, Entity entity, std::uint32_t uniqueID, float scale,
                const Vector3& position, const Quaternion& rotation)
{
    ReleaseManager::Born(entities, entity);
    BaseManager::BornTransform(entities, entity, position, rotation, scale);
    entities.Add(entity, UniqueIDComponent{uniqueID});
    entities.Add(entity, ScaleComponent{scale});
}

void BornDraw(EntityManager& entities, Entity entity, std::int32_t drawID)
{
    // An id of 0 or below means that the entity gets no draw component.
    if (drawID > 0)
        entities.Add(entity, DrawComponent{drawID});
}

void Make(EntityManager& entities, const CommandBuffer& buffer, Entity entity, const SpawnCell& cell)
{
    BornCommon(entities, entity, cell.uniqueID, cell.scale, cell.position, cell.rotation);
    InfluenceUtils::BornTag(entities, entity, cell.influence);
    BornDraw(entities, entity, cell.drawID);
    // Runs last, so the cell's function finds the components above in place, while what it records
    // waits for the playback. In a queued spawn group it runs before Place, so it still reads the
    // cell's own position.
    if (cell.cellFunc)
        cell.cellFunc(buffer, entity);
}

void Make(EntityManager& entities, const CommandBuffer& buffer, Entity entity, const Cell& cell,
          const StatefulUtils::SCollider& collider)
{
    BornCommon(entities, entity, cell.uniqueID, cell.scale, cell.position, cell.rotation);
    InfluenceUtils::Born(entities, entity, cell.mode, cell.flags, cell.team);
    BornDraw(entities, entity, cell.drawID);
    // The null collider is the way to ask for no collision at all; the influence above is added
    // either way.
    if (collider != StatefulUtils::SCollider::Null)
    {
        // In the Flag mode the filter follows from the cell's flags, in any other mode from its
        // team.
        const CollisionFilter filter = cell.mode != InfluenceMode::Flag
                                           ? StatefulUtils::ConvertTeamFilter(cell.team)
                                           : StatefulUtils::ConvertFilter(cell.flags);
        // The shape comes from the collider shared by the whole list, while the scale is the
        // cell's own.
        const StatefulUtils::ColliderParam param{collider.mode,   cell.scale,
                                                 collider.radius, collider.size,
                                                 collider.center, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                                 filter};
        StatefulUtils::CollisionDest(entities, entity, param, 0);
    }
    if (cell.cellFunc)
        cell.cellFunc(buffer, entity);
}

void Make(EntityManager& entities, Entity entity, const EntityNoDrawCreator::Parameter& parameter)
{
    ReleaseManager::Born(entities, entity);
    BaseManager::BornTransform(entities, entity, parameter.matrixParam.position,
                               Quaternion(1.0f, 0.0f, 0.0f, 0.0f), parameter.matrixParam.scale);
    // Drawn anew for each entity, whereas cells bring their ids with them.
    entities.Add(entity, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
    if (parameter.layerParam.addLayer)
        entities.Add(entity, LayerAutoYZComponent{parameter.layerParam.autoMode, LayerAdjustMode::OffsetYZ,
                                                  0.1f, parameter.layerParam.fix, 0.0f});
}

/// A queued request of either kind: the next cell to make, the caller's list and what to call per batch.
template <class TCell>
struct Request
{
    // Only moves forward, so a cell that was made or turned down is not looked at again.
    std::int32_t index = 0;
    // Shared and not copied: cells are read when their batch is made, so a change to the list
    // after queueing still shows in those not yet reached.
    std::shared_ptr<std::vector<TCell>> cells;
    EntitiesFunc callback;
    StatefulUtils::SCollider collider = StatefulUtils::SCollider::Null;
    std::int32_t mode = 0;
    float radius = 0.0f;
    Vector3 center{0.0f};
    // Set for spawn groups only. Without it the entities keep the positions of their cells.
    bool placed = false;

    // True while cells are left to look at; a missing list counts as finished.
    bool IsValid() const { return cells && index < static_cast<std::int32_t>(cells->size()); }

    void MakeOne(EntityManager& entities, const CommandBuffer& buffer, Entity entity, const TCell& cell) const
    {
        // Only the Cell kind has a Make overload that takes a collider, so the choice has to be
        // made at compile time.
        if constexpr (std::is_same_v<TCell, Cell>)
            Make(entities, buffer, entity, cell, collider);
        else
            Make(entities, buffer, entity, cell);
    }

    /// Makes the next cells that are still wanted, at most `limit` of them; the count made.
    int Generate(int limit)
    {
        if (limit <= 0 || !IsValid())
            return 0;
        // The wanted cells are picked first, so that their entities can be created in one call of
        // the right size.
        std::vector<std::size_t> chosen;
        const auto size = static_cast<std::int32_t>(cells->size());
        while (index < size && static_cast<int>(chosen.size()) < limit)
        {
            const auto at = static_cast<std::size_t>(index++);
            const TCell& cell = (*cells)[at];
            // A cell without a test is wanted. One that is turned down is used up but does not
            // count towards the limit: with a limit of 3 and the second of five cells refused,
            // cells 0, 2 and 3 are made and index stops at 4.
            if (!cell.wanted || cell.wanted())
                chosen.push_back(at);
        }
        const int count = static_cast<int>(chosen.size());
        // The cells that were left have all been refused, so there is no batch and the callback is
        // not called.
        if (count == 0)
            return 0;
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const std::vector<Entity> batch = entities.Create(TypesOf<BaseTag>(), count);
        const TemporaryCommands commands;
        for (std::size_t offset = 0; offset < chosen.size(); ++offset)
            MakeOne(entities, commands.Buffer(), batch[offset], (*cells)[chosen[offset]]);
        // Angles are shared out over this batch, not over the full list, so each batch forms a
        // ring of its own. A batch of one stays at its cell's position.
        if (placed && count >= 2)
            Place(entities, batch, mode, radius, center);
        // Called once per batch, so a long list reaches it in several parts.
        if (callback)
            callback(commands.Buffer(), batch);
        commands.Playback(entities);
        return count;
    }
};

/// A queued spawn group, placed batch by batch, and a queued list of cells.
using SpawnGroup = Request<SpawnCell>;
using Element = Request<Cell>;

template <class TCell>
struct RequestQueue
{
    // Recursive because Serve holds the lock while callbacks run, and a callback may add a further
    // request on the same thread. With a plain mutex that would block forever.
    std::recursive_mutex locker;
    std::deque<std::shared_ptr<Request<TCell>>> queue;

    void Add(std::shared_ptr<Request<TCell>> request)
    {
        const std::lock_guard lock(locker);
        queue.push_back(std::move(request));
    }

    /// The emptiness test is made under the lock, where other threads cannot add meanwhile.
    void Serve(int limit)
    {
        const std::lock_guard lock(locker);
        int budget = limit;
        while (budget > 0 && !queue.empty())
        {
            const std::shared_ptr<Request<TCell>> request = queue.front();
            // Taken out before it is served, so requests added by its callbacks line up ahead of
            // its remainder.
            queue.pop_front();
            // A request that makes nothing has used up its cells and is not queued again, so the
            // loop ends even when all of them are refused.
            budget -= request->Generate(budget);
            // Unfinished requests go to the back and take turns. With a budget of 10, a request of
            // 4 cells is finished, the next one of 20 gets the remaining 6 and waits with 14 left.
            if (request->IsValid())
                queue.push_back(request);
        }
    }

    void Clear()
    {
        const std::lock_guard lock(locker);
        queue.clear();
    }
};

struct CreatorState
{
    // Applies until the configuration has arrived. Atomic, so it can be replaced while another
    // thread reads it.
    std::atomic<int> limit = 10;
    RequestQueue<SpawnCell> queueA; ///< Of `SpawnGroup`s.
    RequestQueue<Cell> queueB;      ///< Of `Element`s.
};

CreatorState& State()
{
    return Immortal<CreatorState>();
}

bool Ready()
{
    return EntityWorldManager::Initialized();
}

// The collider pack is empty for spawn cells and holds one collider for the other kind, which
// selects the Make overload. The cells' wanted tests are not asked here; each cell becomes an
// entity.
template <class TCell, class TFunc, class... Collider>
void CreateAll(std::span<const TCell> cells, const TFunc& callback, const Collider&... collider)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const std::vector<Entity> batch = entities.Create(TypesOf<BaseTag>(), static_cast<int>(cells.size()));
    const TemporaryCommands commands;
    for (std::size_t index = 0; index < cells.size(); ++index)
        Make(entities, commands.Buffer(), batch[index], cells[index], collider...);
    if (callback)
        callback(commands.Buffer(), batch);
    commands.Playback(entities);
}

} // namespace

void EntityNoDrawCreator::Initialize()
{
    // The configuration may arrive later, and without common data the limit stays as it was.
    DataSOManager::AsyncGet<GlobalSOConfig>([](const GlobalSOConfig& config) {
        if (const GlobalSOData* const common = config.Common())
            State().limit = common->maxEntityPerFrame;
    });
}

// Requests still waiting are dropped, and no callback is called for their remaining cells.
void EntityNoDrawCreator::Exit()
{
    State().queueA.Clear();
    State().queueB.Clear();
}

void EntityNoDrawCreator::Tick()
{
    HandleQueue();
}

int EntityNoDrawCreator::Limit()
{
    return State().limit;
}

// Each queue gets the full limit, so with 10 one call can make up to 20 entities.
void EntityNoDrawCreator::HandleQueue()
{
    State().queueA.Serve(State().limit);
    State().queueB.Serve(State().limit);
}

// The entity starts with nothing but BaseTag and the rest is up to the callback, so without one
// nothing is created.
void EntityNoDrawCreator::CreateSimpleEntity(const EntityFunc& callback)
{
    if (!callback || !Ready())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const Entity entity = entities.Create(TypesOf<BaseTag>());
    const TemporaryCommands commands;
    callback(commands.Buffer(), entity);
    commands.Playback(entities);
}

void EntityNoDrawCreator::CreateSimpleEntities(int count, const EntitiesFunc& callback)
{
    if (!callback || count <= 0 || !Ready())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const std::vector<Entity> batch = entities.Create(TypesOf<BaseTag>(), count);
    const TemporaryCommands commands;
    callback(commands.Buffer(), batch);
    commands.Playback(entities);
}

void EntityNoDrawCreator::CreateEntity(const SpawnCell& cell, const EntityFunc& callback)
{
    if (!Ready())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const Entity entity = entities.Create(TypesOf<BaseTag>());
    const TemporaryCommands commands;
    // The cell's own function records first and the callback second, into the same buffer, so one
    // playback applies both.
    Make(entities, commands.Buffer(), entity, cell);
    if (callback)
        callback(commands.Buffer(), entity);
    commands.Playback(entities);
}

void EntityNoDrawCreator::CreateEntity(const Parameter& parameter, const EntityFunc& callback)
{
    if (!Ready())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const Entity entity = entities.Create(TypesOf<BaseTag>());
    // Finished before any buffer is made, as this overload records nothing itself and needs
    // commands only for a callback.
    Make(entities, entity, parameter);
    if (!callback)
        return;
    const TemporaryCommands commands;
    callback(commands.Buffer(), entity);
    commands.Playback(entities);
}

void EntityNoDrawCreator::CreateEntities(int count, float radius, const Parameter& parameter,
                                         const EntitiesFunc& callback)
{
    if (count <= 0 || !Ready())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const std::vector<Entity> batch = entities.Create(TypesOf<BaseTag>(), count);
    // The whole batch starts at the parameter's position. Fill then spreads it, and has to come
    // second because it writes the transforms added here.
    for (const Entity entity : batch)
        Make(entities, entity, parameter);
    Fill(entities, batch, radius, parameter);
    if (!callback)
        return;
    const TemporaryCommands commands;
    callback(commands.Buffer(), batch);
    commands.Playback(entities);
}

void EntityNoDrawCreator::CreateEntities(std::span<const SpawnCell> cells, const EntitiesFunc& callback)
{
    // An empty list is reported as an error, whereas the overload that takes a count returns
    // silently.
    if (cells.empty() || !Ready())
    {
        LogManager::Error("EntityNoDrawCreator create entities parameter is invalid!");
        return;
    }
    CreateAll(cells, callback);
}

void EntityNoDrawCreator::AddRequest(int mode, float radius, const Vector3& center, SpawnCells cells,
                                     EntitiesFunc callback)
{
    // The world is checked when the request is queued, not again when Generate makes its entities.
    if (!cells || cells->empty() || !Ready())
    {
        LogManager::Error("EntityNoDrawCreator add request parameter is invalid!");
        return;
    }
    auto request = std::make_shared<SpawnGroup>();
    request->cells = std::move(cells);
    request->callback = std::move(callback);
    request->mode = mode;
    request->radius = radius;
    request->center = center;
    // Makes Generate arrange each batch by mode, radius and centre, which replaces the positions
    // given in the cells.
    request->placed = true;
    State().queueA.Add(std::move(request));
}

void EntityNoDrawCreator::CreateEntities(const StatefulUtils::SCollider& collider,
                                         std::span<const Cell> cells, const EntitiesFunc& callback)
{
    if (cells.empty() || !Ready())
    {
        LogManager::Error("EntityNoDrawCreator create entities parameter is invalid!");
        return;
    }
    CreateAll(cells, callback, collider);
}

void EntityNoDrawCreator::AddRequest(Cells cells, EntitiesFunc callback)
{
    // With the null collider the cells are made without collision.
    AddRequest(StatefulUtils::SCollider::Null, std::move(cells), std::move(callback));
}

void EntityNoDrawCreator::AddRequest(const StatefulUtils::SCollider& collider, Cells cells,
                                     EntitiesFunc callback)
{
    if (!cells || cells->empty() || !Ready())
    {
        LogManager::Error("EntityNoDrawCreator add request parameter is invalid!");
        return;
    }
    auto request = std::make_shared<Element>();
    // The collider is copied into the request and then applies to all cells of the list.
    request->collider = collider;
    request->cells = std::move(cells);
    request->callback = std::move(callback);
    State().queueB.Add(std::move(request));
}

bool GameObjectCommonManager::QueryUniqueID(const Ref<SceneObject>& obj, std::uint32_t& uniqueID)
{
    const Ref<UniqueIDSynchronizer> synchronizer = obj ? obj->GetComponent<UniqueIDSynchronizer>() : nullptr;
    // The id is written on failure too, as 0, so an old value does not survive. The result tells
    // whether a synchronizer was found.
    uniqueID = synchronizer ? synchronizer->GetIdentify() : 0;
    return static_cast<bool>(synchronizer);
}

// Keeps one id per object in the same order, with 0 where none was found. Three objects of which
// the second has no synchronizer may give 7, 0, 9 and true; an empty input gives an empty list and
// false.
bool GameObjectCommonManager::QueryUniqueID(std::span<const Ref<SceneObject>> objs,
                                            std::vector<std::uint32_t>& uniqueIDs)
{
    uniqueIDs.clear();
    bool any = false;
    for (const Ref<SceneObject>& obj : objs)
    {
        std::uint32_t id = 0;
        // The compound assignment does not short-circuit, so the remaining objects are still
        // queried after the first hit.
        any |= QueryUniqueID(obj, id);
        uniqueIDs.push_back(id);
    }
    return any;
}

} // namespace Orvane
