/*
 * Attaches the rest record and, while time passes, counts how long a unit's position stays exactly
 * the same, queuing a heal event when the interval is reached.
 */
#include "game/rest/RestSystem.h"

#include "game/rest/RestManager.h"

namespace Orvane
{

using namespace Engine;

void RestManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    writer.Add(entity, RestComponent{.amount = parameter.amount, .interval = parameter.interval});
}

void RestSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;

    m_Query.ForEachParallel(
        [&](RestComponent& rest, Buffer<HealthEventBufElement>& events, const LocalTransform& transform) {
            // A new record holds the origin, so a unit born elsewhere spends its first update
            // storing its position.
            if (transform.position != rest.position)
            {
                rest.position = transform.position;
                rest.time = 0.0f;
                return;
            }
            rest.time += deltaTime;
            if (rest.time < rest.interval || rest.amount <= 0)
                return;
            // The overshoot is dropped: with interval 1, 0.9 + 0.2 heals once and restarts at 0.
            rest.time = 0.0f;
            events.push_back(
                {.adjustType = HealthAdjustType::Heal, .adjustValue = rest.amount, .classifyID = -1});
        });
}

} // namespace Orvane
