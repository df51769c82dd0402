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
#include <array>
#include <cstdint>
#include <ranges>
#include <utility>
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

    /// What the sort keeps from step to step: the events in their new order, and each event's place.
    struct SortStorage
    {
        struct Slot
        {
            std::uint32_t key = 0; ///< Entity A's index less the least of them.
            std::uint32_t at = 0;  ///< The event's place in the list as it came.
        };

        std::vector<T> events;
        std::vector<Slot> slots;
        std::vector<Slot> slotScratch;
    };

    /// Sorts `events` by pair, equal pairs in the order they came, in time linear in their count: the places
    /// are ordered by entity A's index a byte at a time, the few events of each entity A by the rest of the
    /// pair, and the events are then moved once. The storage is kept in `storage` for the next step.
    static void SortStably(std::vector<T>& events, SortStorage& storage)
    {
        const std::size_t count = events.size();
        if (count < 2)
            return;
        OrderByFirstEntity(events, storage);
        OrderEachFirstEntity(events, storage.slots);
        storage.events.resize(count);
        for (std::size_t index = 0; index < count; ++index)
            storage.events[index] = events[storage.slots[index].at];
        events.swap(storage.events);
    }

    /// Tags each pair Enter, Stay or Exit, in sort order. `previousEvents` is sorted already; equal pairs
    /// within one list match one to one, in order. With `storage`, the sort keeps its storage there.
    static void GetStatefulEvents(const std::vector<T>& previousEvents, std::vector<T>& currentEvents,
                                  std::vector<T>& statefulEvents, bool sortCurrent = true,
                                  SortStorage* storage = nullptr)
    {
        if (sortCurrent && storage != nullptr)
            SortStably(currentEvents, *storage);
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

private:
    using Slot = typename SortStorage::Slot;

    /// Fills `storage.slots` with every event's place, ordered by entity A's index, equals in the order they
    /// came: a stable counting pass for each byte that the indices' spread needs.
    static void OrderByFirstEntity(const std::vector<T>& events, SortStorage& storage)
    {
        const std::size_t count = events.size();
        const auto [least, most] = std::ranges::minmax(
            events | std::views::transform([](const T& event) { return event.EntityA.index; }));
        const auto spread = static_cast<std::uint32_t>(static_cast<std::int64_t>(most) - least);
        std::vector<Slot>& slots = storage.slots;
        slots.resize(count);
        for (std::size_t index = 0; index < count; ++index)
            slots[index] = {
                static_cast<std::uint32_t>(static_cast<std::int64_t>(events[index].EntityA.index) - least),
                static_cast<std::uint32_t>(index)};
        constexpr unsigned digitBits = 8;
        constexpr std::size_t digits = std::size_t{1} << digitBits;
        std::vector<Slot>& into = storage.slotScratch;
        into.resize(count);
        for (unsigned shift = 0; shift < 32 && (spread >> shift) != 0; shift += digitBits)
        {
            std::array<std::uint32_t, digits> starts{};
            for (const Slot& slot : slots)
                ++starts[(slot.key >> shift) & (digits - 1)];
            std::uint32_t next = 0;
            for (std::uint32_t& start : starts)
                next += std::exchange(start, next);
            for (const Slot& slot : slots)
                into[starts[(slot.key >> shift) & (digits - 1)]++] = slot;
            slots.swap(into);
        }
    }

    /// Orders the places of each run of one entity A by the rest of the pair, equals in the order they came.
    static void OrderEachFirstEntity(const std::vector<T>& events, std::vector<Slot>& slots)
    {
        const auto less = [&](const Slot& a, const Slot& b) {
            return events[a.at].CompareTo(events[b.at]) < 0;
        };
        constexpr std::ptrdiff_t shortRun = 16;
        for (auto first = slots.begin(); first != slots.end();)
        {
            const auto last = std::find_if(first + 1, slots.end(),
                                           [&](const Slot& slot) { return slot.key != first->key; });
            if (last - first > shortRun)
                std::stable_sort(first, last, less);
            else
                for (auto next = first + 1; next < last; ++next)
                    std::rotate(std::upper_bound(first, next, *next, less), next, next + 1);
            first = last;
        }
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
    typename StatefulSimulationEventBuffers<T>::SortStorage* sortStorage = nullptr;

    void Execute(Engine::EntityManager& entities) const
    {
        StatefulSimulationEventBuffers<T>::GetStatefulEvents(*previousEvents, *currentEvents, *statefulEvents,
                                                             true, sortStorage);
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
        m_SortStorage = {};
    }

    StatefulSimulationEventBuffers<StatefulCollisionEvent> m_Events;
    std::vector<StatefulCollisionEvent> m_StatefulEvents;
    StatefulSimulationEventBuffers<StatefulCollisionEvent>::SortStorage m_SortStorage;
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
        m_SortStorage = {};
    }

    StatefulSimulationEventBuffers<StatefulTriggerEvent> m_Events;
    std::vector<StatefulTriggerEvent> m_StatefulEvents;
    StatefulSimulationEventBuffers<StatefulTriggerEvent>::SortStorage m_SortStorage;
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
