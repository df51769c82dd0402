#include "game/effects/EffectPoolSystem.h"

#include "engine/scene/Transform.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <vector>

namespace Orvane
{

using namespace Engine;

void EffectPoolSystem::Effect(std::int32_t effectID, const Vector3& position, const Quaternion& rotation)
{
    if (effectID <= 0)
        return;
    if (Buffer<EffectPoolBufElement>* const mailbox = Entities().Singleton<EffectPoolBufElement>())
        mailbox->push_back({effectID, position, rotation});
}

void EffectPoolSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    Buffer<EffectPoolBufElement>* const mailbox = Entities().Singleton<EffectPoolBufElement>();
    if (!param || !mailbox || param->worldPause || mailbox->empty())
        return;

    // The pool calls back at once; a copy keeps the walk safe from requests queued meanwhile.
    const std::vector<EffectPoolBufElement> requests(mailbox->begin(), mailbox->end());
    mailbox->clear();
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (!pool)
        return;
    for (const EffectPoolBufElement& request : requests)
    {
        if (request.effectID <= 0)
            continue;
        pool->Borrow(request.effectID, [request](Ref<Transform> effect) {
            if (!effect)
                return;
            effect->SetPosition(request.position);
            effect->SetRotation(request.rotation);
        });
    }
}

} // namespace Orvane
