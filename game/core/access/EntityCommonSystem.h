#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/physics/CollisionCommonSystem.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace Orvane
{

/// The state of the entity access facade, and the playback of its command buffer early in each simulation
/// frame. Main thread only.
///
/// A structural request tests the entity as it is at the call and records into one buffer that all callers
/// share; the next update plays that back. Reads and immediate edits act at once. Nothing here logs or
/// throws: a missing entity, a missing component or a facade that is not initialised makes a write do
/// nothing and a read return false with default outputs.
class EntityCommonSystem : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    /// Initialised, not null, and alive. The manager knows no null entity, whose version is 0.
    static bool ExistEntity(Engine::Entity entity) { return ms_Initialized && ms_EntityMgr->Exists(entity); }
    static bool IsInitialized() { return ms_Initialized; }

    // Deferred requests, applied at the next playback.

    /// With one type: only when the entity lacks it. With several: each that it lacks, in order.
    template <class T, class... More>
    static void AddTag(Engine::Entity entity)
    {
        if (!ExistEntity(entity))
            return;
        RecordAddIfMissing<T>(entity);
        (RecordAddIfMissing<More>(entity), ...);
    }

    template <class T, class... More>
    static void RemoveTag(Engine::Entity entity)
    {
        if (!ExistEntity(entity))
            return;
        RecordRemoveIfPresent<T>(entity);
        (RecordRemoveIfPresent<More>(entity), ...);
    }

    /// Adds the component, default-valued, where it is missing at playback, then switches it.
    template <Engine::EnableableComponent T>
    static void SetComponentEnabled(Engine::Entity entity, bool value)
    {
        if (!ExistEntity(entity))
            return;
        CmdBuffer().AddAndSetEnabled<T>(entity, value);
    }

    /// Add or set.
    template <Engine::ComponentValue T>
    static void AddComponent(Engine::Entity entity, T componentData)
    {
        if (ExistEntity(entity))
            CmdBuffer().Add(entity, std::move(componentData));
    }

    template <Engine::SharedComponent T>
    static void AddSharedComponent(Engine::Entity entity, T componentData)
    {
        if (ExistEntity(entity))
            CmdBuffer().Add(entity, std::move(componentData));
    }

    /// Only for an entity that has the component, now and at playback.
    template <Engine::ComponentValue T>
    static void SetComponent(Engine::Entity entity, T componentData)
    {
        if (ExistEntity(entity) && ms_EntityMgr->Has<T>(entity))
            CmdBuffer().Set(entity, std::move(componentData));
    }

    template <class T>
    static void RemoveComponent(Engine::Entity entity)
    {
        if (ExistEntity(entity) && ms_EntityMgr->Has<T>(entity))
            CmdBuffer().Remove<T>(entity);
    }

    static void AddComponents(Engine::Entity entity, Engine::ComponentTypeSpan types)
    {
        if (ExistEntity(entity) && !types.empty())
            CmdBuffer().Add(entity, types);
    }

    static void RemoveComponents(Engine::Entity entity, Engine::ComponentTypeSpan types)
    {
        if (ExistEntity(entity) && !types.empty())
            CmdBuffer().Remove(entity, types);
    }

    /// An empty buffer; one that is there at playback keeps its elements.
    template <Engine::BufferElement T>
    static void AddBuffer(Engine::Entity entity)
    {
        if (ExistEntity(entity) && !ms_EntityMgr->Has<T>(entity))
            CmdBuffer().Add<T>(entity);
    }

    /// Appends in request order, adding the buffer where it is missing at playback.
    template <Engine::BufferElement T>
    static void AddBufferElement(Engine::Entity entity, T bufElement)
    {
        if (!ExistEntity(entity))
            return;
        const Engine::CommandBuffer& buffer = CmdBuffer();
        buffer.Add<T>(entity);
        buffer.Append(entity, std::move(bufElement));
    }

    // The descendants, depth first, parents before their children; never the entity itself.

    template <Engine::ComponentValue T>
    static void AddTagToAllChildNoSelf(Engine::Entity entity)
    {
        AddComponentToAllChildNoSelf(entity, T{});
    }

    template <Engine::ComponentValue T>
    static void AddComponentToAllChildNoSelf(Engine::Entity entity, T componentData)
    {
        if (!ExistEntity(entity))
            return;
        WalkAll(entity, [&](Engine::Entity child) { CmdBuffer().Add(child, componentData); });
    }

    template <Engine::ComponentValue T>
    static void SetComponentToAllChildNoSelf(Engine::Entity entity, T componentData)
    {
        if (!ExistEntity(entity))
            return;
        WalkAll(entity, [&](Engine::Entity child) {
            if (ms_EntityMgr->Has<T>(child))
                CmdBuffer().Set(child, componentData);
        });
    }

    template <class T>
    static void RemoveComponentToAllChildNoSelf(Engine::Entity entity)
    {
        if (!ExistEntity(entity))
            return;
        WalkAll(entity, [&](Engine::Entity child) {
            if (ms_EntityMgr->Has<T>(child))
                CmdBuffer().Remove<T>(child);
        });
    }

    /// On the entity when it has the component, else on the first descendant that has it, nearest first.
    template <Engine::ComponentValue T>
    static void SetComponentInChildren(Engine::Entity entity, T componentData)
    {
        if (!ExistEntity(entity))
            return;
        const Engine::Entity target = ms_EntityMgr->Has<T>(entity) ? entity : FirstMatch<T>(entity);
        if (target)
            CmdBuffer().Set(target, std::move(componentData));
    }

    // Presence tests, at once. An enableable component counts whether it is on or off.

    template <class T>
    static bool ExistTag(Engine::Entity entity)
    {
        return ExistEntity(entity) && ms_EntityMgr->Has<T>(entity);
    }

    template <class T>
    static bool ExistComponent(Engine::Entity entity)
    {
        return ms_Initialized && ms_EntityMgr->Has<T>(entity);
    }

    template <class T, class... More>
    static bool ExistAndComponent(Engine::Entity entity)
    {
        return ms_Initialized && ms_EntityMgr->Has<T>(entity) && (ms_EntityMgr->Has<More>(entity) && ...);
    }

    template <class T, class... More>
    static bool ExistOrComponent(Engine::Entity entity)
    {
        return ms_Initialized && (ms_EntityMgr->Has<T>(entity) || (ms_EntityMgr->Has<More>(entity) || ...));
    }

    /// By presence alone, whatever the switches and access modes; true for no description and before
    /// initialisation.
    static bool IsSatisfyEntity(Engine::Entity entity, const Engine::QueryDescription* desc);

    // Reads of one entity. The outputs are written on every path, with defaults on failure.

    /// Every value, or all defaults and false when one component is missing.
    template <class... Ts>
    static bool QueryComponent(Engine::Entity entity, Ts&... componentData)
    {
        static_assert(sizeof...(Ts) > 0);
        if (ExistEntity(entity) && (ms_EntityMgr->Has<Ts>(entity) && ...))
        {
            ((componentData = *ms_EntityMgr->Find<Ts>(entity)), ...);
            return true;
        }
        ((componentData = Ts{}), ...);
        return false;
    }

    template <Engine::SharedComponent T>
    static bool QuerySharedComponent(Engine::Entity entity, T& componentData)
    {
        return QueryComponent(entity, componentData);
    }

    template <Engine::ComponentValue T>
    static bool QueryComponentInChildren(Engine::Entity entity, T& componentData)
    {
        componentData = T{};
        if (!ExistEntity(entity))
            return false;
        const Engine::Entity found = ms_EntityMgr->Has<T>(entity) ? entity : FirstMatch<T>(entity);
        if (!found)
            return false;
        componentData = *ms_EntityMgr->Find<T>(found);
        return true;
    }

    template <Engine::SharedComponent T>
    static bool QuerySharedComponentInChildren(Engine::Entity entity, T& componentData)
    {
        return QueryComponentInChildren(entity, componentData);
    }

    /// The entity's own buffer, valid until the next structural change; null on failure. Reading only is the
    /// caller's promise when `isReadOnly` is set.
    template <Engine::BufferElement T>
    static bool QueryBuffer(Engine::Entity entity, Engine::Buffer<T>*& buffer, bool isReadOnly = false)
    {
        (void)isReadOnly;
        buffer = ExistEntity(entity) ? ms_EntityMgr->Find<T>(entity) : nullptr;
        return buffer != nullptr;
    }

    static bool QueryChildren(Engine::Entity entity, Engine::Buffer<Engine::Child>*& children,
                              bool isReadOnly = false)
    {
        return QueryBuffer<Engine::Child>(entity, children, isReadOnly);
    }

    static bool QueryPosition(Engine::Entity entity, Engine::Vector3& position);
    static bool QueryUniqueID(Engine::Entity entity, std::uint32_t& uniqueID);

    // Lists and unique ids.

    /// One id per entity, 0 for one without.
    static bool QueryUniqueIDs(const std::vector<Engine::Entity>* entities,
                               std::vector<std::uint32_t>* uniqueIDs);
    static bool QueryValidUniqueIDs(const std::vector<Engine::Entity>* entities,
                                    std::vector<std::uint32_t>* uniqueIDs,
                                    std::vector<int>* invalidIndexes = nullptr);

    /// The first entity in storage order that carries the id and a world matrix and is not marked for
    /// removal.
    static bool QueryEntity(std::uint32_t uniqueID, Engine::Entity& resultEntity, Engine::Vector3& resultPos);

    /// Every such entity whose id is listed, in storage order.
    static bool QueryEntities(const std::vector<std::uint32_t>* uniqueIDs,
                              std::vector<Engine::Entity>* entities, std::vector<Engine::Vector3>* positions);

    static int QueryFilterCount(const std::vector<Engine::Entity>* entities,
                                const Engine::QueryDescription* filterDesc);
    static void FilterEntities(std::vector<Engine::Entity>* entities,
                               const Engine::QueryDescription* filterDesc);

    // Immediate edits. They change the layout at once: never while a queried buffer is in use.

    template <Engine::BufferElement T>
    static void ClearBufferElement(Engine::Entity entity)
    {
        if (ExistEntity(entity))
            if (Engine::Buffer<T>* const buffer = ms_EntityMgr->Find<T>(entity))
                buffer->clear();
    }

    template <Engine::ComponentValue T>
    static void AddComponentImmediate(Engine::Entity entity, T componentData)
    {
        if (ExistEntity(entity))
            ms_EntityMgr->Add(entity, std::move(componentData));
    }

    template <class T>
    static void AddTagImmediate(Engine::Entity entity)
    {
        if (ExistEntity(entity) && !ms_EntityMgr->Has<T>(entity))
            ms_EntityMgr->Add<T>(entity);
    }

    template <class T>
    static void RemoveTagImmediate(Engine::Entity entity)
    {
        RemoveComponentImmediate<T>(entity);
    }

    template <class T>
    static void RemoveComponentImmediate(Engine::Entity entity)
    {
        if (ExistEntity(entity) && ms_EntityMgr->Has<T>(entity))
            ms_EntityMgr->Remove<T>(entity);
    }

    template <Engine::ComponentValue T>
    static void SetComponentImmediate(Engine::Entity entity, T componentData)
    {
        if (ExistEntity(entity))
            ms_EntityMgr->Set(entity, std::move(componentData));
    }

    template <Engine::EnableableComponent T>
    static void SetComponentEnabledImmediate(Engine::Entity entity, bool value)
    {
        if (!ExistEntity(entity))
            return;
        ms_EntityMgr->Add<T>(entity);
        ms_EntityMgr->SetEnabled<T>(entity, value);
    }

    static void SetPosition(Engine::Entity entity, const Engine::Vector3& position);
    static void SetRotation(Engine::Entity entity, const Engine::Quaternion& rotation);
    static void SetScale(Engine::Entity entity, float scale);

    // Physics queries. They have the names, parameters and results of those of `CollisionCommonSystem`, and
    // forward to the world's service once their arguments can mean something: every distance, radius and
    // `queryNumber` above 0, every callback present, a collider that exists and a box size that is not zero.
    // A refused query touches nothing and calls nothing; a returning form then gives the all-zero hit, or
    // `Result::Null`, where a query that ran and missed gives the end point or the middle of the sweep.

    using Result = CollisionCommonSystem::Result;

#define ORVANE_FORWARD_QUERY(Family, Name)                                                                   \
    template <class... Types, class... Args>                                                                 \
    static decltype(auto) Name(Args... args)                                                                 \
    {                                                                                                        \
        return Forward<QueryFamily::Family>(                                                                 \
            [&](auto& service) -> decltype(auto) {                                                           \
                if constexpr (sizeof...(Types) == 0)                                                         \
                    return service.Name(args...);                                                            \
                else                                                                                         \
                    return service.template Name<Types...>(args...);                                         \
            },                                                                                               \
            args...);                                                                                        \
    }
#define ORVANE_FORWARD_QUERIES(Family, Name)                                                                 \
    ORVANE_FORWARD_QUERY(Family, Name)                                                                       \
    ORVANE_FORWARD_QUERY(Family, Name##ByDesc)                                                               \
    ORVANE_FORWARD_QUERY(Family, Name##AndExist)                                                             \
    ORVANE_FORWARD_QUERY(Family, Name##Nonexist)                                                             \
    ORVANE_FORWARD_QUERY(Family, Name##ExistNonexist)

    ORVANE_FORWARD_QUERIES(Raycast, RaycastSingleQuery)
    ORVANE_FORWARD_QUERIES(Raycast, RaycastMultiQuery)
    ORVANE_FORWARD_QUERIES(ColliderCast, ColliderCastSingleQuery)
    ORVANE_FORWARD_QUERIES(ColliderCast, ColliderCastMultiQuery)
    ORVANE_FORWARD_QUERIES(RaySphere, RaySphereSingleQuery)
    ORVANE_FORWARD_QUERIES(RaySphere, RaySphereMultiQuery)
    ORVANE_FORWARD_QUERIES(Sphere, SphereSingleQuery)
    ORVANE_FORWARD_QUERIES(Sphere, SphereMultiQuery)
    ORVANE_FORWARD_QUERIES(Cube, CubeSingleQuery)
    ORVANE_FORWARD_QUERIES(Cube, CubeMultiQuery)
    ORVANE_FORWARD_QUERIES(Closest, ClosestQuery)

#undef ORVANE_FORWARD_QUERIES
#undef ORVANE_FORWARD_QUERY

protected:
    /// Gets the world's service, making it there if need be, unless the one held still lives.
    static void InitSystem();
    static void ReleaseCollisionSystem()
    {
        ms_CollisionSys = nullptr;
    }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static CollisionCommonSystem& CollisionSys();

    enum class QueryFamily
    {
        Raycast,
        ColliderCast,
        RaySphere,
        Sphere,
        Cube,
        Closest,
    };

    template <QueryFamily Family, class Call, class... Args>
    static decltype(auto) Forward(const Call& call, const Args&... args)
    {
        using Returned = decltype(call(std::declval<CollisionCommonSystem&>()));
        if (!Admits<Family>(args...))
        {
            if constexpr (std::is_void_v<Returned>)
                return;
            else
                return Returned{};
        }
        return call(CollisionSys());
    }

    /// Points, rays, entities, descriptions, filters and the viewport switch are not tested.
    template <QueryFamily Family, class... Args>
    static bool Admits(const Args&... args)
    {
        int vectors = 0;
        return (Admits<Family>(args, vectors) && ...);
    }

    template <QueryFamily Family, class Arg>
    static bool Admits(const Arg& arg, int& vectors)
    {
        // A switch passes whatever its value; a number must be positive.
        if constexpr (std::is_arithmetic_v<Arg>)
            return std::is_same_v<Arg, bool> || arg > 0;
        else if constexpr (std::is_base_of_v<Engine::ActionBase, Arg>)
            return static_cast<bool>(arg);
        else if constexpr (std::is_same_v<Arg, Engine::ColliderBlob>)
            return arg != nullptr;
        else if constexpr (std::is_same_v<Arg, Engine::Vector3>)
            // The box size follows the two points of the sweep.
            return Family != QueryFamily::Cube || ++vectors != 3 || dot(arg, arg) >= 9.99999944e-11f ||
                   std::isnan(dot(arg, arg));
        else
            return true;
    }

    static inline CollisionCommonSystem* ms_CollisionSys = nullptr;
    static inline Engine::LifeToken ms_CollisionLife;

    /// Created on the first request of a frame, released by the playback. Inline, since it is asked for on
    /// every request.
    static const Engine::CommandBuffer& CmdBuffer()
    {
        if (ms_CmdBuffer) [[likely]]
            return *ms_CmdBuffer;
        return NewCmdBuffer();
    }
    static const Engine::CommandBuffer& NewCmdBuffer();
    static void DisposeCmdBuffer();
    static bool ExistEntityImpl(const Engine::EntityManager& entityMgr, Engine::Entity entity)
    {
        return entity && entityMgr.Exists(entity);
    }

    template <class T>
    static void RecordAddIfMissing(Engine::Entity entity)
    {
        if (!ms_EntityMgr->Has<T>(entity))
            CmdBuffer().Add<T>(entity);
    }

    template <class T>
    static void RecordRemoveIfPresent(Engine::Entity entity)
    {
        if (ms_EntityMgr->Has<T>(entity))
            CmdBuffer().Remove<T>(entity);
    }

    /// Skips a child that is gone together with its subtree.
    static void WalkAll(Engine::Entity entity, Engine::FunctionRef<void(Engine::Entity)> action);

    /// Every direct child is tried before any grandchild; a subtree only after its siblings failed.
    static Engine::Entity FirstMatch(Engine::Entity entity,
                                     Engine::FunctionRef<bool(Engine::Entity)> matches);
    template <class T>
    static Engine::Entity FirstMatch(Engine::Entity entity)
    {
        return FirstMatch(entity, [](Engine::Entity child) { return ms_EntityMgr->Has<T>(child); });
    }

    /// Calls `visit` with each entity of the unique-id query, its id and its matrix, in storage order, until
    /// it returns false. The walk is over the entities as they lie: `visit` only reads.
    static void ScanUniqueIDs(
        Engine::FunctionRef<bool(Engine::Entity, std::uint32_t, const Engine::LocalToWorld&)> visit);

    static inline bool ms_Initialized = false;
    static inline Engine::EntityManager* ms_EntityMgr = nullptr;
    static inline std::optional<Engine::EntityQuery> ms_UniqueIDQuery;
    static inline std::optional<Engine::CommandBuffer> ms_CmdBuffer;
};

} // namespace Orvane
