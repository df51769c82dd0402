/*
 * Two systems keep target references usable. The first clears references to dying or ghost
 * entities, in target components and then in the buffers, with one shared test for both. The
 * second reads the current target that remains and writes a direction for each pursuer. Both skip
 * steps in which no time passes.
 */
#include "game/targets/TargetVerifySystem.h"

#include <cmath>
#include <limits>

namespace Orvane
{

bool TargetVerifySystem::VerifyTargetJob::Gone(Engine::Entity target) const
{
    // DieTag counts only while it is enabled, whereas the mere presence of GhostTag is enough.
    return entities->IsEnabled<DieTag>(target) || entities->Has<GhostTag>(target);
}

void TargetVerifySystem::VerifyTargetJob::Execute(Engine::Entity entity, TargetComponent& target) const
{
    // The standing target is checked first because the current one may fall back on it. If both
    // name the same dying entity, this clears the first, and an opponent then falls back on null
    // instead of the dying entity.
    if (target.primary && Gone(target.primary))
        target.primary = {};
    if (target.entity && Gone(target.entity))
        target.entity = entities->Has<OpponentTag>(entity) ? target.primary : Engine::Entity{};
}

void TargetVerifySystem::VerifyBufferJob::Execute(Engine::Buffer<TargetBufElement>& targets) const
{
    const VerifyTargetJob test{entities};
    // Null entries are removed along with the gone ones.
    std::erase_if(targets, [&test](const TargetBufElement& element) {
        return !element.entity || test.Gone(element.entity);
    });
}

void TargetVerifySystem::OnCreate()
{
    Require<TargetComponent>();
}

void TargetVerifySystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const VerifyTargetJob verify{&Entities()};
    m_TargetQuery.ForEachParallel(
        [&verify](Engine::Entity entity, TargetComponent& target) { verify.Execute(entity, target); });
    const VerifyBufferJob verifyBuffer{&Entities()};
    m_BufferQuery.ForEachParallel(
        [&verifyBuffer](Engine::Buffer<TargetBufElement>& targets) { verifyBuffer.Execute(targets); });
}

void TargetToDirectionSystem::PursuerJob::Execute(const Engine::LocalToWorld& transform,
                                                  const TargetComponent& target,
                                                  MoveTurnComponent& turn) const
{
    if (!target.entity)
        return;
    const Engine::LocalToWorld* const targetTransform = worldLookup.Find(target.entity);
    if (!targetTransform)
        return;
    const Engine::Vector3 d = targetTransform->Position() - transform.Position();
    const float lengthSq = d.z * d.z + (d.x * d.x + d.y * d.y);
    // An offset of (3, 0, 4) has 25, is scaled by 0.2 and becomes (0.6, 0, 0.8). The lower bound
    // keeps a zero length from being divided by.
    turn.direction = lengthSq > std::numeric_limits<float>::min() ? d * (1.0f / std::sqrt(lengthSq))
                                                                  : Engine::Vector3(0.0f);
}

void TargetToDirectionSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    const PursuerJob pursue{Entities()};
    m_Query.ForEachParallel([&pursue](const TargetComponent& target, const Engine::LocalToWorld& transform,
                                      MoveTurnComponent& turn) { pursue.Execute(transform, target, turn); });
}

} // namespace Orvane
