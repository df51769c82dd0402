/*
 * Builds the flicker component and attaches it, either through a writer at birth or through the
 * access facade on a living entity.
 */
#include "game/combat/FlickerManager.h"

#include "game/core/access/EntityCommonSystem.h"

namespace Orvane
{

using namespace Engine;

FlickerComponent FlickerManager::Flicker(const Parameter& parameter)
{
    return {.state = 0,
            .time = 0.0f,
            .prepareTime = parameter.prepareTime,
            .backTime = parameter.backTime,
            .recoverTime = parameter.recoverTime,
            .lastPosition = Vector3(0.0f)};
}

void FlickerManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<FlickerHitTag>(entity);
    writer.SetEnabled<FlickerHitTag>(entity, false);
    writer.Add(entity, Flicker(parameter));
}

// Moves the entity only and leaves its component as it was, so callers must replace or remove that
// component straight afterwards.
void FlickerManager::ShowNow(Entity entity)
{
    FlickerComponent flicker;
    if (EntityCommonSystem::QueryComponent(entity, flicker) && flicker.IsHidden())
        EntityCommonSystem::SetPosition(entity, flicker.lastPosition);
}

void FlickerManager::ToolAddData(Entity entity, const Parameter& parameter)
{
    // This has to come first, because the saved position is held in the component that the next
    // call overwrites.
    ShowNow(entity);
    EntityCommonSystem::AddComponent(entity, Flicker(parameter));
}

void FlickerManager::ToolRemoveData(Entity entity)
{
    ShowNow(entity);
    EntityCommonSystem::RemoveComponent<FlickerComponent>(entity);
}

} // namespace Orvane
