#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/sync/SyncComponents.h"
#include "kernel/Kernel.h"

#include <span>

namespace Orvane
{

/// Copies the linked scene objects' transforms into the entities that follow them, before the world
/// matrices are computed. Nothing is copied in a step whose time step is not above 0.
class SyncEntitySystem final : public System
{
public:
    using UpdateInGroup = PreTransformGroup;

private:
    void OnUpdate() override;

    Query<const SyncObjComponent, LocalTransform, SyncEntityTag, Without<RemoveTag>> m_Query{*this, Required};
};

/// Copies the entities' world transforms into the scene objects that follow them, after the world matrices
/// are computed. Nothing is copied in a step whose time step is not above 0.
class SyncObjectSystem final : public System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnUpdate() override;

    Query<const SyncObjComponent, const LocalToWorld, SyncObjectTag, Without<RemoveTag>> m_Query{*this,
                                                                                                 Required};
};

/// Gives each linked game entity the cleanup component that releases its scene object once it is gone.
class SyncObjAddCleanupSystem final : public System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Query<BaseTag, const SyncObjComponent, Absent<SyncObjCleanupComponent>, Without<RemoveTag>> m_Query{
        *this, Required};
};

/// Destroys the scene objects of linked entities that are gone, and lets their shells go.
class SyncObjCleanupSystem final : public System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnUpdate() override;

    Query<const SyncObjCleanupComponent, Absent<BaseTag, SyncObjComponent>> m_Query{*this, Required};
};

/// The base of the game-logic module's systems that write the buffers of the one entity with
/// `SynchronizationTag`. They run in `CommonLogicGroup`, and only while such an entity exists.
class SynchronizationSystemBase : public System
{
public:
    using UpdateInGroup = CommonLogicGroup;

protected:
    /// The buffer of `T` of the synchronization entity; null, with `result` false, when there is not exactly
    /// one such entity or it has no such buffer.
    template <class T>
    Buffer<T>* QuerySynchronizationBuffer(bool& result) const
    {
        Buffer<T>* const buffer = m_SynchronizationQuery.Singleton<T>();
        result = buffer != nullptr;
        return buffer;
    }

    template <class T>
    void AddIdentifyElement(const T& element)
    {
        bool found = false;
        if (Buffer<T>* const buffer = QuerySynchronizationBuffer<T>(found))
            buffer->push_back(element);
    }

    template <class T>
    void AddIdentifyElements(std::span<const T> elements)
    {
        bool found = false;
        if (Buffer<T>* const buffer = QuerySynchronizationBuffer<T>(found))
            buffer->insert(buffer->end(), elements.begin(), elements.end());
    }

private:
    Query<SynchronizationTag, Without<RemoveTag>> m_SynchronizationQuery{*this, Required};
};

} // namespace Orvane
