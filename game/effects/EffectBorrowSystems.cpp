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

} // namespace Orvane
