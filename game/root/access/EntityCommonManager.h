#pragma once

#include "game/core/access/EntityCommonSystem.h"
#include "game/core/physics/CollisionCommonSystem.h"

#include <type_traits>

namespace Orvane
{

/// The static facade through which managers, creators, scene components and the game-logic module change,
/// read and query the entities of the one world without a system of their own. Every entity operation is
/// that of `EntityCommonSystem`, which owns the state; see there.
///
/// The physics queries have the names, parameters and results of those of `CollisionCommonSystem`, and
/// forward to the world's service once their arguments can mean something: every distance, radius and
/// `queryNumber` above 0, every callback present, a collider that exists and a box size that is not zero.
/// A refused query touches nothing and calls nothing; a returning form then gives the all-zero hit, or
/// `Result::Null`, where a query that ran and missed gives the end point or the middle of the sweep.
class EntityCommonManager final : public EntityCommonSystem
{
public:
    static constexpr float CENTER_RADIUS = 100.0f;
    static constexpr float CLICK_DISTANCE = 400.0f;
    static constexpr float CLICK_RADIUS = 80.0f;

    using Result = CollisionCommonSystem::Result;

    EntityCommonManager() = delete;

    /// These manage only the reference to the collision query service, which the next query that passes its
    /// tests resolves again.
    static void Initialize() { InitSystem(); }
    static void Exit() { ms_CollisionSys = nullptr; }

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

private:
    friend class EntityCommonSystem;

    enum class QueryFamily
    {
        Raycast,
        ColliderCast,
        RaySphere,
        Sphere,
        Cube,
        Closest,
    };

    /// Gets the world's service, making it there if need be, unless the one held still lives.
    static void InitSystem();
    static CollisionCommonSystem& CollisionSys();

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
        if constexpr (std::is_same_v<Arg, bool>)
            return true;
        else if constexpr (std::is_arithmetic_v<Arg>)
            return arg > 0;
        else if constexpr (std::is_base_of_v<ActionBase, Arg>)
            return static_cast<bool>(arg);
        else if constexpr (std::is_same_v<Arg, ColliderBlob>)
            return arg != nullptr;
        else if constexpr (std::is_same_v<Arg, Vector3>)
            // The box size follows the two points of the sweep.
            return Family != QueryFamily::Cube || ++vectors != 3 || dot(arg, arg) >= 9.99999944e-11f ||
                   std::isnan(dot(arg, arg));
        else
            return true;
    }

    static inline CollisionCommonSystem* ms_CollisionSys = nullptr;
    static inline LifeToken ms_CollisionLife;
};

} // namespace Orvane
