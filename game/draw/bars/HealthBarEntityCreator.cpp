/*
 * Builds health bar entities from a registry of bar types. `Initialize` binds the shader
 * properties and stores a quad mesh, a material id and bounds for each type;
 * `CreateHealthBarEntity` then looks the type up and adds the render, transform and property
 * components to a new entity, and `AddHealthBarEntity` also ties it to an owner. The registry is
 * one state shared by the static methods, so `Initialize` has to come before the first bar.
 */
#include "game/draw/bars/HealthBarEntityCreator.h"

#include "engine/base/Immortal.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/draw/systems/Material2DAssistor.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/world/MeshUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

using BarType = HealthBarEntityCreator::BarType;
using BarParameter = HealthBarEntityCreator::BarParameter;

struct CreatorState
{
    RenderMeshDescription description;
    // The `meshIndex` of a parameter points into this vector, so the two containers grow and are
    // cleared together.
    std::vector<Ref<Mesh>> meshes;
    std::map<BarType, BarParameter> parameters;
};

CreatorState& State()
{
    return Immortal<CreatorState>();
}

/// The shader reads the bars' fill and visibility from these per instance.
void BindBarProperties()
{
    EntityMeshProperties::Bind<HPropertyHealthComponent>("_Health");
    EntityMeshProperties::Bind<HPropertyShowComponent>("_Show");
}

} // namespace

void HealthBarEntityCreator::Initialize(const InitParameter& parameter)
{
    State().description = RenderMeshDescription{};
    BindBarProperties();
    AddParameter(BarType::Player, parameter.playerMatID, parameter.playerKey);
    AddParameter(BarType::General, parameter.generalMatID, parameter.generalKey);
    AddParameter(BarType::Elite, parameter.eliteMatID, parameter.eliteKey);
}

void HealthBarEntityCreator::Exit()
{
    State().meshes.clear();
    State().parameters.clear();
}

Entity HealthBarEntityCreator::CreateHealthBarEntity(const Parameter& parameter)
{
    const Entity entity = EntityWorldManager::GetEntityManager().Create();
    AddData(entity, parameter);
    return entity;
}

Entity HealthBarEntityCreator::AddHealthBarEntity(Entity parent, const Parameter& parameter)
{
    const Entity bar = CreateHealthBarEntity(parameter);
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    entities.Add(bar, Parent{parent});
    // The tag lets `HealthUISystem` pick the owner. That system then looks for the bar among the
    // owner's children and passes over one that stayed empty, as it lacks the property components.
    entities.Add<HealthUITag>(parent);
    return bar;
}

// The pointer stays valid while further types are added, since the nodes of a map do not move, but
// not past `Exit`.
const BarParameter* HealthBarEntityCreator::FindParameter(BarType barType)
{
    const auto found = State().parameters.find(barType);
    return found != State().parameters.end() ? &found->second : nullptr;
}

// A view of the vector, not a copy: adding a type or calling `Exit` invalidates it.
std::span<const Ref<Mesh>> HealthBarEntityCreator::Meshes()
{
    return State().meshes;
}

void HealthBarEntityCreator::AddParameter(BarType barType, int materialID, const Entity2DKey& key)
{
    CreatorState& state = State();
    // Checked before a mesh is made, so a repeated type leaves no unused quad behind.
    if (state.parameters.contains(barType))
    {
        LogManager::Error(fmt::format("HealthBarEntityCreator repeat add parameter: {}", barType));
        return;
    }
    const float width = static_cast<float>(key.width);
    const float height = static_cast<float>(key.height);
    state.meshes.push_back(MeshUtils::Create2DMesh(width, height));
    // The index is read after the push, so the third type gets 2. The bounds take half sizes: a
    // key of 40 by 8 gives 20, 4 and 0.
    state.parameters.emplace(
        barType, BarParameter{.meshIndex = static_cast<int>(state.meshes.size()) - 1,
                              .materialID = materialID,
                              .key = key,
                              .bound = {Vector3(0.0f), Vector3(width * 0.5f, height * 0.5f, 0.0f)}});
    LogManager::Debug(fmt::format("HealthBarEntityCreator add parameter: {}", barType));
}

void HealthBarEntityCreator::AddData(Entity entity, const Parameter& parameter)
{
    const BarParameter* const bar = FindParameter(parameter.barType);
    if (!bar)
    {
        LogManager::Error(
            fmt::format("HealthBarEntityCreator get a nonexistent parameter: {}", parameter.barType));
        return;
    }
    // Both lookups come before the first component is added, so a failed one leaves the entity
    // without any of the bar's parts.
    const Ref<Material> material = Material2DAssistor::GetMaterial(bar->materialID);
    if (!material)
        return;

    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const CreatorState& state = State();
    entities.Add(entity,
                 state.description.Make(state.meshes[static_cast<std::size_t>(bar->meshIndex)], material));
    BaseManager::BornTag(entities, entity);
    BaseManager::BornTransform(entities, entity, parameter.position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                               1.0f);
    entities.Add(entity, EntityMeshBounds{bar->bound});
    entities.Add(entity, HPropertyHealthComponent{1.0f});
    entities.Add(entity, HPropertyShowComponent{0.0f});
}

} // namespace Orvane
