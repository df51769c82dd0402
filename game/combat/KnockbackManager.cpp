/*
 * Gives an entity the tags and components that KnockbackSystem selects on, and can switch off its
 * request and running state.
 */
#include "game/combat/KnockbackManager.h"

#include "game/core/access/EntityCommonSystem.h"

namespace Orvane
{

using namespace Engine;

void KnockbackManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add<KnockbackTag>(entity);
    writer.Add<KnockedTag>(entity);
    writer.Add<IgnoreKnockbackTag>(entity);
    writer.SetEnabled<KnockbackTag>(entity, false);
    writer.SetEnabled<KnockedTag>(entity, false);
    writer.SetEnabled<IgnoreKnockbackTag>(entity, false);
    writer.Add(entity, KnockbackDefComponent{parameter.def});
    // The zero duration makes KnockbackSystem refuse this request, so KnockbackTag has no lasting
    // effect until a real one is written.
    writer.Add(entity, KnockEventComponent{});
    writer.Add(entity, KnockbackComponent{.audioID = parameter.audioID});
}

void KnockbackManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<KnockbackTag>(entity, false);
    EntityCommonSystem::SetComponentEnabled<KnockedTag>(entity, false);
}

} // namespace Orvane
