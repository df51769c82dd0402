/*
 * Keeps one hidden template per usable row of the block table, made of a scene object and an
 * entity with the collider, and copies both halves for each placed block. Initialising creates the
 * blocks and starts their loads; the halves arrive through callbacks, so a block can be cloned
 * only once both exist. A generation counter, raised on clearing, lets late callbacks recognise
 * that their result is stale. The rest ties map ids to fill actions: a fill requests its table,
 * then a coroutine places the rows in batches, retries rows whose template is pending and finally
 * rebuilds the obstacle grid.
 */
#include "game/scene/SceneMapFactory.h"

#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/FlickerManager.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/grid/GridManager.h"
#include "game/ground/AimTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SceneMapOrigin.h"
#include "game/ground/field/NeutralityTag.h"
#include "game/ground/input/InputComponents.h"
#include "game/movement/OscillationManager.h"
#include "game/movement/SpeedManager.h"
#include "game/scene/SceneBlockComponents.h"
#include "game/sync/SyncObjManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/RoutineHost.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/MinimapManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

#include <set>

namespace Orvane
{

using namespace Engine;

namespace
{

const Quaternion Identity{1.0f, 0.0f, 0.0f, 0.0f};

// Used for both the template object and its simple collider, so that the two agree. A compound
// block gets the identity, and its collider boxes take their angles from `colliderEulers` instead.
Quaternion RotationOf(const SceneBlockSOData& row)
{
    return row.compound ? Identity : FromEuler(row.eulerAngles);
}

// Gives the template entity its collision shape, which clones receive by instantiating that
// entity. A row without a collider leaves the entity as it is, and the block still counts as
// valid.
void AddCollider(EntityManager& entities, Entity entity, const SceneBlockSOData& row)
{
    if (!row.ExistCollider())
        return;
    if (row.compound)
    {
        StatefulUtils::CollisionDest(entities, entity,
                                     StatefulUtils::CompoundColliderBox{.scale = 1.0f,
                                                                        .filter = StatefulUtils::Neutrality,
                                                                        .centers = row.colliderCenters,
                                                                        .sizes = row.colliderSizes,
                                                                        .eulers = row.colliderEulers},
                                     0);
        return;
    }
    StatefulUtils::CollisionDest(entities, entity,
                                 StatefulUtils::ColliderParam{.mode = row.colliderMode,
                                                              .scale = 1.0f,
                                                              .radius = row.sphereRadius,
                                                              .size = row.boxSize,
                                                              .center = row.center,
                                                              .rotation = RotationOf(row),
                                                              .filter = StatefulUtils::Neutrality},
                                 0);
}

void LogInvalid(std::uint32_t nameID, int blockID)
{
    LogManager::Error(fmt::format("Scene block invalid: {} <=> {}", nameID, blockID));
}

// Reports failure with empty handles and a zero position, so receivers must test the flag before
// they touch the clone. An empty callback is allowed.
void Fail(const SceneMapFactory::Completed& completed)
{
    if (completed)
        completed(false, {}, Entity{}, Vector3(0.0f));
}

// Blocks whose template will never arrive: no row, no prefab, or a failed load. A map skips them.
std::set<int>& Failed()
{
    static std::set<int> failed;
    return failed;
}

} // namespace

// Both halves must be present: the object arrives asynchronously, and the entity can vanish with
// its world. The world is checked before its entity manager is asked for.
bool SceneMapFactory::Block::IsValid() const
{
    return static_cast<bool>(m_BlockGO) && m_BlockEntity != Entity{} && EntityWorldManager::Initialized() &&
           EntityWorldManager::GetEntityManager().Exists(m_BlockEntity);
}

// Starts the template once; a block that already has either half is left alone. The entity is made
// as soon as the table is there, while the prefab loads on its own, so the block may hold an
// entity but no object, and `IsValid` is false until the object comes.
void SceneMapFactory::Block::Load()
{
    if (m_BlockID <= 0 || m_BlockGO || m_BlockEntity != Entity{})
        return;
    const int blockID = m_BlockID;
    // Only the id and the generation are captured, not `this`, because `Clear` deletes the blocks
    // and the callback must look its block up again. After a clear and a new `Initialize` the same
    // id exists once more, and only the generation tells the old request from the new one.
    const std::uint32_t generation = ms_Generation;
    DataSOManager::AsyncGet<SceneBlockSOConfig>([blockID, generation](const SceneBlockSOConfig& table) {
        const auto found = ms_Blocks.find(blockID);
        if (generation != ms_Generation || found == ms_Blocks.end())
            return;
        Block& block = *found->second;
        const SceneBlockSOData* row = table.Get(blockID);
        if (!row || row->prefab.empty() || !EntityWorldManager::Initialized())
        {
            // Recording the id makes `SceneBlockPending` false for it, so a map fill moves on
            // instead of retrying this row frame after frame.
            Failed().insert(blockID);
            return;
        }
        const Quaternion rotation = RotationOf(*row);
        const std::string prefab = row->prefab;
        AddressManager::InstantiateAsync(
            prefab, Action<Ref<SceneObject>>([blockID, generation, prefab, rotation](Ref<SceneObject> go) {
                // The lookup is repeated because the block may have been deleted during the prefab
                // load as well. A block that already has its object keeps it, and the surplus
                // instance is destroyed.
                const auto owner = ms_Blocks.find(blockID);
                if (generation != ms_Generation || owner == ms_Blocks.end() || owner->second->m_BlockGO)
                {
                    // The factory was cleared while the template loaded: nobody will ever clone it.
                    if (go)
                        DestroyNow(go);
                    return;
                }
                owner->second->Loaded(go, prefab, rotation);
            }),
            ms_Root, false);

        EntityManager& entities = EntityWorldManager::GetEntityManager();
        const Entity entity = entities.Create();
        entities.Add<BaseTag>(entity);
        entities.Add<NeutralityTag>(entity);
        entities.Add<AimTag>(entity);
        // The template entity sits at the parked origin with zero scale; `BornTransform` later
        // gives each clone its real position and a scale of 1.
        entities.Add(entity, LocalToWorld{LocalTransform{OriginPos, Identity, 0.0f}.ToMatrix()});
        AddCollider(entities, entity, *row);
        block.m_BlockEntity = entity;
    });
}

// Stores the arrived object and parks it: moved to the origin, scaled to zero and inactive. The
// rotation set here carries over to the clones, which is why `Clone` sets position, scale and
// activity but not rotation. A null object counts as a failed load.
void SceneMapFactory::Block::Loaded(Ref<SceneObject> go, const std::string& prefab,
                                    const Quaternion& rotation)
{
    if (!go)
    {
        LogManager::Error(fmt::format("Block load prefab( {} ) failure!", prefab));
        Failed().insert(m_BlockID);
        return;
    }
    m_BlockGO = go;
    go->SetName(fmt::format("Block{}", m_BlockID));
    Transform& transform = go->GetTransform();
    transform.SetPosition(OriginPos);
    transform.SetRotation(rotation);
    transform.SetLocalScale(Vector3(0.0f));
    go->SetActive(false);
    LogManager::Debug(fmt::format("Block( {} ) load prefab( {} ) completed.", m_BlockID, prefab));
}

// Releases both halves and resets the handles, and also copes with a block that is half loaded or
// already unloaded. The entity goes to the removal system only while a world exists that still
// knows it; otherwise just the handle is dropped.
void SceneMapFactory::Block::Unload()
{
    if (m_BlockGO)
        DestroyNow(m_BlockGO);
    m_BlockGO = {};
    if (m_BlockEntity != Entity{} && EntityWorldManager::Initialized())
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        if (entities.Exists(m_BlockEntity))
        {
            // The template was born without the tag that removal switches on.
            if (!entities.Has<RemoveTag>(m_BlockEntity))
                ReleaseManager::Born(entities, m_BlockEntity);
            EntityRemoveManager::Remove(m_BlockEntity);
        }
    }
    m_BlockEntity = Entity{};
}

// Copies both halves of the template at once and calls `completed` before returning. It never
// waits: an incomplete template is reported as a failure, and trying again is up to the caller.
void SceneMapFactory::Block::Clone(std::uint32_t nameID, EntityManager& entities, const Vector2Int& gridPos,
                                   float posY, const Completed& completed) const
{
    if (m_BlockID <= 0 || !IsValid())
    {
        Fail(completed);
        return;
    }
    // The cell supplies x and z only, and the height comes from the caller. A cell centred at x 3
    // and z 5 with `posY` 1.5 puts the clone at (3, 1.5, 5).
    const Vector3 center = GridManager::GridToWorldCenter(gridPos);
    const Vector3 position(center.x, posY, center.z);

    const Ref<SceneObject> copy = Instantiate(m_BlockGO, ms_Root);
    const Entity entity = entities.Instantiate(m_BlockEntity);
    copy->SetName(std::to_string(nameID));
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetLocalScale(Vector3(1.0f));
    copy->SetActive(true);
    // The record holds the latest clone made under a name; an earlier one is replaced in the map
    // but not destroyed here.
    ms_Clones.insert_or_assign(nameID, copy);

    entities.Add(entity, SceneBlockComponent{nameID});
    // The entity itself stays unrotated, since the block's angles are already part of the collider
    // copied from the template.
    BaseManager::BornTransform(entities, entity, position, Identity, 1.0f);
    if (completed)
        completed(true, copy, entity, position);
}

void SceneMapFactory::Initialize()
{
    // The root is made before the table is requested, because templates and clones are
    // instantiated beneath it.
    ms_Root = &SceneObject::Create("Blocks")->GetTransform();
    const std::uint32_t generation = ms_Generation;
    DataSOManager::AsyncGet<SceneBlockSOConfig>([generation](const SceneBlockSOConfig& table) {
        if (generation != ms_Generation)
            return;
        for (const auto& row : table.datas)
            if (row)
                FillBlock(*row);
        LoadBlocks();
        // From here on the table has been read and the loads have been started, but templates may
        // still be on their way. `IsValidBlock` tells whether a particular one has arrived.
        ms_Initialized = true;
    });
}

void SceneMapFactory::Exit()
{
    Clear();
    ms_Root = {};
}

// The generation moves first, so that callbacks still on their way are stale from this point. The
// blocks are unloaded before the map drops them, because deleting a `Block` does not release its
// template.
void SceneMapFactory::Clear()
{
    ++ms_Generation;
    ms_Clones.clear();
    for (auto& [id, block] : ms_Blocks)
        block->Unload();
    ms_Blocks.clear();
    Failed().clear();
    ms_Initialized = false;
}

// Creates the block without loading it. For a repeated id the first row is kept, and a row without
// a prefab gets no block at all, so `Knows` is false for its id.
void SceneMapFactory::FillBlock(const SceneBlockSOData& row)
{
    if (row.prefab.empty())
    {
        LogManager::Error(fmt::format("Block( {} ) prefab is null!", row.id));
        return;
    }
    if (ms_Blocks.contains(row.id))
    {
        LogManager::Error(fmt::format("Block( {} ) is repeated add!", row.id));
        return;
    }
    ms_Blocks.emplace(row.id, std::make_unique<Block>(row.id));
}

void SceneMapFactory::LoadBlocks()
{
    for (auto& [id, block] : ms_Blocks)
        block->Load();
}

bool SceneMapFactory::IsValidBlock(int blockID)
{
    if (blockID <= 0 || !ms_Initialized)
        return false;
    const auto found = ms_Blocks.find(blockID);
    return found != ms_Blocks.end() && found->second->IsValid();
}

// Before the factory has read its table, every positive id counts as pending; afterwards only a
// known block that is neither valid nor recorded as failed does. A known id 7 gives true while its
// prefab loads, and false once the load has succeeded or failed.
bool SceneBlockPending(int blockID)
{
    return blockID > 0 && !SceneMapFactory::IsValidBlock(blockID) &&
           (!SceneMapFactory::Initialized() ||
            (SceneMapFactory::Knows(blockID) && !Failed().contains(blockID)));
}

// The result tells whether a record exists, not whether the object is still alive. On a miss
// `blockGO` is emptied, so the caller's old value does not survive.
bool SceneMapFactory::TryGetCloneObj(std::uint32_t nameID, Ref<SceneObject>& blockGO)
{
    const auto found = ms_Clones.find(nameID);
    blockGO = found != ms_Clones.end() ? found->second : Ref<SceneObject>{};
    return found != ms_Clones.end();
}

void SceneMapFactory::RemoveCloneObj(std::uint32_t nameID)
{
    ms_Clones.erase(nameID);
}

void SceneMapFactory::DestroyCloneObj(std::uint32_t nameID)
{
    const auto found = ms_Clones.find(nameID);
    if (found == ms_Clones.end())
        return;
    // The handle is copied out because the erase ends the life of the map element that holds it.
    // With the record gone first, nothing that runs during the destruction can find the object by
    // name.
    const Ref<SceneObject> go = found->second;
    ms_Clones.erase(found);
    DestroyNow(go);
}

// Before the factory is ready the failure is not logged, because the block may merely be late;
// once the table has been read, an unknown id is an error. A known block with an incomplete
// template also fails, inside `Clone`, and is not logged there.
void SceneMapFactory::GenerateBlock(int blockID, std::uint32_t nameID, EntityManager& entities,
                                    const Vector2Int& gridPos, float posY, const Completed& completed)
{
    const auto found = ms_Initialized && blockID > 0 ? ms_Blocks.find(blockID) : ms_Blocks.end();
    if (found == ms_Blocks.end())
    {
        if (ms_Initialized)
            LogInvalid(nameID, blockID);
        Fail(completed);
        return;
    }
    found->second->Clone(nameID, entities, gridPos, posY, completed);
}

// Zero is refused as a name. The caller's callback is copied into the wrapper and runs last, so on
// success it receives a clone that is already clickable, removable and linked; on failure it still
// runs, after the error is logged.
void SceneMapFactory::GenerateToolBlock(int blockID, std::uint32_t uniqueID, EntityManager& entities,
                                        const Vector2Int& gridPos, float posY, const Completed& completed)
{
    if (uniqueID == 0)
    {
        if (ms_Initialized)
            LogInvalid(uniqueID, blockID);
        Fail(completed);
        return;
    }
    GenerateBlock(
        blockID, uniqueID, entities, gridPos, posY,
        [uniqueID, blockID, completed](bool result, Ref<SceneObject> clone, Entity entity,
                                       const Vector3& position) {
            if (result)
            {
                // The manager is fetched again so that the stored callback does not have to hold
                // the caller's `entities` reference.
                EntityManager& live = EntityWorldManager::GetEntityManager();
                ReleaseManager::Born(live, entity);
                live.Add<ClickTag>(entity);
                SyncObjManager::Born(live, entity, {uniqueID, SyncDirection::EtoO, SyncObjectMode::Position});
                SyncObjManager::AddLinker(uniqueID, clone);
            }
            else
            {
                LogManager::Error(fmt::format("Scene block clone invalid: {} <=> {}", uniqueID, blockID));
            }
            if (completed)
                completed(result, clone, entity, position);
        });
}

// A boundary has no scene object and no entry in `ms_Clones`, so a caller who needs it later must
// keep the returned entity. The entity stands at `center`, which is why the collider's own centre
// is zero.
Entity SceneMapFactory::GenerateBoundary(EntityManager& entities, const Vector3& center, const Vector3& size)
{
    const Entity entity = entities.Create();
    entities.Add<BaseTag>(entity);
    entities.Add<NeutralityTag>(entity);
    entities.Add<AimTag>(entity);
    BaseManager::BornTransform(entities, entity, center, Identity, 1.0f);
    StatefulUtils::CollisionDest(entities, entity,
                                 StatefulUtils::ColliderParam{.mode = CollisionMode::Box,
                                                              .scale = 1.0f,
                                                              .size = size,
                                                              .center = Vector3(0.0f),
                                                              .rotation = Identity,
                                                              .filter = StatefulUtils::Neutrality},
                                 0);
    return entity;
}

// Makes the callback to pass to `GenerateBlock`. It stores a copy of the row, so it does not
// depend on the table's row staying alive; only the base part is copied, and fields of a derived
// row are not carried over.
SceneMapFactory::Completed SceneMapFactory::SetUpClone(const SceneMapBlockDataBase& row, std::uint32_t nameID)
{
    return [row = SceneMapBlockDataBase(row), nameID](bool result, Ref<SceneObject> clone, Entity entity,
                                                      const Vector3& position) {
        if (!result)
            return;
        if (row.minimapID > 0 && clone)
            MinimapManager::AddIcon(row.minimapID, &clone->GetTransform());
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        // Only flicker and oscillation blocks use this; the other block types get no link between
        // entity and object.
        const auto link = [&] {
            SyncObjManager::Born(entities, entity, {nameID, SyncDirection::EtoO, SyncObjectMode::Position});
            SyncObjManager::AddLinker(nameID, clone);
        };
        switch (row.blockType)
        {
        case SceneBlockType::Flicker:
            link();
            // The link is made even if the times rule out the flicker, which needs the first two
            // to be positive. Prepare, back and recover times of 2, 1 and 0 start it, while 2, 0
            // and 3 leave the block linked without it.
            if (row.prepareTime > 0.0f && row.backTime > 0.0f)
                FlickerManager::Born(entities, entity, {row.prepareTime, row.backTime, row.recoverTime});
            break;
        case SceneBlockType::Oscillation:
            link();
            // Without a positive speed the block is linked but gets neither the speed nor the
            // oscillation part.
            if (row.oscillatingSpeed > 0.0f)
            {
                SpeedManager::SimpleBorn(entities, entity, {row.oscillatingSpeed, 1.0f});
                OscillationManager::Born(entities, entity,
                                         {row.oscillatingRadius, row.oscillatingDirection, position});
            }
            break;
        default:
            break;
        }
    };
}

// Filling a map by id.

ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<SM1001SOConfig>(), &TypeOf<SM1001SOData>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<SM1002SOConfig>(), &TypeOf<SM1002SOData>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<SM1003SOConfig>(), &TypeOf<SM1003SOData>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<SM1004SOConfig>(), &TypeOf<SM1004SOData>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<SM1005SOConfig>(), &TypeOf<SM1005SOData>()))
ORVANE_LIBRARY_ATTRIBUTE(RegisterSOAttribute(&TypeOf<SM1006SOConfig>(), &TypeOf<SM1006SOData>()))

namespace
{

// Takes the id from the table instance at hand, whereas `SceneBlockMapManager::RegisterMap` builds
// a default `Config` to read it. Both store the same fill action.
template <class Config>
void RegisterTable(const Config& table)
{
    SceneBlockMapManager::Register(table.mapID, &SceneBlockMapManager::FillMap<Config>);
}

} // namespace

// The six tables repeat one pattern and differ only in their type. A further table needs the same
// three methods, an attribute entry like those above and a line in
// `SceneBlockMapManager::Initialize`.
void SM1001SOConfig::RegisterMap()
{
    RegisterTable(*this);
}

void SM1001SOConfig::UnregisterMap()
{
    SceneBlockMapManager::Unregister(mapID);
}

// Starts the fill directly, without going through the registry, so it works even when the map id
// is not registered.
void SM1001SOConfig::FillMap()
{
    SceneBlockMapManager::FillMap<SM1001SOConfig>();
}

void SM1002SOConfig::RegisterMap()
{
    RegisterTable(*this);
}

void SM1002SOConfig::UnregisterMap()
{
    SceneBlockMapManager::Unregister(mapID);
}

void SM1002SOConfig::FillMap()
{
    SceneBlockMapManager::FillMap<SM1002SOConfig>();
}

void SM1003SOConfig::RegisterMap()
{
    RegisterTable(*this);
}

void SM1003SOConfig::UnregisterMap()
{
    SceneBlockMapManager::Unregister(mapID);
}

void SM1003SOConfig::FillMap()
{
    SceneBlockMapManager::FillMap<SM1003SOConfig>();
}

void SM1004SOConfig::RegisterMap()
{
    RegisterTable(*this);
}

void SM1004SOConfig::UnregisterMap()
{
    SceneBlockMapManager::Unregister(mapID);
}

void SM1004SOConfig::FillMap()
{
    SceneBlockMapManager::FillMap<SM1004SOConfig>();
}

void SM1005SOConfig::RegisterMap()
{
    RegisterTable(*this);
}

void SM1005SOConfig::UnregisterMap()
{
    SceneBlockMapManager::Unregister(mapID);
}

void SM1005SOConfig::FillMap()
{
    SceneBlockMapManager::FillMap<SM1005SOConfig>();
}

void SM1006SOConfig::RegisterMap()
{
    RegisterTable(*this);
}

void SM1006SOConfig::UnregisterMap()
{
    SceneBlockMapManager::Unregister(mapID);
}

void SM1006SOConfig::FillMap()
{
    SceneBlockMapManager::FillMap<SM1006SOConfig>();
}

// Stores the fill actions only; the rows are not requested until an action runs. `RegisterMap`
// catches standard exceptions per table, so one that throws does not keep the later ones from
// being registered.
void SceneBlockMapManager::Initialize()
{
    RegisterMap<SM1001SOConfig>();
    RegisterMap<SM1002SOConfig>();
    RegisterMap<SM1003SOConfig>();
    RegisterMap<SM1004SOConfig>();
    RegisterMap<SM1005SOConfig>();
    RegisterMap<SM1006SOConfig>();
}

// The first registration of an id wins, so replacing an action takes an `Unregister` first. Empty
// actions are turned away here, which lets `CallMap` run what it finds without testing it.
void SceneBlockMapManager::Register(int mapID, Action<> mapFunc)
{
    if (!mapFunc || mapID <= 0)
    {
        LogManager::Error(fmt::format("SceneBlockMapManager register map parameter is invalid: {}", mapID));
        return;
    }
    if (ms_Func.contains(mapID))
    {
        LogManager::Error(fmt::format("SceneBlockMapManager repeat register map: {}", mapID));
        return;
    }
    ms_Func.emplace(mapID, std::move(mapFunc));
    LogManager::Debug(fmt::format("SceneBlockMapManager register map: {}", mapID));
}

void SceneBlockMapManager::Unregister(int mapID)
{
    if (mapID > 0)
        ms_Func.erase(mapID);
}

// An id that is not registered is ignored without a log entry.
void SceneBlockMapManager::CallMap(int mapID)
{
    const auto found = mapID > 0 ? ms_Func.find(mapID) : ms_Func.end();
    if (found == ms_Func.end())
        return;
    // The copy keeps the action alive if it unregisters its own id or clears the registry while it
    // runs.
    const Action<> action = found->second;
    action();
}

void SceneBlockMapManager::StartFill(std::vector<std::shared_ptr<const SceneMapBlockDataBase>> rows)
{
    RoutineHost::CoroutineOn(WaitFillBlock(std::move(rows)));
}

// Makes one attempt at a row and tells the caller whether to go on. True means placed or given up,
// false means that the same row must be tried again; each attempt marks the cell and reports
// progress anew.
bool SceneBlockPlace(const SceneMapBlockDataBase& row, std::uint32_t nameID, EntityManager& entities,
                     std::size_t rowCount, const SceneMapProgress& progress)
{
    SceneMapFactory::GenerateBlock(row.blockID, nameID, entities, row.gridPos, row.positionY,
                                   SceneMapFactory::SetUpClone(row, nameID));
    GridManager::AddObstacle(row.gridPos);
    // Progress follows the row's number and not a count of clones, so skipped rows do not hold it
    // back: row 50 of 200 gives 0.25 and row 200 gives 1.
    const float fraction = std::min(static_cast<float>(nameID) / static_cast<float>(rowCount), 1.0f);
    if (progress)
        progress(fraction);
    else
        ProgressAssistant::ProgressUpdate(fraction);
    // `GenerateBlock` returns nothing, so success is read from the template's validity, the same
    // condition that `Clone` tests.
    if (SceneMapFactory::IsValidBlock(row.blockID))
        return true;
    if (SceneBlockPending(row.blockID))
        return false;
    // Known to the factory but never to be valid; an unknown block has been reported by the factory.
    if (SceneMapFactory::Knows(row.blockID))
        LogManager::Error(fmt::format("Scene block invalid: {} <=> {}", nameID, row.blockID));
    return true;
}

// The coroutine owns the row list through its by-value parameter, so the rows outlive the table
// callback that started it. The world is remembered and compared after each wait: if it is gone or
// replaced, the fill ends without rebuilding the grid.
Routine SceneBlockMapManager::WaitFillBlock(std::vector<std::shared_ptr<const SceneMapBlockDataBase>> rows)
{
    if (rows.empty() || !EntityWorldManager::Initialized())
        co_return;
    const World* const world = &EntityWorldManager::GetWorld();
    int step = 0;
    for (std::size_t index = 0; index < rows.size(); ++index)
    {
        const std::shared_ptr<const SceneMapBlockDataBase> row = rows[index];
        if (!row || row->blockID < 1)
            continue;
        // Names come from the position in the list, starting at 1. A skipped row leaves a gap, so
        // the names of later rows do not shift.
        const auto nameID = static_cast<std::uint32_t>(index + 1);
        for (;;)
        {
            // Steps count attempts, not finished rows. With 45 ready rows, 20 are placed at first,
            // 20 in the next frame and 5 in the one after; a pending row uses up attempts too, so
            // the loop reaches this wait instead of spinning inside one frame.
            if (step > STEP - 1)
            {
                step = 0;
                co_await NextFrame{};
                if (!EntityWorldManager::Initialized() || &EntityWorldManager::GetWorld() != world)
                    co_return;
            }
            const bool done =
                SceneBlockPlace(*row, nameID, EntityWorldManager::GetEntityManager(), rows.size());
            ++step;
            if (done)
                break;
        }
    }
    // The obstacle grid is rebuilt once for the whole map, a frame after the last row, so the
    // world has to be checked again.
    co_await NextFrame{};
    if (!EntityWorldManager::Initialized() || &EntityWorldManager::GetWorld() != world)
        co_return;
    GridManager::InitObstacleGrid();
}

} // namespace Orvane
