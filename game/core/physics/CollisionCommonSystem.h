#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/ecs/System.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ground/SystemGroups.h"
#include "kernel/core/math/RandomUtils.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Answers, at the moment of the call and on the calling thread, what a ray or a swept sphere, box or
/// collider touches among the bodies where the last physics step left them. Nothing is kept between calls.
///
/// Each family comes in five filter variants: plain, `ByDesc` (the hit entity satisfies a query description),
/// `AndExist<T>` (it has `T`), `Nonexist<T>` (it lacks `T`) and `ExistNonexist<T, No>`. Hits on the null
/// entity, on `self`, on entities destroyed since the step, with a position whose x is not finite, or, with
/// `withinViewport`, outside the main camera's view never count. Presence decides for `T` and `No`, whether
/// switched on or off.
///
/// A callback form catches what the query or the callback throws and logs it as an error; a returning form
/// lets it pass. It does nothing per frame; `LastSystemGroup` makes it with the world, and whoever needs it
/// gets or creates it. On a miss the Result families report the middle of the sweep with the null entity, the
/// ray and collider casts a hit that is all zero but for the end point.
class CollisionCommonSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    /// What a Result family reports of a hit.
    struct Result
    {
        Engine::Entity entity;
        Engine::Vector3 position{0.0f};
        Engine::Vector3 normal{0.0f};

        static const Result Null;

        /// Ordinary float comparison: a Result that holds a NaN differs from itself.
        bool Equals(const Result& other) const;
        bool operator==(const Result& other) const { return Equals(other); }

        std::int32_t Hash() const;
    };

    using SingleQueryCallback = Engine::Action<bool, Result>;
    using MultiQueryCallback = Engine::Action<bool, std::vector<Result>>;
    using RaycastSingleCallback = Engine::Action<bool, Engine::RaycastHit>;
    using RaycastMultiCallback = Engine::Action<bool, std::vector<Engine::RaycastHit>>;
    using ColliderCastSingleCallback = Engine::Action<bool, Engine::ColliderCastHit>;
    using ColliderCastMultiCallback = Engine::Action<bool, std::vector<Engine::ColliderCastHit>>;

    /// One cast into a physics world. In all-hits mode every hit is appended in the world's order; otherwise
    /// the closest, if there is one. The two distance jobs serve callers that build distance queries of their
    /// own.
    template <class Input>
    struct QueryJob
    {
        bool collectAllHits = false;
        Input input;
        std::vector<typename Input::Hit>* hits = nullptr;
        const Engine::PhysicsWorld* physicsWorld = nullptr;

        void Execute() const
        {
            if (collectAllHits)
                physicsWorld->All(input, *hits);
            else if (const auto closest = physicsWorld->Closest(input))
                hits->push_back(*closest);
        }
    };
    using RaycastJob = QueryJob<Engine::RaycastInput>;
    using ColliderCastJob = QueryJob<Engine::ColliderCastInput>;
    using PointDistanceJob = QueryJob<Engine::PointDistanceInput>;
    using ColliderDistanceJob = QueryJob<Engine::ColliderDistanceInput>;

    /// Presence decides for the any- and all-sets; only a switched-on component of the none-set excludes.
    bool IsSatisfy(Engine::Entity entity, const Engine::QueryDescription& desc) const;

    static Engine::Vector3 MiddlePosition(const Engine::Vector3& start, const Engine::Vector3& end)
    {
        return (start + end) * 0.5f;
    }
    static Result DefaultData(const Engine::Vector3& start, const Engine::Vector3& end)
    {
        return {Engine::Entity(), MiddlePosition(start, end), Engine::Vector3(0.0f)};
    }

    /// The hit nearest to the middle of `start` and `end`; the earlier of equals. Element 0 is taken without
    /// the viewport test. Throws `std::invalid_argument` for an empty array.
    static Result FindClosestResult(const Engine::Vector3& start, const Engine::Vector3& end,
                                    const std::vector<Result>& results, bool withinViewport);

    /// At most `number` of the hits: distinct ones at random when more than five beyond that were found, else
    /// the first ones in reverse order. With a `firstEntity`, that entity at `firstPos` comes first in their
    /// place. Throws `std::invalid_argument` for a negative `number`.
    template <class Hit>
    static std::vector<Result> GetMultiHitResult(int number, const std::vector<Hit>& hits);
    template <class Hit>
    static std::vector<Result> GetMultiHitResult(int number, Engine::Entity firstEntity,
                                                 const Engine::Vector3& firstPos,
                                                 const std::vector<Hit>& hits);
    static std::vector<Engine::ColliderCastHit> GetMultiColliderHitResult(
        int number, const std::vector<Engine::ColliderCastHit>& hits);

    /// One remaining hit: the last for a ray, one at random for the others.
    static Engine::RaycastHit GetSingleRaycastHit(const std::vector<Engine::RaycastHit>& hits)
    {
        return hits.back();
    }
    static Engine::ColliderCastHit GetSingleColliderCastHit(const std::vector<Engine::ColliderCastHit>& hits);
    template <class Hit>
    static Result GetSingleHitResult(const std::vector<Hit>& hits);

    /// Drops the hits that never count, keeping the order of the rest.
    template <class Hit>
    void RemoveInvalid(std::vector<Hit>& hits, Engine::Entity self, bool withinViewport) const;
    template <class Hit>
    void RemoveInvalid(std::vector<Hit>& hits, bool withinViewport) const
    {
        RemoveInvalid(hits, Engine::Entity(), withinViewport);
    }

    template <class Hit>
    void RemoveByDesc(std::vector<Hit>& hits, const Engine::QueryDescription& desc) const
    {
        std::erase_if(hits, [&](const Hit& hit) { return !IsSatisfy(hit.entity, desc); });
    }
    template <class Hit, class T>
    void RemoveExist(std::vector<Hit>& hits) const
    {
        std::erase_if(hits, [&](const Hit& hit) { return Entities().template Has<T>(hit.entity); });
    }
    template <class Hit, class T>
    void RemoveNonexist(std::vector<Hit>& hits) const
    {
        std::erase_if(hits, [&](const Hit& hit) { return !Entities().template Has<T>(hit.entity); });
    }

    static constexpr std::string_view mc_RaycastSingleMessage = "Raycast single query callback exception: ";
    static constexpr std::string_view mc_RaycastMultiMessage = "Raycast multi query callback exception: ";
    static constexpr std::string_view mc_RaySphereSingleMessage =
        "RaySphere single query callback exception: ";
    static constexpr std::string_view mc_RaySphereMultiMessage = "RaySphere multi query callback exception: ";
    static constexpr std::string_view mc_ColliderCastSingleMessage =
        "ColliderCast single query callback exception: ";
    static constexpr std::string_view mc_ColliderCastMultiMessage =
        "ColliderCast multi query callback exception: ";
    static constexpr std::string_view mc_SphereSingleMessage = "Sphere single query callback exception: ";
    static constexpr std::string_view mc_SphereMultiMessage = "Sphere multi query callback exception: ";
    static constexpr std::string_view mc_CubeSingleMessage = "Cube single query callback exception: ";
    static constexpr std::string_view mc_CubeMultiMessage = "Cube multi query callback exception: ";

    // Ray casts. The single callback forms of the plain and the ExistNonexist variant, and the plain
    // returning form, look at the closest hit only; the others collect every hit and report the last that
    // remains.

    void RaycastSingleQuery(const Engine::Ray& ray, float distance, const RaycastSingleCallback& callback,
                            bool withinViewport = false, const Engine::CollisionFilter& filter = {}) const
    {
        RaycastSingle(NoFilter{}, true, ray, distance, callback, withinViewport, filter);
    }
    Engine::RaycastHit RaycastSingleQuery(const Engine::Ray& ray, float distance, bool withinViewport = false,
                                          const Engine::CollisionFilter& filter = {}) const
    {
        return RaycastSingleReturn(NoFilter{}, true, ray, distance, withinViewport, filter);
    }
    void RaycastMultiQuery(const Engine::Ray& ray, float distance, const RaycastMultiCallback& callback,
                           bool withinViewport = false, const Engine::CollisionFilter& filter = {}) const
    {
        RaycastMulti(NoFilter{}, ray, distance, callback, withinViewport, filter);
    }

    void RaycastSingleQueryByDesc(const Engine::Ray& ray, float distance,
                                  const RaycastSingleCallback& callback,
                                  const Engine::QueryDescription& queryDesc, bool withinViewport = false,
                                  const Engine::CollisionFilter& filter = {}) const
    {
        RaycastSingle(DescFilter{queryDesc}, false, ray, distance, callback, withinViewport, filter);
    }
    Engine::RaycastHit RaycastSingleQueryByDesc(const Engine::Ray& ray, float distance,
                                                const Engine::QueryDescription& queryDesc,
                                                bool withinViewport = false,
                                                const Engine::CollisionFilter& filter = {}) const
    {
        return RaycastSingleReturn(DescFilter{queryDesc}, false, ray, distance, withinViewport, filter);
    }
    void RaycastMultiQueryByDesc(const Engine::Ray& ray, float distance, const RaycastMultiCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false,
                                 const Engine::CollisionFilter& filter = {}) const
    {
        RaycastMulti(DescFilter{queryDesc}, ray, distance, callback, withinViewport, filter);
    }

    template <class T>
    void RaycastSingleQueryAndExist(const Engine::Ray& ray, float distance,
                                    const RaycastSingleCallback& callback, bool withinViewport = false,
                                    const Engine::CollisionFilter& filter = {}) const
    {
        RaycastSingle(ExistFilter<T>{}, false, ray, distance, callback, withinViewport, filter);
    }
    template <class T>
    Engine::RaycastHit RaycastSingleQueryAndExist(const Engine::Ray& ray, float distance,
                                                  bool withinViewport = false,
                                                  const Engine::CollisionFilter& filter = {}) const
    {
        return RaycastSingleReturn(ExistFilter<T>{}, false, ray, distance, withinViewport, filter);
    }
    template <class T>
    void RaycastMultiQueryAndExist(const Engine::Ray& ray, float distance,
                                   const RaycastMultiCallback& callback, bool withinViewport = false,
                                   const Engine::CollisionFilter& filter = {}) const
    {
        RaycastMulti(ExistFilter<T>{}, ray, distance, callback, withinViewport, filter);
    }

    template <class T>
    void RaycastSingleQueryNonexist(const Engine::Ray& ray, float distance,
                                    const RaycastSingleCallback& callback, bool withinViewport = false,
                                    const Engine::CollisionFilter& filter = {}) const
    {
        RaycastSingle(NonexistFilter<T>{}, false, ray, distance, callback, withinViewport, filter);
    }
    template <class T>
    Engine::RaycastHit RaycastSingleQueryNonexist(const Engine::Ray& ray, float distance,
                                                  bool withinViewport = false,
                                                  const Engine::CollisionFilter& filter = {}) const
    {
        return RaycastSingleReturn(NonexistFilter<T>{}, false, ray, distance, withinViewport, filter);
    }
    template <class T>
    void RaycastMultiQueryNonexist(const Engine::Ray& ray, float distance,
                                   const RaycastMultiCallback& callback, bool withinViewport = false,
                                   const Engine::CollisionFilter& filter = {}) const
    {
        RaycastMulti(NonexistFilter<T>{}, ray, distance, callback, withinViewport, filter);
    }

    template <class T, class No>
    void RaycastSingleQueryExistNonexist(const Engine::Ray& ray, float distance,
                                         const RaycastSingleCallback& callback, bool withinViewport = false,
                                         const Engine::CollisionFilter& filter = {}) const
    {
        RaycastSingle(ExistNonexistFilter<T, No>{}, true, ray, distance, callback, withinViewport, filter);
    }
    template <class T, class No>
    Engine::RaycastHit RaycastSingleQueryExistNonexist(const Engine::Ray& ray, float distance,
                                                       bool withinViewport = false,
                                                       const Engine::CollisionFilter& filter = {}) const
    {
        return RaycastSingleReturn(ExistNonexistFilter<T, No>{}, false, ray, distance, withinViewport,
                                   filter);
    }
    template <class T, class No>
    void RaycastMultiQueryExistNonexist(const Engine::Ray& ray, float distance,
                                        const RaycastMultiCallback& callback, bool withinViewport = false,
                                        const Engine::CollisionFilter& filter = {}) const
    {
        RaycastMulti(ExistNonexistFilter<T, No>{}, ray, distance, callback, withinViewport, filter);
    }

    // A ray, and then a sphere: around the ray's end when the single form's ray hits nothing, and around the
    // first ray hit, or the ray's end, in the multi form, which reports that hit first.

    void RaySphereSingleQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                              const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        RaySphereSingle(NoFilter{}, ray, rayDistance, sphereRadius, callback, withinViewport);
    }
    void RaySphereMultiQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius, int queryNumber,
                             const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        RaySphereMulti(NoFilter{}, ray, rayDistance, sphereRadius, queryNumber, callback, withinViewport);
    }

    void RaySphereSingleQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                    const SingleQueryCallback& callback,
                                    const Engine::QueryDescription& queryDesc,
                                    bool withinViewport = false) const
    {
        RaySphereSingle(DescFilter{queryDesc}, ray, rayDistance, sphereRadius, callback, withinViewport);
    }
    void RaySphereMultiQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                   int queryNumber, const MultiQueryCallback& callback,
                                   const Engine::QueryDescription& queryDesc,
                                   bool withinViewport = false) const
    {
        RaySphereMulti(DescFilter{queryDesc}, ray, rayDistance, sphereRadius, queryNumber, callback,
                       withinViewport);
    }

    template <class T>
    void RaySphereSingleQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        RaySphereSingle(ExistFilter<T>{}, ray, rayDistance, sphereRadius, callback, withinViewport);
    }
    template <class T>
    void RaySphereMultiQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                     int queryNumber, const MultiQueryCallback& callback,
                                     bool withinViewport = false) const
    {
        RaySphereMulti(ExistFilter<T>{}, ray, rayDistance, sphereRadius, queryNumber, callback,
                       withinViewport);
    }

    template <class T>
    void RaySphereSingleQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        RaySphereSingle(NonexistFilter<T>{}, ray, rayDistance, sphereRadius, callback, withinViewport);
    }
    template <class T>
    void RaySphereMultiQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                     int queryNumber, const MultiQueryCallback& callback,
                                     bool withinViewport = false) const
    {
        RaySphereMulti(NonexistFilter<T>{}, ray, rayDistance, sphereRadius, queryNumber, callback,
                       withinViewport);
    }

    template <class T, class No>
    void RaySphereSingleQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                           const SingleQueryCallback& callback,
                                           bool withinViewport = false) const
    {
        RaySphereSingle(ExistNonexistFilter<T, No>{}, ray, rayDistance, sphereRadius, callback,
                        withinViewport);
    }
    template <class T, class No>
    void RaySphereMultiQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                          int queryNumber, const MultiQueryCallback& callback,
                                          bool withinViewport = false) const
    {
        RaySphereMulti(ExistNonexistFilter<T, No>{}, ray, rayDistance, sphereRadius, queryNumber, callback,
                       withinViewport);
    }

    // A swept sphere, reporting the hit nearest to the middle of the sweep.

    void ClosestQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd, float radius,
                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ClosestCallback(NoFilter{}, queryStart, queryEnd, radius, callback, withinViewport);
    }
    Result ClosestQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd, float radius,
                        bool withinViewport = false) const
    {
        return ClosestReturn(NoFilter{}, queryStart, queryEnd, radius, withinViewport);
    }

    void ClosestQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd, float radius,
                            const SingleQueryCallback& callback, const Engine::QueryDescription& queryDesc,
                            bool withinViewport = false) const
    {
        ClosestCallback(DescFilter{queryDesc}, queryStart, queryEnd, radius, callback, withinViewport);
    }
    Result ClosestQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              float radius, const Engine::QueryDescription& queryDesc,
                              bool withinViewport = false) const
    {
        return ClosestReturn(DescFilter{queryDesc}, queryStart, queryEnd, radius, withinViewport);
    }

    template <class T>
    void ClosestQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              float radius, const SingleQueryCallback& callback,
                              bool withinViewport = false) const
    {
        ClosestCallback(ExistFilter<T>{}, queryStart, queryEnd, radius, callback, withinViewport);
    }
    template <class T>
    Result ClosestQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                float radius, bool withinViewport = false) const
    {
        return ClosestReturn(ExistFilter<T>{}, queryStart, queryEnd, radius, withinViewport);
    }

    template <class T>
    void ClosestQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              float radius, const SingleQueryCallback& callback,
                              bool withinViewport = false) const
    {
        ClosestCallback(NonexistFilter<T>{}, queryStart, queryEnd, radius, callback, withinViewport);
    }
    template <class T>
    Result ClosestQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                float radius, bool withinViewport = false) const
    {
        return ClosestReturn(NonexistFilter<T>{}, queryStart, queryEnd, radius, withinViewport);
    }

    template <class T, class No>
    void ClosestQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float radius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        ClosestCallback(ExistNonexistFilter<T, No>{}, queryStart, queryEnd, radius, callback, withinViewport);
    }
    template <class T, class No>
    Result ClosestQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     float radius, bool withinViewport = false) const
    {
        return ClosestReturn(ExistNonexistFilter<T, No>{}, queryStart, queryEnd, radius, withinViewport);
    }

    // The caller's collider, swept without turning. The caller keeps it.

    void ColliderCastSingleQuery(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const ColliderCastSingleCallback& callback,
                                 bool withinViewport = false) const
    {
        ColliderCastSingle(NoFilter{}, Engine::Entity(), collider, queryStart, queryEnd, callback,
                           withinViewport);
    }
    Engine::ColliderCastHit ColliderCastSingleQuery(const Engine::ColliderBlob& collider,
                                                    const Engine::Vector3& queryStart,
                                                    const Engine::Vector3& queryEnd,
                                                    bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(NoFilter{}, Engine::Entity(), collider, queryStart, queryEnd,
                                        withinViewport);
    }

    void ColliderCastSingleQuery(Engine::Entity self, const Engine::ColliderBlob& collider,
                                 const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const ColliderCastSingleCallback& callback,
                                 bool withinViewport = false) const
    {
        ColliderCastSingle(NoFilter{}, self, collider, queryStart, queryEnd, callback, withinViewport);
    }
    Engine::ColliderCastHit ColliderCastSingleQuery(Engine::Entity self, const Engine::ColliderBlob& collider,
                                                    const Engine::Vector3& queryStart,
                                                    const Engine::Vector3& queryEnd,
                                                    bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(NoFilter{}, self, collider, queryStart, queryEnd, withinViewport);
    }

    void ColliderCastMultiQuery(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                const Engine::Vector3& queryEnd, const ColliderCastMultiCallback& callback,
                                bool withinViewport = false) const
    {
        ColliderCastMulti(NoFilter{}, Engine::Entity(), collider, queryStart, queryEnd, std::nullopt,
                          callback, withinViewport);
    }
    void ColliderCastMultiQuery(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                const Engine::Vector3& queryEnd, int queryNumber,
                                const ColliderCastMultiCallback& callback, bool withinViewport = false) const
    {
        ColliderCastMulti(NoFilter{}, Engine::Entity(), collider, queryStart, queryEnd, queryNumber, callback,
                          withinViewport);
    }

    void ColliderCastSingleQueryByDesc(const Engine::ColliderBlob& collider,
                                       const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                       const ColliderCastSingleCallback& callback,
                                       const Engine::QueryDescription& queryDesc,
                                       bool withinViewport = false) const
    {
        ColliderCastSingle(DescFilter{queryDesc}, Engine::Entity(), collider, queryStart, queryEnd, callback,
                           withinViewport);
    }
    Engine::ColliderCastHit ColliderCastSingleQueryByDesc(const Engine::ColliderBlob& collider,
                                                          const Engine::Vector3& queryStart,
                                                          const Engine::Vector3& queryEnd,
                                                          const Engine::QueryDescription& queryDesc,
                                                          bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(DescFilter{queryDesc}, Engine::Entity(), collider, queryStart,
                                        queryEnd, withinViewport);
    }

    void ColliderCastSingleQueryByDesc(Engine::Entity self, const Engine::ColliderBlob& collider,
                                       const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                       const ColliderCastSingleCallback& callback,
                                       const Engine::QueryDescription& queryDesc,
                                       bool withinViewport = false) const
    {
        ColliderCastSingle(DescFilter{queryDesc}, self, collider, queryStart, queryEnd, callback,
                           withinViewport);
    }
    Engine::ColliderCastHit ColliderCastSingleQueryByDesc(Engine::Entity self,
                                                          const Engine::ColliderBlob& collider,
                                                          const Engine::Vector3& queryStart,
                                                          const Engine::Vector3& queryEnd,
                                                          const Engine::QueryDescription& queryDesc,
                                                          bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(DescFilter{queryDesc}, self, collider, queryStart, queryEnd,
                                        withinViewport);
    }

    void ColliderCastMultiQueryByDesc(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                      const Engine::Vector3& queryEnd,
                                      const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        ColliderCastMulti(DescFilter{queryDesc}, Engine::Entity(), collider, queryStart, queryEnd,
                          std::nullopt, callback, withinViewport);
    }
    void ColliderCastMultiQueryByDesc(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                      const Engine::Vector3& queryEnd, int queryNumber,
                                      const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        ColliderCastMulti(DescFilter{queryDesc}, Engine::Entity(), collider, queryStart, queryEnd,
                          queryNumber, callback, withinViewport);
    }

    void ColliderCastMultiQueryByDesc(Engine::Entity self, const Engine::ColliderBlob& collider,
                                      const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                      const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        ColliderCastMulti(DescFilter{queryDesc}, self, collider, queryStart, queryEnd, std::nullopt, callback,
                          withinViewport);
    }
    void ColliderCastMultiQueryByDesc(Engine::Entity self, const Engine::ColliderBlob& collider,
                                      const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                      int queryNumber, const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        ColliderCastMulti(DescFilter{queryDesc}, self, collider, queryStart, queryEnd, queryNumber, callback,
                          withinViewport);
    }

    template <class T>
    void ColliderCastSingleQueryAndExist(const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        ColliderCastSingle(ExistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd, callback,
                           withinViewport);
    }
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryAndExist(const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(ExistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd,
                                        withinViewport);
    }

    template <class T>
    void ColliderCastSingleQueryAndExist(Engine::Entity self, const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        ColliderCastSingle(ExistFilter<T>{}, self, collider, queryStart, queryEnd, callback, withinViewport);
    }
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryAndExist(Engine::Entity self,
                                                            const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(ExistFilter<T>{}, self, collider, queryStart, queryEnd,
                                        withinViewport);
    }

    template <class T>
    void ColliderCastMultiQueryAndExist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        ColliderCastMulti(ExistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd, std::nullopt,
                          callback, withinViewport);
    }
    template <class T>
    void ColliderCastMultiQueryAndExist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        int queryNumber, const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        ColliderCastMulti(ExistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd, queryNumber,
                          callback, withinViewport);
    }

    template <class T>
    void ColliderCastSingleQueryNonexist(const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        ColliderCastSingle(NonexistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd, callback,
                           withinViewport);
    }
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryNonexist(const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(NonexistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd,
                                        withinViewport);
    }

    template <class T>
    void ColliderCastSingleQueryNonexist(Engine::Entity self, const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        ColliderCastSingle(NonexistFilter<T>{}, self, collider, queryStart, queryEnd, callback,
                           withinViewport);
    }
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryNonexist(Engine::Entity self,
                                                            const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(NonexistFilter<T>{}, self, collider, queryStart, queryEnd,
                                        withinViewport);
    }

    template <class T>
    void ColliderCastMultiQueryNonexist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        ColliderCastMulti(NonexistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd, std::nullopt,
                          callback, withinViewport);
    }
    template <class T>
    void ColliderCastMultiQueryNonexist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        int queryNumber, const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        ColliderCastMulti(NonexistFilter<T>{}, Engine::Entity(), collider, queryStart, queryEnd, queryNumber,
                          callback, withinViewport);
    }

    template <class T, class No>
    void ColliderCastSingleQueryExistNonexist(const Engine::ColliderBlob& collider,
                                              const Engine::Vector3& queryStart,
                                              const Engine::Vector3& queryEnd,
                                              const ColliderCastSingleCallback& callback,
                                              bool withinViewport = false) const
    {
        ColliderCastSingle(ExistNonexistFilter<T, No>{}, Engine::Entity(), collider, queryStart, queryEnd,
                           callback, withinViewport);
    }
    template <class T, class No>
    Engine::ColliderCastHit ColliderCastSingleQueryExistNonexist(const Engine::ColliderBlob& collider,
                                                                 const Engine::Vector3& queryStart,
                                                                 const Engine::Vector3& queryEnd,
                                                                 bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(ExistNonexistFilter<T, No>{}, Engine::Entity(), collider, queryStart,
                                        queryEnd, withinViewport);
    }

    template <class T, class No>
    void ColliderCastSingleQueryExistNonexist(Engine::Entity self, const Engine::ColliderBlob& collider,
                                              const Engine::Vector3& queryStart,
                                              const Engine::Vector3& queryEnd,
                                              const ColliderCastSingleCallback& callback,
                                              bool withinViewport = false) const
    {
        ColliderCastSingle(ExistNonexistFilter<T, No>{}, self, collider, queryStart, queryEnd, callback,
                           withinViewport);
    }
    template <class T, class No>
    Engine::ColliderCastHit ColliderCastSingleQueryExistNonexist(Engine::Entity self,
                                                                 const Engine::ColliderBlob& collider,
                                                                 const Engine::Vector3& queryStart,
                                                                 const Engine::Vector3& queryEnd,
                                                                 bool withinViewport = false) const
    {
        return ColliderCastSingleReturn(ExistNonexistFilter<T, No>{}, self, collider, queryStart, queryEnd,
                                        withinViewport);
    }

    template <class T, class No>
    void ColliderCastMultiQueryExistNonexist(const Engine::ColliderBlob& collider,
                                             const Engine::Vector3& queryStart,
                                             const Engine::Vector3& queryEnd,
                                             const ColliderCastMultiCallback& callback,
                                             bool withinViewport = false) const
    {
        ColliderCastMulti(ExistNonexistFilter<T, No>{}, Engine::Entity(), collider, queryStart, queryEnd,
                          std::nullopt, callback, withinViewport);
    }
    template <class T, class No>
    void ColliderCastMultiQueryExistNonexist(const Engine::ColliderBlob& collider,
                                             const Engine::Vector3& queryStart,
                                             const Engine::Vector3& queryEnd, int queryNumber,
                                             const ColliderCastMultiCallback& callback,
                                             bool withinViewport = false) const
    {
        ColliderCastMulti(ExistNonexistFilter<T, No>{}, Engine::Entity(), collider, queryStart, queryEnd,
                          queryNumber, callback, withinViewport);
    }

    // A swept sphere. A single query reports one remaining hit at random; a multi query at most
    // `queryNumber`.

    void SphereSingleQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                           const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(NoFilter{}, Engine::Entity(), SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    void SphereSingleQuery(Engine::Entity self, const Engine::Ray& ray, float rayDistance, float sphereRadius,
                           const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(NoFilter{}, self, SweptShape::Sphere(sphereRadius), ray.origin, ray.PointAt(rayDistance),
                    callback, withinViewport);
    }

    void SphereSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                           float sphereRadius, const SingleQueryCallback& callback,
                           bool withinViewport = false) const
    {
        ShapeSingle(NoFilter{}, Engine::Entity(), SweptShape::Sphere(sphereRadius), queryStart, queryEnd,
                    callback, withinViewport);
    }
    Result SphereSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                             float sphereRadius, bool withinViewport = false) const
    {
        return ShapeSingleReturn(NoFilter{}, Engine::Entity(), SweptShape::Sphere(sphereRadius), queryStart,
                                 queryEnd, withinViewport);
    }

    void SphereSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                           const Engine::Vector3& queryEnd, float sphereRadius,
                           const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(NoFilter{}, self, SweptShape::Sphere(sphereRadius), queryStart, queryEnd, callback,
                    withinViewport);
    }
    Result SphereSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                             const Engine::Vector3& queryEnd, float sphereRadius,
                             bool withinViewport = false) const
    {
        return ShapeSingleReturn(NoFilter{}, self, SweptShape::Sphere(sphereRadius), queryStart, queryEnd,
                                 withinViewport);
    }

    void SphereMultiQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius, int queryNumber,
                          const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeMulti(NoFilter{}, SweptShape::Sphere(sphereRadius), ray.origin, ray.PointAt(rayDistance),
                   Engine::Entity(), queryNumber, callback, withinViewport);
    }

    void SphereMultiQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                          float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                          bool withinViewport = false) const
    {
        ShapeMulti(NoFilter{}, SweptShape::Sphere(sphereRadius), queryStart, queryEnd, Engine::Entity(),
                   queryNumber, callback, withinViewport);
    }

    void SphereSingleQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                 const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        ShapeSingle(DescFilter{queryDesc}, Engine::Entity(), SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    void SphereSingleQueryByDesc(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                 float sphereRadius, const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        ShapeSingle(DescFilter{queryDesc}, self, SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    void SphereSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 float sphereRadius, const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        ShapeSingle(DescFilter{queryDesc}, Engine::Entity(), SweptShape::Sphere(sphereRadius), queryStart,
                    queryEnd, callback, withinViewport);
    }
    Result SphereSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float sphereRadius, const Engine::QueryDescription& queryDesc,
                                   bool withinViewport = false) const
    {
        return ShapeSingleReturn(DescFilter{queryDesc}, Engine::Entity(), SweptShape::Sphere(sphereRadius),
                                 queryStart, queryEnd, withinViewport);
    }

    void SphereSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, float sphereRadius,
                                 const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        ShapeSingle(DescFilter{queryDesc}, self, SweptShape::Sphere(sphereRadius), queryStart, queryEnd,
                    callback, withinViewport);
    }
    Result SphereSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, float sphereRadius,
                                   const Engine::QueryDescription& queryDesc,
                                   bool withinViewport = false) const
    {
        return ShapeSingleReturn(DescFilter{queryDesc}, self, SweptShape::Sphere(sphereRadius), queryStart,
                                 queryEnd, withinViewport);
    }

    void SphereMultiQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                int queryNumber, const MultiQueryCallback& callback,
                                const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        ShapeMulti(DescFilter{queryDesc}, SweptShape::Sphere(sphereRadius), ray.origin,
                   ray.PointAt(rayDistance), Engine::Entity(), queryNumber, callback, withinViewport);
    }

    void SphereMultiQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                                const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        ShapeMulti(DescFilter{queryDesc}, SweptShape::Sphere(sphereRadius), queryStart, queryEnd,
                   Engine::Entity(), queryNumber, callback, withinViewport);
    }

    template <class T>
    void SphereSingleQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(ExistFilter<T>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    template <class T>
    void SphereSingleQueryAndExist(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        ShapeSingle(ExistFilter<T>{}, self, SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    template <class T>
    void SphereSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        ShapeSingle(ExistFilter<T>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius), queryStart,
                    queryEnd, callback, withinViewport);
    }
    template <class T>
    Result SphereSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     float sphereRadius, bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistFilter<T>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius),
                                 queryStart, queryEnd, withinViewport);
    }

    template <class T>
    void SphereSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(ExistFilter<T>{}, self, SweptShape::Sphere(sphereRadius), queryStart, queryEnd, callback,
                    withinViewport);
    }
    template <class T>
    Result SphereSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                     const Engine::Vector3& queryEnd, float sphereRadius,
                                     bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistFilter<T>{}, self, SweptShape::Sphere(sphereRadius), queryStart,
                                 queryEnd, withinViewport);
    }

    template <class T>
    void SphereMultiQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                  int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        ShapeMulti(ExistFilter<T>{}, SweptShape::Sphere(sphereRadius), ray.origin, ray.PointAt(rayDistance),
                   Engine::Entity(), queryNumber, callback, withinViewport);
    }

    template <class T>
    void SphereMultiQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                  float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        ShapeMulti(ExistFilter<T>{}, SweptShape::Sphere(sphereRadius), queryStart, queryEnd, Engine::Entity(),
                   queryNumber, callback, withinViewport);
    }

    template <class T>
    void SphereSingleQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(NonexistFilter<T>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    template <class T>
    void SphereSingleQueryNonexist(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        ShapeSingle(NonexistFilter<T>{}, self, SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    template <class T>
    void SphereSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        ShapeSingle(NonexistFilter<T>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius), queryStart,
                    queryEnd, callback, withinViewport);
    }
    template <class T>
    Result SphereSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     float sphereRadius, bool withinViewport = false) const
    {
        return ShapeSingleReturn(NonexistFilter<T>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius),
                                 queryStart, queryEnd, withinViewport);
    }

    template <class T>
    void SphereSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(NonexistFilter<T>{}, self, SweptShape::Sphere(sphereRadius), queryStart, queryEnd,
                    callback, withinViewport);
    }
    template <class T>
    Result SphereSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                     const Engine::Vector3& queryEnd, float sphereRadius,
                                     bool withinViewport = false) const
    {
        return ShapeSingleReturn(NonexistFilter<T>{}, self, SweptShape::Sphere(sphereRadius), queryStart,
                                 queryEnd, withinViewport);
    }

    template <class T>
    void SphereMultiQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                  int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        ShapeMulti(NonexistFilter<T>{}, SweptShape::Sphere(sphereRadius), ray.origin,
                   ray.PointAt(rayDistance), Engine::Entity(), queryNumber, callback, withinViewport);
    }

    template <class T>
    void SphereMultiQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                  float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        ShapeMulti(NonexistFilter<T>{}, SweptShape::Sphere(sphereRadius), queryStart, queryEnd,
                   Engine::Entity(), queryNumber, callback, withinViewport);
    }

    template <class T, class No>
    void SphereSingleQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                        const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        ShapeSingle(ExistNonexistFilter<T, No>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius),
                    ray.origin, ray.PointAt(rayDistance), callback, withinViewport);
    }

    template <class T, class No>
    void SphereSingleQueryExistNonexist(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                        float sphereRadius, const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        ShapeSingle(ExistNonexistFilter<T, No>{}, self, SweptShape::Sphere(sphereRadius), ray.origin,
                    ray.PointAt(rayDistance), callback, withinViewport);
    }

    template <class T, class No>
    void SphereSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        float sphereRadius, const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        ShapeSingle(ExistNonexistFilter<T, No>{}, Engine::Entity(), SweptShape::Sphere(sphereRadius),
                    queryStart, queryEnd, callback, withinViewport);
    }
    template <class T, class No>
    Result SphereSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                          float sphereRadius, bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistNonexistFilter<T, No>{}, Engine::Entity(),
                                 SweptShape::Sphere(sphereRadius), queryStart, queryEnd, withinViewport);
    }

    template <class T, class No>
    void SphereSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                        const Engine::Vector3& queryEnd, float sphereRadius,
                                        const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        ShapeSingle(ExistNonexistFilter<T, No>{}, self, SweptShape::Sphere(sphereRadius), queryStart,
                    queryEnd, callback, withinViewport);
    }
    template <class T, class No>
    Result SphereSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                          const Engine::Vector3& queryEnd, float sphereRadius,
                                          bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistNonexistFilter<T, No>{}, self, SweptShape::Sphere(sphereRadius),
                                 queryStart, queryEnd, withinViewport);
    }

    template <class T, class No>
    void SphereMultiQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                       int queryNumber, const MultiQueryCallback& callback,
                                       bool withinViewport = false) const
    {
        ShapeMulti(ExistNonexistFilter<T, No>{}, SweptShape::Sphere(sphereRadius), ray.origin,
                   ray.PointAt(rayDistance), Engine::Entity(), queryNumber, callback, withinViewport);
    }

    template <class T, class No>
    void SphereMultiQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                       float sphereRadius, int queryNumber,
                                       const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeMulti(ExistNonexistFilter<T, No>{}, SweptShape::Sphere(sphereRadius), queryStart, queryEnd,
                   Engine::Entity(), queryNumber, callback, withinViewport);
    }

    // A swept box with edges along the world's axes; `cubeSize` is the full edge lengths.

    void CubeSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                         const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                         bool withinViewport = false) const
    {
        ShapeSingle(NoFilter{}, Engine::Entity(), SweptShape::Cube(cubeSize), queryStart, queryEnd, callback,
                    withinViewport);
    }
    Result CubeSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                           const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return ShapeSingleReturn(NoFilter{}, Engine::Entity(), SweptShape::Cube(cubeSize), queryStart,
                                 queryEnd, withinViewport);
    }

    void CubeSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                         const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                         const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(NoFilter{}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd, callback,
                    withinViewport);
    }
    Result CubeSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                           const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                           bool withinViewport = false) const
    {
        return ShapeSingleReturn(NoFilter{}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd,
                                 withinViewport);
    }

    void CubeMultiQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                        const Engine::Vector3& cubeSize, int queryNumber, const MultiQueryCallback& callback,
                        bool withinViewport = false) const
    {
        ShapeMulti(NoFilter{}, SweptShape::Cube(cubeSize), queryStart, queryEnd, Engine::Entity(),
                   queryNumber, callback, withinViewport);
    }

    void CubeSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                               const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                               const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        ShapeSingle(DescFilter{queryDesc}, Engine::Entity(), SweptShape::Cube(cubeSize), queryStart, queryEnd,
                    callback, withinViewport);
    }
    Result CubeSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const Engine::Vector3& cubeSize, const Engine::QueryDescription& queryDesc,
                                 bool withinViewport = false) const
    {
        return ShapeSingleReturn(DescFilter{queryDesc}, Engine::Entity(), SweptShape::Cube(cubeSize),
                                 queryStart, queryEnd, withinViewport);
    }

    void CubeSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                               const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                               const SingleQueryCallback& callback, const Engine::QueryDescription& queryDesc,
                               bool withinViewport = false) const
    {
        ShapeSingle(DescFilter{queryDesc}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd, callback,
                    withinViewport);
    }
    Result CubeSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        return ShapeSingleReturn(DescFilter{queryDesc}, self, SweptShape::Cube(cubeSize), queryStart,
                                 queryEnd, withinViewport);
    }

    void CubeMultiQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              const Engine::Vector3& cubeSize, int queryNumber,
                              const MultiQueryCallback& callback, const Engine::QueryDescription& queryDesc,
                              bool withinViewport = false) const
    {
        ShapeMulti(DescFilter{queryDesc}, SweptShape::Cube(cubeSize), queryStart, queryEnd, Engine::Entity(),
                   queryNumber, callback, withinViewport);
    }

    template <class T>
    void CubeSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                                 bool withinViewport = false) const
    {
        ShapeSingle(ExistFilter<T>{}, Engine::Entity(), SweptShape::Cube(cubeSize), queryStart, queryEnd,
                    callback, withinViewport);
    }
    template <class T>
    Result CubeSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistFilter<T>{}, Engine::Entity(), SweptShape::Cube(cubeSize), queryStart,
                                 queryEnd, withinViewport);
    }

    template <class T>
    void CubeSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                 const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(ExistFilter<T>{}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd, callback,
                    withinViewport);
    }
    template <class T>
    Result CubeSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                   bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistFilter<T>{}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd,
                                 withinViewport);
    }

    template <class T>
    void CubeMultiQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                const Engine::Vector3& cubeSize, int queryNumber,
                                const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeMulti(ExistFilter<T>{}, SweptShape::Cube(cubeSize), queryStart, queryEnd, Engine::Entity(),
                   queryNumber, callback, withinViewport);
    }

    template <class T>
    void CubeSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                                 bool withinViewport = false) const
    {
        ShapeSingle(NonexistFilter<T>{}, Engine::Entity(), SweptShape::Cube(cubeSize), queryStart, queryEnd,
                    callback, withinViewport);
    }
    template <class T>
    Result CubeSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return ShapeSingleReturn(NonexistFilter<T>{}, Engine::Entity(), SweptShape::Cube(cubeSize),
                                 queryStart, queryEnd, withinViewport);
    }

    template <class T>
    void CubeSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                 const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(NonexistFilter<T>{}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd, callback,
                    withinViewport);
    }
    template <class T>
    Result CubeSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                   bool withinViewport = false) const
    {
        return ShapeSingleReturn(NonexistFilter<T>{}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd,
                                 withinViewport);
    }

    template <class T>
    void CubeMultiQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                const Engine::Vector3& cubeSize, int queryNumber,
                                const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeMulti(NonexistFilter<T>{}, SweptShape::Cube(cubeSize), queryStart, queryEnd, Engine::Entity(),
                   queryNumber, callback, withinViewport);
    }

    template <class T, class No>
    void CubeSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                      const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                                      bool withinViewport = false) const
    {
        ShapeSingle(ExistNonexistFilter<T, No>{}, Engine::Entity(), SweptShape::Cube(cubeSize), queryStart,
                    queryEnd, callback, withinViewport);
    }
    template <class T, class No>
    Result CubeSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistNonexistFilter<T, No>{}, Engine::Entity(), SweptShape::Cube(cubeSize),
                                 queryStart, queryEnd, withinViewport);
    }

    template <class T, class No>
    void CubeSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                      const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeSingle(ExistNonexistFilter<T, No>{}, self, SweptShape::Cube(cubeSize), queryStart, queryEnd,
                    callback, withinViewport);
    }
    template <class T, class No>
    Result CubeSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                        const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                        bool withinViewport = false) const
    {
        return ShapeSingleReturn(ExistNonexistFilter<T, No>{}, self, SweptShape::Cube(cubeSize), queryStart,
                                 queryEnd, withinViewport);
    }

    template <class T, class No>
    void CubeMultiQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     const Engine::Vector3& cubeSize, int queryNumber,
                                     const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        ShapeMulti(ExistNonexistFilter<T, No>{}, SweptShape::Cube(cubeSize), queryStart, queryEnd,
                   Engine::Entity(), queryNumber, callback, withinViewport);
    }

private:
    // The entity filters of the five variants, applied after the invalid hits are gone.
    struct NoFilter
    {
        template <class Hit>
        void Apply(const CollisionCommonSystem&, std::vector<Hit>&) const
        {
        }
    };
    struct DescFilter
    {
        const Engine::QueryDescription& desc;

        template <class Hit>
        void Apply(const CollisionCommonSystem& system, std::vector<Hit>& hits) const
        {
            system.RemoveByDesc(hits, desc);
        }
    };
    template <class T>
    struct ExistFilter
    {
        template <class Hit>
        void Apply(const CollisionCommonSystem& system, std::vector<Hit>& hits) const
        {
            system.RemoveNonexist<Hit, T>(hits);
        }
    };
    template <class T>
    struct NonexistFilter
    {
        template <class Hit>
        void Apply(const CollisionCommonSystem& system, std::vector<Hit>& hits) const
        {
            system.RemoveExist<Hit, T>(hits);
        }
    };
    template <class T, class No>
    struct ExistNonexistFilter
    {
        template <class Hit>
        void Apply(const CollisionCommonSystem& system, std::vector<Hit>& hits) const
        {
            system.RemoveNonexist<Hit, T>(hits);
            system.RemoveExist<Hit, No>(hits);
        }
    };

    /// The sphere or box that a Sphere or Cube query makes for itself.
    struct SweptShape
    {
        bool isBox = false;
        float radius = 0.0f;
        Engine::Vector3 size{0.0f};

        static SweptShape Sphere(float radius) { return {false, radius, Engine::Vector3(0.0f)}; }
        static SweptShape Cube(const Engine::Vector3& size) { return {true, 0.0f, size}; }

        Engine::ColliderBlob Create() const;
        std::string_view SingleMessage() const
        {
            return isBox ? mc_CubeSingleMessage : mc_SphereSingleMessage;
        }
        std::string_view MultiMessage() const { return isBox ? mc_CubeMultiMessage : mc_SphereMultiMessage; }
    };

    /// Throws `std::logic_error` when the world has no physics.
    const Engine::PhysicsWorld& Physics() const;

    void Cast(std::vector<Engine::RaycastHit>& results, const Engine::Vector3& start,
              const Engine::Vector3& end, bool single, const Engine::CollisionFilter& filter) const;
    void Cast(std::vector<Engine::ColliderCastHit>& results, const Engine::ColliderBlob& collider,
              const Engine::Vector3& start, const Engine::Vector3& end, bool single) const;

    /// Runs `work`, and logs what it throws after `message`.
    template <class Work>
    static void Guarded(std::string_view message, const Work& work)
    {
        try
        {
            work();
        }
        catch (const std::exception& error)
        {
            LogFailure(message, error.what());
        }
        catch (...)
        {
            LogFailure(message, "unknown exception");
        }
    }
    static void LogFailure(std::string_view message, std::string_view what);

    /// Throws `std::invalid_argument` for a missing callback.
    template <class... Args, class... Values>
    static void Invoke(const Engine::Action<Args...>& callback, Values&&... values)
    {
        if (!callback)
            ThrowMissingCallback();
        callback(std::forward<Values>(values)...);
    }
    [[noreturn]] static void ThrowMissingCallback();

    static Engine::RaycastHit EndPointRaycastHit(const Engine::Vector3& end);
    static Engine::ColliderCastHit EndPointColliderCastHit(const Engine::Vector3& end);
    static Result ResultOf(const Engine::RaycastHit& hit) { return {hit.entity, hit.position, hit.normal}; }

    template <class Hit, class Filter>
    bool Filtered(std::vector<Hit>& results, Engine::Entity self, bool withinViewport,
                  const Filter& entityFilter) const
    {
        RemoveInvalid(results, self, withinViewport);
        if (results.empty())
            return false;
        entityFilter.Apply(*this, results);
        return !results.empty();
    }

    template <class Filter>
    bool RaycastQueryImpl(const Filter& entityFilter, std::vector<Engine::RaycastHit>& results,
                          const Engine::Vector3& start, const Engine::Vector3& end, bool single,
                          bool withinViewport, const Engine::CollisionFilter& filter) const
    {
        Cast(results, start, end, single, filter);
        return Filtered(results, Engine::Entity(), withinViewport, entityFilter);
    }

    template <class Filter>
    bool ColliderCastQueryImpl(const Filter& entityFilter, std::vector<Engine::ColliderCastHit>& results,
                               Engine::Entity self, const Engine::ColliderBlob& collider,
                               const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                               bool single, bool withinViewport) const
    {
        Cast(results, collider, queryStart, queryEnd, single);
        return Filtered(results, self, withinViewport, entityFilter);
    }

    /// The sphere or box lives only for the cast.
    template <class Filter>
    bool ShapeQueryImpl(const Filter& entityFilter, std::vector<Engine::ColliderCastHit>& results,
                        Engine::Entity self, const SweptShape& shape, const Engine::Vector3& queryStart,
                        const Engine::Vector3& queryEnd, bool withinViewport) const
    {
        const Engine::ColliderBlob collider = shape.Create();
        return ColliderCastQueryImpl(entityFilter, results, self, collider, queryStart, queryEnd, false,
                                     withinViewport);
    }

    template <class Filter>
    void RaycastSingle(const Filter& entityFilter, bool single, const Engine::Ray& ray, float distance,
                       const RaycastSingleCallback& callback, bool withinViewport,
                       const Engine::CollisionFilter& filter) const
    {
        const Engine::Vector3 end = ray.PointAt(distance);
        Guarded(mc_RaycastSingleMessage, [&] {
            std::vector<Engine::RaycastHit> hits;
            if (RaycastQueryImpl(entityFilter, hits, ray.origin, end, single, withinViewport, filter))
                Invoke(callback, true, GetSingleRaycastHit(hits));
            else
                Invoke(callback, false, EndPointRaycastHit(end));
        });
    }

    template <class Filter>
    Engine::RaycastHit RaycastSingleReturn(const Filter& entityFilter, bool single, const Engine::Ray& ray,
                                           float distance, bool withinViewport,
                                           const Engine::CollisionFilter& filter) const
    {
        const Engine::Vector3 end = ray.PointAt(distance);
        std::vector<Engine::RaycastHit> hits;
        if (RaycastQueryImpl(entityFilter, hits, ray.origin, end, single, withinViewport, filter))
            return GetSingleRaycastHit(hits);
        return EndPointRaycastHit(end);
    }

    template <class Filter>
    void RaycastMulti(const Filter& entityFilter, const Engine::Ray& ray, float distance,
                      const RaycastMultiCallback& callback, bool withinViewport,
                      const Engine::CollisionFilter& filter) const
    {
        const Engine::Vector3 end = ray.PointAt(distance);
        Guarded(mc_RaycastMultiMessage, [&] {
            std::vector<Engine::RaycastHit> hits;
            if (RaycastQueryImpl(entityFilter, hits, ray.origin, end, false, withinViewport, filter))
                Invoke(callback, true, std::move(hits));
            else
                Invoke(callback, false, std::vector<Engine::RaycastHit>{EndPointRaycastHit(end)});
        });
    }

    template <class Filter>
    void RaySphereSingle(const Filter& entityFilter, const Engine::Ray& ray, float rayDistance,
                         float sphereRadius, const SingleQueryCallback& callback, bool withinViewport) const
    {
        const Engine::Vector3 end = ray.PointAt(rayDistance);
        Guarded(mc_RaySphereSingleMessage, [&] {
            std::vector<Engine::RaycastHit> hits;
            if (RaycastQueryImpl(entityFilter, hits, ray.origin, end, false, withinViewport, {}))
                Invoke(callback, true, ResultOf(hits.front()));
            else
                ShapeSingle(entityFilter, Engine::Entity(), SweptShape::Sphere(sphereRadius), end, end,
                            callback, withinViewport);
        });
    }

    template <class Filter>
    void RaySphereMulti(const Filter& entityFilter, const Engine::Ray& ray, float rayDistance,
                        float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                        bool withinViewport) const
    {
        const Engine::Vector3 end = ray.PointAt(rayDistance);
        Guarded(mc_RaySphereMultiMessage, [&] {
            std::vector<Engine::RaycastHit> hits;
            Engine::Vector3 center = end;
            Engine::Entity first;
            if (RaycastQueryImpl(entityFilter, hits, ray.origin, end, false, withinViewport, {}))
            {
                center = hits.front().position;
                first = hits.front().entity;
            }
            ShapeMulti(entityFilter, SweptShape::Sphere(sphereRadius), center, center, first, queryNumber,
                       callback, withinViewport);
        });
    }

    template <class Filter>
    void ClosestCallback(const Filter& entityFilter, const Engine::Vector3& queryStart,
                         const Engine::Vector3& queryEnd, float radius, const SingleQueryCallback& callback,
                         bool withinViewport) const
    {
        const MultiQueryCallback closest(
            [callback, queryStart, queryEnd, withinViewport](bool hit, const std::vector<Result>& results) {
                if (!hit)
                    Invoke(callback, false, DefaultData(queryStart, queryEnd));
                else if (results.size() > 1)
                    Invoke(callback, true, FindClosestResult(queryStart, queryEnd, results, withinViewport));
                else
                    Invoke(callback, true, results.at(0));
            });
        ShapeMulti(entityFilter, SweptShape::Sphere(radius), queryStart, queryEnd, Engine::Entity(),
                   mc_AllHits, closest, withinViewport);
    }

    template <class Filter>
    Result ClosestReturn(const Filter& entityFilter, const Engine::Vector3& queryStart,
                         const Engine::Vector3& queryEnd, float radius, bool withinViewport) const
    {
        std::vector<Engine::ColliderCastHit> hits;
        if (!ShapeQueryImpl(entityFilter, hits, Engine::Entity(), SweptShape::Sphere(radius), queryStart,
                            queryEnd, withinViewport))
            return DefaultData(queryStart, queryEnd);
        const std::vector<Result> results = GetMultiHitResult(mc_AllHits, hits);
        return results.size() < 2 ? results.at(0)
                                  : FindClosestResult(queryStart, queryEnd, results, withinViewport);
    }

    template <class Filter>
    void ColliderCastSingle(const Filter& entityFilter, Engine::Entity self,
                            const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                            const Engine::Vector3& queryEnd, const ColliderCastSingleCallback& callback,
                            bool withinViewport) const
    {
        Guarded(mc_ColliderCastSingleMessage, [&] {
            std::vector<Engine::ColliderCastHit> hits;
            if (ColliderCastQueryImpl(entityFilter, hits, self, collider, queryStart, queryEnd, false,
                                      withinViewport))
                Invoke(callback, true, GetSingleColliderCastHit(hits));
            else
                Invoke(callback, false, EndPointColliderCastHit(queryEnd));
        });
    }

    template <class Filter>
    Engine::ColliderCastHit ColliderCastSingleReturn(const Filter& entityFilter, Engine::Entity self,
                                                     const Engine::ColliderBlob& collider,
                                                     const Engine::Vector3& queryStart,
                                                     const Engine::Vector3& queryEnd,
                                                     bool withinViewport) const
    {
        std::vector<Engine::ColliderCastHit> hits;
        if (ColliderCastQueryImpl(entityFilter, hits, self, collider, queryStart, queryEnd, false,
                                  withinViewport))
            return GetSingleColliderCastHit(hits);
        return EndPointColliderCastHit(queryEnd);
    }

    /// Without a `queryNumber`, every remaining hit in the world's order.
    template <class Filter>
    void ColliderCastMulti(const Filter& entityFilter, Engine::Entity self,
                           const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                           const Engine::Vector3& queryEnd, std::optional<int> queryNumber,
                           const ColliderCastMultiCallback& callback, bool withinViewport) const
    {
        Guarded(mc_ColliderCastMultiMessage, [&] {
            std::vector<Engine::ColliderCastHit> hits;
            if (!ColliderCastQueryImpl(entityFilter, hits, self, collider, queryStart, queryEnd, false,
                                       withinViewport))
                Invoke(callback, false,
                       std::vector<Engine::ColliderCastHit>{EndPointColliderCastHit(queryEnd)});
            else if (queryNumber)
                Invoke(callback, true, GetMultiColliderHitResult(*queryNumber, hits));
            else
                Invoke(callback, true, std::move(hits));
        });
    }

    template <class Filter>
    void ShapeSingle(const Filter& entityFilter, Engine::Entity self, const SweptShape& shape,
                     const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                     const SingleQueryCallback& callback, bool withinViewport) const
    {
        Guarded(shape.SingleMessage(), [&] {
            std::vector<Engine::ColliderCastHit> hits;
            if (ShapeQueryImpl(entityFilter, hits, self, shape, queryStart, queryEnd, withinViewport))
                Invoke(callback, true, GetSingleHitResult(hits));
            else
                Invoke(callback, false, DefaultData(queryStart, queryEnd));
        });
    }

    template <class Filter>
    Result ShapeSingleReturn(const Filter& entityFilter, Engine::Entity self, const SweptShape& shape,
                             const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                             bool withinViewport) const
    {
        std::vector<Engine::ColliderCastHit> hits;
        if (ShapeQueryImpl(entityFilter, hits, self, shape, queryStart, queryEnd, withinViewport))
            return GetSingleHitResult(hits);
        return DefaultData(queryStart, queryEnd);
    }

    /// With a `first` entity, it comes first at `queryStart`; the cast does not leave it out.
    template <class Filter>
    void ShapeMulti(const Filter& entityFilter, const SweptShape& shape, const Engine::Vector3& queryStart,
                    const Engine::Vector3& queryEnd, Engine::Entity first, int queryNumber,
                    const MultiQueryCallback& callback, bool withinViewport) const
    {
        Guarded(shape.MultiMessage(), [&] {
            std::vector<Engine::ColliderCastHit> hits;
            if (ShapeQueryImpl(entityFilter, hits, Engine::Entity(), shape, queryStart, queryEnd,
                               withinViewport))
                Invoke(callback, true, GetMultiHitResult(queryNumber, first, queryStart, hits));
            else
                Invoke(callback, false, std::vector<Result>{DefaultData(queryStart, queryEnd)});
        });
    }

    /// The draw indexes for a multi result, or an empty list when the first hits are taken.
    static std::vector<int> DrawIndexes(int count, int hitCount);
    static bool WithinViewport(const Engine::Vector3& position);

    static constexpr int mc_AllHits = std::numeric_limits<int>::max();
    static constexpr int mc_RandomCondition = 5;
};

template <class Hit>
void CollisionCommonSystem::RemoveInvalid(std::vector<Hit>& hits, Engine::Entity self,
                                          bool withinViewport) const
{
    std::erase_if(hits, [&](const Hit& hit) {
        return !hit.entity || hit.entity == self || !Entities().Exists(hit.entity) ||
               !std::isfinite(hit.position.x) || (withinViewport && !WithinViewport(hit.position));
    });
}

template <class Hit>
CollisionCommonSystem::Result CollisionCommonSystem::GetSingleHitResult(const std::vector<Hit>& hits)
{
    return ResultOf(
        hits.at(static_cast<std::size_t>(RandomUtils::GetRandomInt(0, static_cast<int>(hits.size())))));
}

template <class Hit>
std::vector<CollisionCommonSystem::Result> CollisionCommonSystem::GetMultiHitResult(
    int number, const std::vector<Hit>& hits)
{
    return GetMultiHitResult(number, Engine::Entity(), Engine::Vector3(0.0f), hits);
}

template <class Hit>
std::vector<CollisionCommonSystem::Result> CollisionCommonSystem::GetMultiHitResult(
    int number, Engine::Entity firstEntity, const Engine::Vector3& firstPos, const std::vector<Hit>& hits)
{
    const int count = static_cast<int>(hits.size());
    const int n = std::min(number, count);
    const std::vector<int> indexes = DrawIndexes(n, count);
    const auto pick = [&](int i) {
        return ResultOf(
            hits.at(static_cast<std::size_t>(indexes.empty() ? i : indexes[static_cast<std::size_t>(i)])));
    };
    std::vector<Result> results;
    results.reserve(static_cast<std::size_t>(n));
    const int last = firstEntity ? 1 : 0;
    if (firstEntity && n > 0)
        results.push_back({firstEntity, firstPos, Engine::Vector3(0.0f)});
    for (int i = n - 1; i >= last; --i)
        results.push_back(pick(i));
    return results;
}

} // namespace Orvane
