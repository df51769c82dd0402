#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactEvents.h"

#include <cstdint>

// The plain data of contact events, hit memory and collider ownership.

namespace Orvane
{

/// Where a touching pair stands, compared with the previous physics step.
enum class StatefulEventState : std::uint8_t
{
    Undefined = 0, ///< Built from this step's stream, not merged yet.
    Enter = 1,
    Stay = 2,
    Exit = 3,
};
ORVANE_ENUM(StatefulEventState, Undefined, Enter, Stay, Exit)

/// What a body plays in a contact: a source hears of its contacts, a destination is only touched.
enum class CollisionRole
{
    Src = 0,
    Dest = 1,
};
ORVANE_ENUM(CollisionRole, Src, Dest)

/// The accessors that both event records share, and their order: by entity index, then collider key, A
/// before B. Versions are not compared, so a pair reads alike in every step.
template <class Self>
struct IStatefulSimulationEvent
{
    StatefulEventState State = StatefulEventState::Undefined;
    int BodyIndexA = 0;
    int BodyIndexB = 0;
    Engine::Entity EntityA;
    Engine::Entity EntityB;
    Engine::ColliderKey ColliderKeyA = 0;
    Engine::ColliderKey ColliderKeyB = 0;

    /// The partner of `entity` in the pair.
    Engine::Entity GetOtherEntity(Engine::Entity entity) const
    {
        return entity == EntityA ? EntityB : EntityA;
    }

    int CompareTo(const Self& other) const
    {
        if (const int order = Order(EntityA.index, other.EntityA.index))
            return order;
        if (const int order = Order(EntityB.index, other.EntityB.index))
            return order;
        if (const int order = Order(ColliderKeyA, other.ColliderKeyA))
            return order;
        return Order(ColliderKeyB, other.ColliderKeyB);
    }

protected:
    void CopyPair(const Engine::ContactEvent& event)
    {
        BodyIndexA = event.bodyIndexA;
        BodyIndexB = event.bodyIndexB;
        EntityA = event.entityA;
        EntityB = event.entityB;
        ColliderKeyA = event.colliderKeyA;
        ColliderKeyB = event.colliderKeyB;
    }

private:
    template <class Number>
    static int Order(Number a, Number b)
    {
        return a < b ? -1 : b < a ? 1 : 0;
    }
};

/// A collision of two solid bodies, in the buffer of each entity that asked for collision events.
struct StatefulCollisionEvent : IStatefulSimulationEvent<StatefulCollisionEvent>
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    /// The contact points, computed only for pairs that ask for them.
    struct Details
    {
        bool IsValid = false;
        int NumberOfContactPoints = 0;
        float EstimatedImpulse = 0.0f;
        Engine::Vector3 AverageContactPointPosition{0.0f};

        Details() = default;
        Details(int numberOfContactPoints, float estimatedImpulse,
                const Engine::Vector3& averageContactPointPosition)
            : IsValid(numberOfContactPoints > 0), NumberOfContactPoints(numberOfContactPoints),
              EstimatedImpulse(estimatedImpulse), AverageContactPointPosition(averageContactPointPosition)
        {
        }
    };

    /// Of length 1, from B towards A.
    Engine::Vector3 Normal{0.0f};
    Details CollisionDetails;

    StatefulCollisionEvent() = default;
    explicit StatefulCollisionEvent(const Engine::CollisionEvent& collisionEvent)
        : Normal(collisionEvent.normal)
    {
        CopyPair(collisionEvent);
    }

    /// The normal as `entity` sees it: the two sides of a pair get opposite vectors.
    Engine::Vector3 GetNormalFrom(Engine::Entity entity) const
    {
        return entity == EntityB ? Normal : -Normal;
    }

    bool TryGetDetails(Details& details) const
    {
        details = CollisionDetails;
        return details.IsValid;
    }
};

/// An overlap with a trigger, in the buffer of each entity that asked for trigger events.
struct StatefulTriggerEvent : IStatefulSimulationEvent<StatefulTriggerEvent>
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    StatefulTriggerEvent() = default;
    explicit StatefulTriggerEvent(const Engine::TriggerEvent& triggerEvent) { CopyPair(triggerEvent); }
};

/// On either entity of a pair, with `calculateDetails`, has the contact points of their collisions computed.
struct StatefulCollisionEventDetails
{
    bool calculateDetails = false;
};

/// The entity hears of no trigger, and its trigger buffer keeps what it last held.
struct StatefulTriggerEventExclude
{
};

/// The hit memory of a bullet or an effect: a target is remembered for `duration` seconds.
struct CollisionBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    float time = 0.0f;
    float duration = 0.0f;
    Engine::Entity entity;
};

/// Makes the entity the owner of its collider, which outlives the entity's `BodyCollider` until the
/// cleanup systems dispose of it.
struct ColliderCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    Engine::ColliderBlob collider;

    void Dispose() { collider.reset(); }
};

} // namespace Orvane
