/*
 * Works out the local z of entities from their y or a fixed value, in parallel, and takes the
 * component off those that want it done once.
 */
#include "game/draw/systems/LayerAutoYZSystem.h"

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/World.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

using namespace Engine;

void LayerAutoYZSystem::RefreshZJob::Execute(int entityIndexInQuery, Entity entity,
                                             const LayerAutoYZComponent& layer,
                                             LocalTransform& transform) const
{
    switch (layer.adjustMode)
    {
    case LayerAdjustMode::OffsetYZ:
    {
        const float scaled = transform.position.y * layer.offset;
        // With y 30, offset 0.1 and fix -5 this gives 3 - 5 = -2.
        transform.position.z = scaled + layer.fix;
        break;
    }
    case LayerAdjustMode::FixedZ:
        transform.position.z = layer.z;
        break;
    }
    // The removal is recorded for later, as changing an entity's components during the parallel
    // walk would disturb the iteration. Once applied, the entity no longer matches the query.
    if (layer.autoMode == LayerAutoMode::Once)
        commands.Remove<LayerAutoYZComponent>(entityIndexInQuery, entity);
}

void InterlayerBaker::Bake(const InterlayerAuthoring& /*authoring*/)
{
    Entities().Add(GetEntity(TransformUsage::Dynamic), InterlayerTag{});
}

void LayerAutoYZSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void LayerAutoYZSystem::OnUpdate()
{
    // The negated test also skips a NaN delta.
    if (!(Time().deltaTime > 0.0f))
        return;
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (!param || param->ignoreLayer)
        return;

    const RefreshZJob job{EndOfSimulationCommands().Parallel()};
    m_Query.ForEachParallel(
        [&job](Entity entity, int entityIndexInQuery, const LayerAutoYZComponent& layer,
               LocalTransform& transform) { job.Execute(entityIndexInQuery, entity, layer, transform); });
}

} // namespace Orvane
