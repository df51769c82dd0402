/*
 * Turns queued simple and skill effect requests into calls on EntityEffectPool. Both systems take
 * the same path: stop on a step without time, find the entity that holds the mailbox buffer, and
 * hand the queued elements to a lambda that filters them and passes them on. Simple requests are
 * copied into a pool parameter, while skill requests go over whole, with callbacks that tag what
 * was spawned.
 */
#include "game/effects/EffectBorrowSystems.h"

#include "game/core/lifecycle/MailboxDrain.h"

namespace Orvane
{

using namespace Engine;

void EffectSimpleBorrowSystem::OnUpdate()
{
    // The negated test also stops a NaN delta. Returning before the drain leaves the mailbox
    // untouched, so its requests wait for a later step.
    if (!(Time().deltaTime > 0.0f))
        return;
    DrainQueued<EffectSimpleBufElement>(
        Entities(), Entities().SingletonEntity<EffectSimpleBufElement>(), "simple effect",
        [](const EffectSimpleBufElement& element) {
            const EffectSimpleBorrow& request = element.data;
            // A default-constructed request has 0 in all three fields and is dropped here. Only a
            // scale of exactly 0 is refused, so a negative one goes on to the pool.
            if (request.effectID < 1 || request.effectCount < 1 || request.scale == 0.0f)
                return;
            const EntityEffectPool::SimpleParameter parameter{.effectID = request.effectID,
                                                              .duration = request.duration,
                                                              .scale = request.scale,
                                                              .position = request.position,
                                                              .parent = request.parent};
            if (request.effectCount > 1)
                EntityEffectPool::BorrowSimpleEffects(request.effectCount, parameter);
            else
                EntityEffectPool::BorrowSimpleEffect(parameter);
        });
}

void EffectSkillBorrowSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    DrainQueued<EffectSkillBufElement>(
        Entities(), Entities().SingletonEntity<EffectSkillBufElement>(), "skill effect",
        [](const EffectSkillBufElement& element) {
            const EffectSkillBorrow& request = element.data;
            // A scale below 0 passes here and is refused by the pool, with its message.
            if (request.skillID < 1 || request.scale == 0.0f)
                return;
            const ComponentTypes& tags = request.addTags;
            // Capturing the reference by value copies the tag list, so the callbacks do not depend
            // on the mailbox element.
            const EntityEffectPool::SingleFunc single = [tags](const CommandBuffer& commands, Entity entity) {
                if (!tags.empty())
                    commands.Add(entity, ComponentTypeSpan(tags));
            };
            const EntityEffectPool::MultiFunc multi = [tags](const CommandBuffer& commands,
                                                             std::span<const Entity> entities) {
                if (tags.empty())
                    return;
                for (const Entity entity : entities)
                    commands.Add(entity, ComponentTypeSpan(tags));
            };
            EntityEffectPool::BorrowSkillEffects(request, single, multi);
        });
}

} // namespace Orvane
