#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/sync/SyncComponents.h"

#include <span>

namespace Orvane
{

/// Copies the linked scene objects' transforms into the entities that follow them, before the world
/// matrices are computed. Nothing is copied in a step whose time step is not above 0.
class SyncEntitySystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<const SyncObjComponent, Engine::LocalTransform, SyncEntityTag, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Copies the entities' world transforms into the scene objects that follow them, after the world matrices
/// are computed. Nothing is copied in a step whose time step is not above 0.
class SyncObjectSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<const SyncObjComponent, const Engine::LocalToWorld, SyncObjectTag,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Gives each linked game entity the cleanup component that releases its scene object once it is gone.
class SyncObjAddCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<BaseTag, const SyncObjComponent, Engine::Absent<SyncObjCleanupComponent>,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Destroys the scene objects of linked entities that are gone, and lets their shells go.
class SyncObjCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const SyncObjCleanupComponent, Engine::Absent<BaseTag, SyncObjComponent>> m_Query{
        *this, Engine::Required};
};

/// The base of the game-logic module's systems that write the buffers of the one entity with
/// `SynchronizationTag`. They run in `CommonLogicGroup`, and only while such an entity exists.
class SynchronizationSystemBase : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

protected:
    /// Only a system derived from it is made.
    SynchronizationSystemBase() = default;

    /// The buffer of `T` of the synchronization entity; null, with `result` false, when there is not exactly
    /// one such entity or it has no such buffer.
    template <class T>
    Engine::Buffer<T>* QuerySynchronizationBuffer(bool& result) const
    {
        Engine::Buffer<T>* const buffer = m_SynchronizationQuery.Singleton<T>();
        result = buffer != nullptr;
        return buffer;
    }

    template <class T>
    void AddIdentifyElement(const T& element)
    {
        bool found = false;
        if (Engine::Buffer<T>* const buffer = QuerySynchronizationBuffer<T>(found))
            buffer->push_back(element);
    }

    template <class T>
    void AddIdentifyElements(std::span<const T> elements)
    {
        bool found = false;
        if (Engine::Buffer<T>* const buffer = QuerySynchronizationBuffer<T>(found))
            buffer->insert(buffer->end(), elements.begin(), elements.end());
    }

private:
    Engine::Query<SynchronizationTag, Engine::Without<RemoveTag>> m_SynchronizationQuery{*this,
                                                                                         Engine::Required};
};

} // namespace Orvane
