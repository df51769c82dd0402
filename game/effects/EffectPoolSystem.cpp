/*
 * Queues scene-object effects and plays them later from the default pool. Effect only appends to
 * the mailbox buffer; OnUpdate drains that buffer and borrows from the pool, so callers need not
 * touch the pool themselves.
 */
#include "game/effects/EffectPoolSystem.h"

#include "engine/scene/Transform.h"
#include "game/core/lifecycle/MailboxDrain.h"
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
    const Entity mailbox = Entities().SingletonEntity<EffectPoolBufElement>();
    // Tested before the drain, so a paused step, or one without the parameter singleton, leaves
    // the requests queued.
    if (!param || param->worldPause)
        return;

    // Without a pool the requests are dropped all the same.
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    DrainQueued<EffectPoolBufElement>(Entities(), mailbox, "effect pool",
                                      [&](const EffectPoolBufElement& request) {
                                          if (!pool || request.effectID <= 0)
                                              return;
                                          // The callback holds a copy of the request, so the
                                          // position and rotation do not depend on the mailbox
                                          // element when the transform arrives. The transform can
                                          // be null, hence the test before it is placed.
                                          pool->Borrow(request.effectID, [request](Ref<Transform> effect) {
                                              if (!effect)
                                                  return;
                                              effect->SetPosition(request.position);
                                              effect->SetRotation(request.rotation);
                                          });
                                      });
}

} // namespace Orvane
