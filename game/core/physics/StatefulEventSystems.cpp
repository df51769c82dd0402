/*
 * Turns the physics world's raw contact streams into Enter, Stay and Exit events on entities,
 * answers casts, and ages hit memory. Both event systems run after `PhysicsStepSystem` and keep
 * the same order: clear the entities' buffers, swap the two event lists, collect this step's
 * events, then merge and deliver. The merge also sorts the current list, which the next step
 * relies on when that list has become the previous one.
 */
#include "game/core/physics/StatefulEventSystems.h"

#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/PhysicsSystems.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

using namespace Engine;

void StatefulCollisionEventSystem::CollectCollisionEventsWithDetailsJob::Execute(
    const EntityManager& entities) const
{
    // A component whose flag is false counts the same as no component.
    const auto wantsDetails = [&](Entity entity) {
        const StatefulCollisionEventDetails* const details =
            entities.Find<StatefulCollisionEventDetails>(entity);
        return details && details->calculateDetails;
    };
    for (const CollisionEvent& event : physicsWorld->CollisionEvents())
    {
        StatefulCollisionEvent stateful(event);
        // One asking entity is enough for the pair. For other pairs the details stay default, so
        // `TryGetDetails` returns false.
        if (forceCalculateDetails || wantsDetails(event.entityA) || wantsDetails(event.entityB))
        {
            const CollisionDetails details = physicsWorld->CalculateDetails(event);
            stateful.CollisionDetails = StatefulCollisionEvent::Details(
                details.contactPointCount, details.estimatedImpulse, details.averageContactPoint);
        }
        collisionEvents->push_back(stateful);
    }
}

void StatefulCollisionEventSystem::CollectCollisionEventsJob::Execute(const PhysicsWorld& physicsWorld) const
{
    for (const CollisionEvent& event : physicsWorld.CollisionEvents())
        collisionEvents->push_back(StatefulCollisionEvent(event));
}

StatefulCollisionEventSystem::StatefulCollisionEventSystem()
{
    UpdateAfter<PhysicsStepSystem>();
}

void StatefulCollisionEventSystem::OnCreate()
{
    m_Events.AllocateBuffers();
    Require<StatefulCollisionEvent>();
}

void StatefulCollisionEventSystem::OnUpdate()
{
    // Without physics the lists and buffers stay untouched, so the next update that has physics
    // compares against the last step collected.
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    if (!physics)
        return;
    Query<StatefulCollisionEvent>(Entities()).ForEach([](Buffer<StatefulCollisionEvent>& events) {
        events.clear();
    });
    // Must come before collecting, because the swap empties `current`; swapping afterwards would
    // drop this step's events from it.
    m_Events.SwapBuffers();
    CollectCollisionEventsWithDetailsJob{&m_Events.current, physics, false}.Execute(Entities());
    // If the last step held pair (3, 7) and this one holds (3, 7) and (3, 9), the first is tagged
    // Stay and the second Enter. An Exit is copied from the previous list, so it carries that
    // step's normal and details.
    ConvertEventStreamToDynamicBufferJob<StatefulCollisionEvent, EmptyExcludeComponent>{
        &m_Events.previous, &m_Events.current, false, &m_StatefulEvents, &m_SortStorage}
        .Execute(Entities());
}

void StatefulTriggerEventSystem::CollectTriggerEventsJob::Execute(const PhysicsWorld& physicsWorld) const
{
    for (const TriggerEvent& event : physicsWorld.TriggerEvents())
        triggerEvents->push_back(StatefulTriggerEvent(event));
}

StatefulTriggerEventSystem::StatefulTriggerEventSystem()
    : m_EventQuery(*this, Query<StatefulTriggerEvent, Without<StatefulTriggerEventExclude>>::Description(),
                   Required)
{
    UpdateAfter<PhysicsStepSystem>();
    m_Events.AllocateBuffers();
}

void StatefulTriggerEventSystem::OnUpdate()
{
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    if (!physics)
        return;
    const ClearTriggerEventDynamicBufferJob clear;
    // The query passes over excluded entities, and the `true` given to the converting job below
    // makes delivery skip them too. The two must agree: clearing alone would empty their buffers,
    // delivering alone would let them grow.
    m_EventQuery.ForEachParallel([&](Buffer<StatefulTriggerEvent>& events) { clear.Execute(events); });
    m_Events.SwapBuffers();
    CollectTriggerEventsJob{&m_Events.current}.Execute(*physics);
    ConvertEventStreamToDynamicBufferJob<StatefulTriggerEvent, StatefulTriggerEventExclude>{
        &m_Events.previous, &m_Events.current, true, &m_StatefulEvents, &m_SortStorage}
        .Execute(Entities());
}

StatefulSystem::StatefulSystem()
{
    UpdateAfter<PhysicsStepSystem>();
}

void StatefulSystem::OnCreate()
{
    Require<BodyCollider>();
}

bool StatefulSystem::CheckCollision(const Vector3& rayStart, const Vector3& rayEnd,
                                    const CollisionFilter& filter, RaycastHit& result) const
{
    result = {};
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    if (!physics)
        return false;
    const auto hit = physics->Closest(RaycastInput{rayStart, rayEnd, filter});
    if (hit)
        result = *hit;
    return hit.has_value();
}

bool StatefulSystem::CheckCollision(const ColliderBlob& collider, const Vector3& start, const Vector3& end,
                                    ColliderCastHit& result) const
{
    result = {};
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    // An empty collider is answered as a miss, with `result` already reset.
    if (!physics || !collider)
        return false;
    const auto hit = physics->Closest(ColliderCastInput{.collider = collider, .start = start, .end = end});
    if (hit)
        result = *hit;
    return hit.has_value();
}

void CollisionBufferClearSystem::ClearJob::Execute(Buffer<CollisionBufElement>& buffer) const
{
    // Runs backwards so that an erase shifts only elements already visited.
    for (std::size_t index = buffer.size(); index-- > 0;)
    {
        CollisionBufElement& element = buffer[index];
        // Tested before the time is added, so an element outlasts the update that carries it past
        // its duration. With duration 0.25 and steps of 0.1 it reaches 0.1, 0.2 and 0.3, and goes
        // in the fourth update; a duration of 0 goes in the first.
        if (element.time < element.duration)
            element.time += deltaTime;
        else
            buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CollisionBufferClearSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    // Written as a negation so that NaN returns too. While no time passes nothing is erased
    // either, not even elements already past their duration.
    if (!(deltaTime > 0.0f))
        return;
    const ClearJob job{deltaTime};
    m_ClearQuery.ForEachParallel([&](Buffer<CollisionBufElement>& buffer) { job.Execute(buffer); });
}

} // namespace Orvane
