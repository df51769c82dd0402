#pragma once

#include "engine/ecs/System.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/PhysicsSystems.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <algorithm>
#include <vector>

namespace Orvane
{

/// The events of the previous physics step, sorted, and those of this one.
template <class T>
struct StatefulSimulationEventBuffers
{
    std::vector<T> previous;
    std::vector<T> current;

    void AllocateBuffers()
    {
        previous.clear();
        current.clear();
    }

    void Dispose()
    {
        previous = {};
        current = {};
    }

    /// This step's events become the previous ones, and the current list is emptied.
    void SwapBuffers()
    {
        std::swap(previous, current);
        current.clear();
    }

    void GetStatefulEvents(std::vector<T>& statefulEvents, bool sortCurrent = true)
    {
        GetStatefulEvents(previous, current, statefulEvents, sortCurrent);
    }

    /// Sorts `events` by pair, equal pairs in the order they came, merging through `scratch`, whose storage
    /// both lists keep for the next step.
    static void SortStably(std::vector<T>& events, std::vector<T>& scratch)
    {
        const auto less = [](const T& a, const T& b) { return a.CompareTo(b) < 0; };
        constexpr std::size_t firstRun = 16;
        const std::size_t count = events.size();
        // Short runs by insertion, each event after those that do not order after it.
        for (std::size_t first = 0; first < count; first += firstRun)
        {
            const auto begin = events.begin() + static_cast<std::ptrdiff_t>(first);
            const auto end = events.begin() + static_cast<std::ptrdiff_t>(std::min(count, first + firstRun));
            for (auto next = begin + 1; next < end; ++next)
                std::rotate(std::upper_bound(begin, next, *next, less), next, next + 1);
        }
        if (count <= firstRun)
            return;
        scratch.resize(count);
        std::vector<T>* from = &events;
        std::vector<T>* into = &scratch;
        for (std::size_t width = firstRun; width < count; width *= 2)
        {
            const auto at = [&](std::size_t index) {
                return from->begin() + static_cast<std::ptrdiff_t>(std::min(count, index));
            };
            // The left run goes first among equals: the merge keeps the order in which they came.
            for (std::size_t first = 0; first < count; first += 2 * width)
                std::merge(at(first), at(first + width), at(first + width), at(first + 2 * width),
                           into->begin() + static_cast<std::ptrdiff_t>(first), less);
            std::swap(from, into);
        }
        if (from != &events)
            events.swap(scratch);
    }

    /// Tags each pair Enter, Stay or Exit, in sort order. `previousEvents` is sorted already; equal pairs
    /// within one list match one to one, in order. With `scratch`, the sort keeps its storage there.
    static void GetStatefulEvents(const std::vector<T>& previousEvents, std::vector<T>& currentEvents,
                                  std::vector<T>& statefulEvents, bool sortCurrent = true,
                                  std::vector<T>* scratch = nullptr)
    {
        if (sortCurrent && scratch != nullptr)
            SortStably(currentEvents, *scratch);
        else if (sortCurrent)
            std::ranges::stable_sort(currentEvents,
                                     [](const T& a, const T& b) { return a.CompareTo(b) < 0; });
        statefulEvents.clear();
        std::size_t c = 0;
        std::size_t p = 0;
        const auto append = [&](T event, StatefulEventState state) {
            event.State = state;
            statefulEvents.push_back(event);
        };
        while (c < currentEvents.size() && p < previousEvents.size())
        {
            const int order = previousEvents[p].CompareTo(currentEvents[c]);
            if (order == 0)
            {
                append(currentEvents[c++], StatefulEventState::Stay);
                ++p;
            }
            else if (order < 0)
                append(previousEvents[p++], StatefulEventState::Exit);
            else
                append(currentEvents[c++], StatefulEventState::Enter);
        }
        if (c == currentEvents.size())
            while (p < previousEvents.size())
                append(previousEvents[p++], StatefulEventState::Exit);
        else
            while (c < currentEvents.size())
                append(currentEvents[c++], StatefulEventState::Enter);
    }
};

/// Merges a step's events with the previous step's into `statefulEvents` and appends each to the buffers of
/// both entities of its pair, A first. An entity without the buffer, or with the exclusion component `C`,
/// gets nothing.
template <class T, class C>
struct ConvertEventStreamToDynamicBufferJob
{
    std::vector<T>* previousEvents = nullptr;
    std::vector<T>* currentEvents = nullptr;
    bool useExcludeComponent = false;
    /// The merged events and the sort's storage, kept by the caller from step to step.
    std::vector<T>* statefulEvents = nullptr;
    std::vector<T>* sortScratch = nullptr;

    void Execute(Engine::EntityManager& entities) const
    {
        StatefulSimulationEventBuffers<T>::GetStatefulEvents(*previousEvents, *currentEvents, *statefulEvents,
                                                             true, sortScratch);
        for (const T& event : *statefulEvents)
        {
            Deliver(entities, event.EntityA, event);
            Deliver(entities, event.EntityB, event);
        }
    }

private:
    void Deliver(Engine::EntityManager& entities, Engine::Entity entity, const T& event) const
    {
        if (useExcludeComponent && entities.Has<C>(entity))
            return;
        if (Engine::Buffer<T>* const buffer = entities.Find<T>(entity))
            buffer->push_back(event);
    }
};

/// Turns each physics step's collisions into `StatefulCollisionEvent`s on the entities that have the buffer,
/// with contact details for the pairs that ask for them.
class StatefulCollisionEventSystem final : public Engine::System
{
public:
    using UpdateInGroup = Engine::PhysicsSystemGroup;

    /// Never carried: collisions have no exclusion.
    struct EmptyExcludeComponent
    {
    };

    struct CollectCollisionEventsWithDetailsJob
    {
        std::vector<StatefulCollisionEvent>* collisionEvents = nullptr;
        const Engine::PhysicsWorld* physicsWorld = nullptr;
        bool forceCalculateDetails = false;

        void Execute(const Engine::EntityManager& entities) const;
    };

    /// Empties an entity's collision events before the step's are delivered.
    struct ClearCollisionEventDynamicBufferJob
    {
        void Execute(Engine::Buffer<StatefulCollisionEvent>& events) const { events.clear(); }
    };

    struct CollectCollisionEventsJob
    {
        std::vector<StatefulCollisionEvent>* collisionEvents = nullptr;

        void Execute(const Engine::PhysicsWorld& physicsWorld) const;
    };

    StatefulCollisionEventSystem();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override
    {
        m_Events.Dispose();
        m_StatefulEvents = {};
        m_SortScratch = {};
    }

    StatefulSimulationEventBuffers<StatefulCollisionEvent> m_Events;
    std::vector<StatefulCollisionEvent> m_StatefulEvents;
    std::vector<StatefulCollisionEvent> m_SortScratch;
    Engine::Query<StatefulCollisionEvent> m_EventQuery{*this};

    ORVANE_TYPE(StatefulCollisionEventSystem, Engine::System)
};

/// Turns each physics step's trigger overlaps into `StatefulTriggerEvent`s on the entities that have the
/// buffer and no `StatefulTriggerEventExclude`.
class StatefulTriggerEventSystem final : public Engine::System
{
public:
    using UpdateInGroup = Engine::PhysicsSystemGroup;

    /// Empties an entity's trigger events before the step's are delivered.
    struct ClearTriggerEventDynamicBufferJob
    {
        void Execute(Engine::Buffer<StatefulTriggerEvent>& events) const { events.clear(); }
    };

    struct CollectTriggerEventsJob
    {
        std::vector<StatefulTriggerEvent>* triggerEvents = nullptr;

        void Execute(const Engine::PhysicsWorld& physicsWorld) const;
    };

    StatefulTriggerEventSystem();

private:
    void OnUpdate() override;
    void OnDestroy() override
    {
        m_Events.Dispose();
        m_StatefulEvents = {};
        m_SortScratch = {};
    }

    StatefulSimulationEventBuffers<StatefulTriggerEvent> m_Events;
    std::vector<StatefulTriggerEvent> m_StatefulEvents;
    std::vector<StatefulTriggerEvent> m_SortScratch;
    Engine::EntityQuery m_EventQuery;

    ORVANE_TYPE(StatefulTriggerEventSystem, Engine::System)
};

/// Lets code outside the systems cast into the physics world.
class StatefulSystem final : public Engine::System
{
public:
    using UpdateInGroup = Engine::PhysicsSystemGroup;

    StatefulSystem();

    /// The closest hit; false, with an all-zero hit, when there is none or no physics.
    bool CheckCollision(const Engine::Vector3& rayStart, const Engine::Vector3& rayEnd,
                        const Engine::CollisionFilter& filter, Engine::RaycastHit& result) const;
    bool CheckCollision(const Engine::ColliderBlob& collider, const Engine::Vector3& start,
                        const Engine::Vector3& end, Engine::ColliderCastHit& result) const;

private:
    void OnCreate() override;

    ORVANE_TYPE(StatefulSystem, Engine::System)
};

/// Ages the hit memory once a frame and forgets what has been remembered for its duration.
class CollisionBufferClearSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    struct ClearJob
    {
        float deltaTime = 0.0f;

        void Execute(Engine::Buffer<CollisionBufElement>& buffer) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<CollisionBufElement, InPlay> m_ClearQuery{*this, Engine::Required};
};

} // namespace Orvane
