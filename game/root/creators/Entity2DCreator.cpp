/*
 * Turns a size key, a material and a parameter set into textured quad entities, singly or in
 * groups. Calls end in MakeOne or MakeGroup, apart from CreateEntitiesBK, which prepares one
 * template and records its copies from parallel work. The versions that load a texture wait for
 * Material2DAssistor and then enter the same path with a LoadedMaterial. Quads are shared through
 * one state object, whose list and lookup table grow together in GetIndex. On the common path
 * components are added first, then places are filled in, then the callback runs, and its commands
 * are played back last.
 */
#include "game/root/creators/Entity2DCreator.h"

#include "engine/base/Immortal.h"
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/draw/systems/DirectionComponents.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/ground/IdentityComponents.h"
#include "game/root/access/EntityCommonManager.h"
#include "game/root/creators/CreatorPlacement.h"
#include "kernel/assets/AddressEntityManager.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/MeshUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using namespace CreatorPlacement;
using Key = Entity2DCreator::Key;
using Parameter = Entity2DCreator::Parameter;
using EntitiesFunc = Entity2DCreator::EntitiesFunc;
using TextureHandle = Material2DAssistor::TextureHandle;

constexpr int mc_FillBatch = 64;
constexpr int mc_SpawnBatch = 128;
constexpr float mc_LayerOffset = 0.1f;

// The values of meshIndex are positions in meshes, so the two are filled and cleared together. A
// mesh is never removed on its own, since that would shift the positions of the later ones.
struct CreatorState
{
    RenderMeshDescription description;
    std::vector<Ref<Mesh>> meshes;
    std::unordered_map<Key, int> meshIndex;
};

CreatorState& State()
{
    return Immortal<CreatorState>();
}

/// A material copy whose texture was loaded for the entities that get it.
struct LoadedMaterial
{
    Ref<Material> material;
    TextureHandle handle;
};

EntityManager& Entities()
{
    return EntityWorldManager::GetEntityManager();
}

/// What every 2D entity is given, in this order.
void BornBase(EntityManager& entities, Entity entity, const Key& key, const Parameter& parameter,
              const Ref<Material>& material, const LoadedMaterial* loaded)
{
    // Asked for before meshes is read, because the first use of a size appends its mesh to that
    // list.
    const int index = Entity2DCreator::GetIndex(key);
    const CreatorState& state = State();
    entities.Add(entity, state.description.Make(state.meshes[static_cast<std::size_t>(index)], material));
    if (loaded)
    {
        // Only an entity with a loaded copy carries the handle, the material and the release tag.
        // One with a shared material gets none of them, so its removal has nothing to give back.
        AddressEntityManager::Add(entity, {loaded->handle, loaded->material});
        entities.Add<AddressReleaseTag>(entity);
    }
    BaseManager::Born(entities, entity);
    // In a group this is the same place for each member; Fill, or the parallel loop of
    // CreateEntitiesBK, moves them afterwards.
    BaseManager::BornTransform(entities, entity, parameter.matrixParam.position,
                               Quaternion(1.0f, 0.0f, 0.0f, 0.0f), parameter.matrixParam.scale);
    entities.Add(entity, EntityMeshBounds{Entity2DCreator::CreateBounds(key, parameter.matrixParam.anchor)});
    entities.Add(entity, UniqueIDComponent{UniqueIdentifyManager::GenerateID()});
    const LayerParam& layer = parameter.layerParam;
    if (layer.addLayer)
        entities.Add(entity, LayerAutoYZComponent{.autoMode = layer.autoMode,
                                                  .adjustMode = LayerAdjustMode::OffsetYZ,
                                                  .offset = mc_LayerOffset,
                                                  .fix = layer.fix,
                                                  .z = 0.0f});
}

// Needs an entity that already exists, as no command buffer is passed that could resolve a
// placeholder. CreateEntitiesBK therefore adds its bars after the playback.
void AddBar(Entity entity, const Entity2DCreator::HealthBarParam& bar)
{
    HealthBarEntityCreator::AddHealthBarEntity(entity, {bar.barType, bar.barPos});
    EntityCommonManager::AddTag<ForceFlipTag>(entity);
}

void Born(EntityManager& entities, Entity entity, const Key& key, const Parameter& parameter,
          const Ref<Material>& material, const LoadedMaterial* loaded)
{
    // The base comes before the bar, so the entity already has its transform when the bar is
    // attached to it.
    BornBase(entities, entity, key, parameter, material, loaded);
    if (parameter.barParam.addBar)
        AddBar(entity, parameter.barParam);
}

/// The position of a group's entity by the parameter's fill mode.
Vector3 FillPosition(const Parameter& parameter, float radius, int index, int count, XorShift random)
{
    const Vector3& center = parameter.matrixParam.position;
    switch (parameter.fillMode)
    {
    case 0:
    {
        // Dropping z from a three-dimensional direction puts points inside the circle and not just
        // on its edge. With a radius of 10, the direction (0.6, 0, 0.8) lands 6 to the side of the
        // centre.
        const Vector3 direction = random.Direction();
        return {center.x + direction.x * radius, center.y + direction.y * radius, center.z};
    }
    case 1:
    {
        // The angle is asked for by index and group size, so the random generator goes unused in
        // this mode.
        const float angle = RingAngle(index, count);
        return {center.x + radius * Cos(angle), center.y + radius * Sin(angle), center.z};
    }
    default:
        // Neither the centre nor the radius counts here, so the whole group lands on one point.
        return Vector3(0.0f);
    }
}

/// Only the local transforms; the world matrices keep the parameter's position until the transforms run.
void Fill(EntityManager& entities, std::span<const Entity> group, float radius, const Parameter& parameter)
{
    // One seed serves the whole call. Each entity's index is combined with it for a generator of
    // its own, so the workers share no random state.
    const std::uint32_t seed = TimeSeed();
    const int count = static_cast<int>(group.size());
    Parallel::For(
        count,
        [&](int index) {
            const Entity entity = group[static_cast<std::size_t>(index)];
            // An entity without a local transform is skipped. Each pass writes only its own
            // entity's component and adds or removes none, so the parallel loop makes no
            // structural changes.
            if (LocalTransform* const transform = entities.Find<LocalTransform>(entity))
                *transform = {FillPosition(parameter, radius, index, count,
                                           GeneratorFor(seed, static_cast<std::uint32_t>(entity.index))),
                              Quaternion(1.0f, 0.0f, 0.0f, 0.0f), parameter.matrixParam.scale};
        },
        mc_FillBatch);
}

/// Destroys a call's template entity on every path.
class TemplateEntity
{
public:
    // Creates an entity with no components asked for. MakeGroup copies it as it is, while
    // CreateEntitiesBK gives it the full base first.
    explicit TemplateEntity(EntityManager& entities) : m_Entities(entities), m_Entity(entities.Create()) {}
    // A copy of this object would destroy the same entity a second time.
    TemplateEntity(const TemplateEntity&) = delete;
    ~TemplateEntity() { m_Entities.Destroy(m_Entity); }

    Entity Get() const { return m_Entity; }

private:
    EntityManager& m_Entities;
    Entity m_Entity;
};

// Expects a valid key, a positive count and a callback that is set. Both callers check this
// beforehand, and the callback is called here without a test.
void MakeGroup(const Key& key, int count, float radius, const Ref<Material>& material,
               const LoadedMaterial* loaded, const Parameter& parameter, const EntitiesFunc& callback)
{
    EntityManager& entities = Entities();
    // Declared before the commands, so it is destroyed after them, whether the call ends normally
    // or by an exception.
    const TemplateEntity source(entities);
    const TemporaryCommands commands;
    {
        const std::vector<Entity> group = entities.Instantiate(source.Get(), count);
        for (const Entity entity : group)
            Born(entities, entity, key, parameter, material, loaded);
        // Needs the local transforms that Born has just added, and comes before the callback so
        // that the callback reads the final local positions.
        Fill(entities, group, radius, parameter);
        // The list ends with this block, before the playback, so nothing recorded here may still
        // refer to the span.
        callback(commands.Buffer(), group);
    }
    commands.Playback(entities);
}

// Returns the entity once the callback's commands have been applied to it. Without a callback no
// buffer is made.
Entity MakeOne(const Key& key, const Ref<Material>& material, const LoadedMaterial* loaded,
               const Parameter& parameter, const Entity2DCreator::EntityFunc& callback)
{
    EntityManager& entities = Entities();
    const Entity entity = entities.Create();
    Born(entities, entity, key, parameter, material, loaded);
    if (callback)
    {
        const TemporaryCommands commands;
        callback(commands.Buffer(), entity);
        commands.Playback(entities);
    }
    return entity;
}

/// Asks the assistor for a textured copy and hands it to `make` once it has arrived, unless the world has
/// exited meanwhile; then the copy and the texture go back at once.
template <class MatParameter, class Make>
void WithLoadedMaterial(const MatParameter& matParameter, Make make)
{
    // The maker is moved into the stored function, as the copy may arrive after this call has
    // returned.
    Material2DAssistor::CreateMaterialAsync(
        matParameter, Material2DAssistor::Created(
                          [make = std::move(make)](Ref<Material> material, const TextureHandle& handle) {
                              if (!EntityWorldManager::Initialized())
                              {
                                  // No entity will carry the pair, so nothing else would give them
                                  // back.
                                  Destroy(material);
                                  AddressManager::Release(handle);
                                  return;
                              }
                              // Lives only for this call. The makers get its address and must not
                              // keep it.
                              const LoadedMaterial loaded{material, handle};
                              make(loaded);
                          }));
}

template <class MatParameter>
void CreateOneAsync(const Key& key, const MatParameter& matParameter, const Parameter& parameter,
                    Entity2DCreator::EntityFunc callback)
{
    // Checked before the load starts, so an invalid key loads no texture and its callback is never
    // called.
    if (!key.IsValid())
        return;
    // Key and parameter are captured by value, since the caller's objects may be gone when the
    // material arrives. The entity that MakeOne returns is dropped, so the callback is the only
    // way for the caller to learn of it.
    WithLoadedMaterial(matParameter,
                       [key, parameter, callback = std::move(callback)](const LoadedMaterial& loaded) {
                           MakeOne(key, loaded.material, &loaded, parameter, callback);
                       });
}

template <class MatParameter>
void CreateGroupAsync(const Key& key, int count, float radius, const MatParameter& matParameter,
                      const Parameter& parameter, EntitiesFunc callback)
{
    // A group without a callback is not made at all, whereas CreateOneAsync makes its entity even
    // when the callback is empty.
    if (!key.IsValid() || count <= 0 || !callback)
        return;
    WithLoadedMaterial(matParameter, [key, count, radius, parameter,
                                      callback = std::move(callback)](const LoadedMaterial& loaded) {
        MakeGroup(key, count, radius, loaded.material, &loaded, parameter, callback);
    });
}

Entity2DCreator::EntityFunc WithoutBuffer(Entity2DCreator::EntityCallback callback)
{
    // An empty callback has to stay empty. Wrapped in the lambda it would look as if it were set,
    // and MakeOne would go on to call it.
    if (!callback)
        return {};
    return [callback = std::move(callback)](const CommandBuffer&, Entity entity) { callback(entity); };
}

} // namespace

// Makes no mesh; each one comes with the first use of its size. The general and elite bars are
// given the same material id and key, and only the player's differ.
void Entity2DCreator::Initialize()
{
    State().description = RenderMeshDescription{};
    HealthBarEntityCreator::Initialize({.playerMatID = 5,
                                        .generalMatID = 6,
                                        .eliteMatID = 6,
                                        .playerKey = {3, 1},
                                        .generalKey = {2, 1},
                                        .eliteKey = {2, 1}});
}

// Leaves the render description in place, as Initialize sets it afresh.
void Entity2DCreator::Exit()
{
    HealthBarEntityCreator::Exit();
    ClearMeshs();
}

// Numbering starts again at 0 afterwards, so an index obtained earlier may name another mesh or
// none.
void Entity2DCreator::ClearMeshs()
{
    State().meshes.clear();
    State().meshIndex.clear();
}

int Entity2DCreator::GetIndex(const Key& key)
{
    CreatorState& state = State();
    // The length of the list before the append is the index of the mesh about to be added: the
    // first key gets 0, the second 1. For a known key try_emplace changes nothing and the stored
    // index is returned.
    const auto [entry, added] = state.meshIndex.try_emplace(key, static_cast<int>(state.meshes.size()));
    if (added)
    {
        state.meshes.push_back(
            MeshUtils::Create2DMesh(static_cast<float>(key.width), static_cast<float>(key.height)));
        LogManager::Info(fmt::format("Entity2DCreator add index: {}{}", entry->second, key.Log()));
    }
    return entry->second;
}

// A view of the live list. A new size in GetIndex or a call of ClearMeshs invalidates it.
std::span<const Ref<Mesh>> Entity2DCreator::Meshes()
{
    return State().meshes;
}

// A key of 3 by 1 gives half extents of 1.5 and 0.5, with no depth.
Bounds Entity2DCreator::CreateBounds(const Key& key, Vector2)
{
    return {Vector3(0.0f),
            Vector3(static_cast<float>(key.width) / 2.0f, static_cast<float>(key.height) / 2.0f, 0.0f)};
}

Entity Entity2DCreator::CreateEntity(const Key& key, int materialID, const Parameter& parameter)
{
    return CreateEntity(key, materialID, parameter, EntityFunc{});
}

Entity Entity2DCreator::CreateEntity(const Key& key, int materialID, const Parameter& parameter,
                                     const EntityFunc& callback)
{
    // Key and material are checked before an entity is created, so a refused call adds nothing to
    // the world and skips the callback.
    if (!key.IsValid())
        return {};
    const Ref<Material> material = Material2DAssistor::GetMaterial(materialID);
    if (!material)
        return {};
    // The null pointer stands for a shared material, which has no texture handle to pass on.
    return MakeOne(key, material, nullptr, parameter, callback);
}

void Entity2DCreator::CreateEntityAsync(const Key& key, const StaticParameter& matParameter,
                                        const Parameter& parameter, EntityCallback callback)
{
    CreateOneAsync(key, matParameter, parameter, WithoutBuffer(std::move(callback)));
}

void Entity2DCreator::CreateEntityAsync(const Key& key, const StaticParameter& matParameter,
                                        const Parameter& parameter, EntityFunc callback)
{
    CreateOneAsync(key, matParameter, parameter, std::move(callback));
}

void Entity2DCreator::CreateEntityAsync(const Key& key, const DynamicParameter& matParameter,
                                        const Parameter& parameter, EntityCallback callback)
{
    CreateOneAsync(key, matParameter, parameter, WithoutBuffer(std::move(callback)));
}

void Entity2DCreator::CreateEntityAsync(const Key& key, const DynamicParameter& matParameter,
                                        const Parameter& parameter, EntityFunc callback)
{
    CreateOneAsync(key, matParameter, parameter, std::move(callback));
}

// The group is complete, its callback has run and its commands are applied when this returns,
// unlike in the overloads that load a texture first. Bad arguments end the call silently.
void Entity2DCreator::CreateEntities(const Key& key, int count, float radius, int materialID,
                                     const Parameter& parameter, const EntitiesFunc& callback)
{
    if (!callback || count <= 0 || !key.IsValid())
        return;
    const Ref<Material> material = Material2DAssistor::GetMaterial(materialID);
    if (!material)
        return;
    MakeGroup(key, count, radius, material, nullptr, parameter, callback);
}

void Entity2DCreator::CreateEntities(const Key& key, int count, float radius,
                                     const StaticParameter& matParameter, const Parameter& parameter,
                                     EntitiesFunc callback)
{
    CreateGroupAsync(key, count, radius, matParameter, parameter, std::move(callback));
}

void Entity2DCreator::CreateEntities(const Key& key, int count, float radius,
                                     const DynamicParameter& matParameter, const Parameter& parameter,
                                     EntitiesFunc callback)
{
    CreateGroupAsync(key, count, radius, matParameter, parameter, std::move(callback));
}

// Prepares the template once and lets parallel work record one copy command per entity. The copies
// come into being only at the playback.
void Entity2DCreator::CreateEntitiesBK(const Key& key, int count, float radius, int materialID,
                                       const Parameter& parameter, const EntitiesFunc& callback)
{
    if (!callback || count <= 0 || !key.IsValid())
        return;
    const Ref<Material> material = Material2DAssistor::GetMaterial(materialID);
    if (!material)
        return;

    EntityManager& entities = Entities();
    const TemplateEntity source(entities);
    // The template goes at the end of the call, so only the copies get bars.
    BornBase(entities, source.Get(), key, parameter, material, nullptr);

    // Declared after the template, which must still exist when the recorded copies are played
    // back.
    const TemporaryCommands commands;
    std::vector<Entity> group(static_cast<std::size_t>(count));
    {
        // A copy starts with the template's id, so a separate one is drawn for each of them, in a
        // single call ahead of the parallel loop.
        const std::vector<std::uint32_t> ids = UniqueIdentifyManager::GenerateID(count);
        const ParallelCommands writer = commands.Buffer().Parallel();
        const std::uint32_t seed = TimeSeed();
        const Vector3& center = parameter.matrixParam.position;
        const Entity original = source.Get();
        Parallel::For(
            count,
            [&](int index) {
                const Entity entity = writer.Instantiate(index, original);
                // Seeded by the loop index, since the placeholder does not yet have the index of a
                // live entity that Fill relies on.
                const Vector3 direction = GeneratorFor(seed, static_cast<std::uint32_t>(index)).Direction();
                const LocalTransform local{
                    {center.x + direction.x * radius, center.y + direction.y * radius, center.z},
                    Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                    parameter.matrixParam.scale};
                writer.Set(index, entity, local);
                // The world matrix is set as well, so a copy does not keep the template's place
                // until the transforms run.
                writer.Set(index, entity, LocalToWorld{local.ToMatrix()});
                writer.Set(index, entity, UniqueIDComponent{ids[static_cast<std::size_t>(index)]});
                // The list already has its full length and each pass writes only its own slot, so
                // the workers need no lock.
                group[static_cast<std::size_t>(index)] = entity;
            },
            mc_SpawnBatch);
        callback(commands.Buffer(), group);
    }
    // The list goes along so that its placeholders are replaced by the created entities, which the
    // bars below need.
    commands.Playback(entities, group);
    if (parameter.barParam.addBar)
    {
        for (const Entity entity : group)
            AddBar(entity, parameter.barParam);
    }
}

} // namespace Orvane
