#include "game/effects/EffectBorrowSystems.h"

namespace Orvane
{

using namespace Engine;

void EffectSimpleBorrowSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    Buffer<EffectSimpleBufElement>* const mailbox = Entities().Singleton<EffectSimpleBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    std::vector<EffectSimpleBorrow> requests;
    requests.reserve(mailbox->size() + 1);
    for (const EffectSimpleBufElement& element : *mailbox)
        requests.push_back(element.data);
    mailbox->clear();

    for (const EffectSimpleBorrow& request : requests)
    {
        if (request.effectID < 1 || request.effectCount < 1 || request.scale == 0.0f)
            continue;
        const EntityEffectPool::SimpleParameter parameter{.effectID = request.effectID,
                                                          .duration = request.duration,
                                                          .scale = request.scale,
                                                          .position = request.position,
                                                          .parent = request.parent};
        if (request.effectCount > 1)
            EntityEffectPool::BorrowSimpleEffects(request.effectCount, parameter);
        else
            EntityEffectPool::BorrowSimpleEffect(parameter);
    }
}

void EffectSkillBorrowSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    Buffer<EffectSkillBufElement>* const mailbox = Entities().Singleton<EffectSkillBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    std::vector<EffectSkillBorrow> requests;
    requests.reserve(mailbox->size() + 1);
    for (const EffectSkillBufElement& element : *mailbox)
        requests.push_back(element.data);
    mailbox->clear();

    for (const EffectSkillBorrow& request : requests)
    {
        // A scale below 0 passes here and is refused by the pool, with its message.
        if (request.skillID < 1 || request.scale == 0.0f)
            continue;
        const ComponentTypes& tags = request.addTags;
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
    }
}

} // namespace Orvane
