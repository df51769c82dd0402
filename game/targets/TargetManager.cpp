/*
 * Entities become targets or finders by having components recorded through the writer that the
 * caller passes in. The target point is held in a static copy and, when the managing system can be
 * reached, written through it to the singleton entity. Layer lists are merged into a single mask.
 */
#include "game/targets/TargetManager.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <fmt/format.h>

namespace Orvane
{

namespace
{

const SharedEntityPart<TargetPointComponent> targetPoint{SharedEntity::Static};

} // namespace

std::string TargetElement::Log() const
{
    return fmt::format("TE( {0}-{1}-({2:.2f}, {3:.2f}, {4:.2f}) )", uniqueID, entity.index, position.x,
                       position.y, position.z);
}

void TargetManager::Born(Engine::EntityWriterRef writer, Engine::Entity entity)
{
    writer.Add<TargetBufElement>(entity);
    writer.Add(entity, TargetComponent{});
}

void TargetManager::BornTag(Engine::EntityWriterRef writer, Engine::Entity entity)
{
    writer.Add<TargetTag>(entity);
}

void TargetManager::BornLayer(Engine::EntityWriterRef writer, Engine::Entity entity, TargetLayer layers)
{
    writer.Add(entity, TargetLayerComponent{layers});
}

void TargetManager::BornFind(Engine::EntityWriterRef writer, Engine::Entity entity, float findDist)
{
    // The radius is stored squared, 8 as 64, so that finders can compare squared distances without
    // a root.
    writer.Add(entity, TargetRangeComponent{findDist * findDist});
    writer.Add<TargetRangeFindTag>(entity);
    // The tag is added first and then disabled, since it must be present for a later switch to
    // turn the search on.
    writer.SetEnabled<TargetRangeFindTag>(entity, false);
}

void TargetManager::Reset(Engine::Entity entity)
{
    EntityCommonSystem::ClearBufferElement<TargetBufElement>(entity);
}

void TargetManager::AdjustTargetPoint(TargetState state, Engine::Entity target, const Engine::Vector3& point)
{
    ms_TargetPoint = {state, target, point};
    if (auto* const system = EntityWorldManager::TryGetSystem<TargetManageSystem>())
        system->AdjustTargetPoint(ms_TargetPoint);
}

TargetLayer TargetUtils::ConvertLayer(std::span<const TargetLayer> layers)
{
    TargetLayer sum = TargetLayer::None;
    for (const TargetLayer layer : layers)
        sum = sum | layer;
    return sum;
}

TargetLayer TargetUtils::ConvertLayer(std::span<const int> layers)
{
    std::int32_t sum = 0;
    // Each number is taken as a mask, not as a bit position: 1 and 4 give 5, and a repeated value
    // changes nothing.
    for (const int layer : layers)
        sum |= layer;
    return static_cast<TargetLayer>(sum);
}

Engine::Entity TargetManageSystem::AdjustTargetPoint(const TargetPointComponent& targetPoint)
{
    const Engine::Entity entity = Entities().SingletonEntity<TargetPointComponent>();
    // The singleton is only overwritten, never created here; a failed write comes back as a null
    // entity, which AdjustTargetPoint of the manager ignores.
    if (!Entities().Set(entity, targetPoint))
        return {};
    return entity;
}

} // namespace Orvane
