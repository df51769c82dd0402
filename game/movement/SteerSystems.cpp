/*
 * Moves steerable entities and keeps the ranges that confine them. The ranges and their pending
 * removals live in buffers on a shared entity: additions and clears edit the range list directly,
 * while removals wait until the detection system drains them. The steering system reads that list,
 * takes the joystick heading and runs the same job on each selected entity.
 */
#include "game/movement/SteerSystems.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/StaticComponents.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

// The detection ranges, which the steering reads every step; only removals wait in a mailbox.
const SharedEntityPart<DetectionSteerBufElement> detectionRanges{SharedEntity::Static, SharedBuffer::List};
const SharedEntityPart<DetectionRemoveBufElement> detectionRemoveMailbox{SharedEntity::Static};

constexpr Engine::Vector3 mc_NoHeading{0.0f};

} // namespace

void DirectionalSteerSystem::MovementJob::Execute(Engine::LocalTransform& transform,
                                                  DirectionalSteerComponent& steer,
                                                  const SpeedComponent& speed) const
{
    // The joystick wins over the entity's own heading, which serves only when the joystick is
    // exactly zero.
    const Engine::Vector3 heading = direction != mc_NoHeading ? direction : steer.direction;
    if (heading != mc_NoHeading)
    {
        // Normalizing makes the heading's length irrelevant: heading (3, 0, 4) at speed 5 for 0.1
        // s moves by (0.3, 0, 0.4).
        Engine::Vector3 candidate =
            transform.position + Engine::NormalizeSafe(heading) * speed.currentMove * deltaTime;
        for (const DetectionSteerBufElement& element : detections)
        {
            // Invalid ranges and those that already contain the candidate do not constrain it. The
            // first one it would leave corrects it and ends the search, so the list order decides
            // which range applies.
            if (!element.detection.IsValid() || element.detection.InRange(candidate))
                continue;
            candidate = element.detection.RangePosition(candidate);
            break;
        }
        transform.position = candidate;
    }
    // A one-time heading is used up here even when the joystick overrode it in this step.
    if (steer.once)
    {
        steer.once = false;
        steer.direction = mc_NoHeading;
    }
}

void DirectionalSteerSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    // Returning before the joystick is read keeps its heading for the next step in which time
    // passes; the negated test also stops on NaN.
    if (!(deltaTime > 0.0f))
        return;
    StaticSteerComponent* const joystick = Entities().Singleton<StaticSteerComponent>();
    const Buffer<DetectionSteerBufElement>* const detections =
        Entities().Singleton<DetectionSteerBufElement>();
    if (!joystick || !detections)
        return;

    const MovementJob job{joystick->direction, *detections, deltaTime};
    // The job already holds its own copy of the heading, so clearing the shared one here does not
    // affect this pass.
    joystick->direction = mc_NoHeading;
    m_Query.ForEach([&job](const SpeedComponent& speed, Engine::LocalTransform& transform,
                           DirectionalSteerComponent& steer) { job.Execute(transform, steer, speed); });
}

void SteerDetectionSystem::AddDetection(int id, const ObstacleManager::Range& detection)
{
    if (Buffer<DetectionSteerBufElement>* const detections = Entities().Singleton<DetectionSteerBufElement>())
        detections->push_back({id, detection});
}

void SteerDetectionSystem::RemoveDetection(int id)
{
    if (id <= 0)
        return;
    if (Buffer<DetectionRemoveBufElement>* const removals = Entities().Singleton<DetectionRemoveBufElement>())
        removals->push_back({id});
}

void SteerDetectionSystem::ClearDetectionBuffer()
{
    if (Buffer<DetectionSteerBufElement>* const detections = Entities().Singleton<DetectionSteerBufElement>())
        detections->clear();
}

void SteerDetectionSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    for (const Entity mailbox : m_Query.ToEntities())
    {
        Drain<DetectionRemoveBufElement>(
            Entities(), mailbox, "detection removal", [&](const DetectionRemoveBufElement& removal) {
                // Matching happens at drain time, so one removal erases every range then listed
                // under its id, including one added after the removal was queued. An unknown id
                // erases nothing.
                if (Buffer<DetectionSteerBufElement>* const detections =
                        Entities().Find<DetectionSteerBufElement>(mailbox))
                    std::erase_if(*detections, [&removal](const DetectionSteerBufElement& element) {
                        return removal.id == element.id;
                    });
            });
    }
}

void SteerDebugSystem::OnUpdate()
{
    m_Query.ForEach([](const Buffer<DetectionSteerBufElement>& detections) {
        for (const DetectionSteerBufElement& element : detections)
            element.detection.Debug();
    });
}

} // namespace Orvane
