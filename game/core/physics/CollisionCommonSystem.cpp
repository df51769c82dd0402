/*
 * Carries out the parts of the collision queries that need no template: the casts into the physics
 * world, the component test, the choice of the nearest Result, and the calls to the random, log
 * and camera helpers. Sphere and box sweeps are turned into a collider first and then take the
 * collider's own path, so the check for a missing collider and the cast itself are written once.
 * Nothing is cached here; the physics world is looked up again for each cast.
 */
#include "game/core/physics/CollisionCommonSystem.h"

#include "engine/ecs/World.h"
#include "engine/physics/PhysicsSystems.h"
#include "game/core/physics/FieldHash.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/pools/ListPool.h"
#include "kernel/media/camera/CameraManager.h"

#include <stdexcept>

namespace Orvane
{

using namespace Engine;

const CollisionCommonSystem::Result CollisionCommonSystem::Result::Null{};

bool CollisionCommonSystem::Result::Equals(const Result& other) const
{
    return entity == other.entity && position.x == other.position.x && position.y == other.position.y &&
           position.z == other.position.z && normal.x == other.normal.x && normal.y == other.normal.y &&
           normal.z == other.normal.z;
}

std::int32_t CollisionCommonSystem::Result::Hash() const
{
    return FieldHash().Add(entity).Add(position).Add(normal).Value();
}

bool CollisionCommonSystem::IsSatisfy(Entity entity, const QueryDescription& desc) const
{
    const EntityManager& entities = Entities();
    // An empty any-set is skipped, because `none_of` over an empty range is true and would refuse
    // every entity. An empty all-set or none-set needs no such guard.
    if (!desc.any.empty() &&
        std::ranges::none_of(desc.any, [&](ComponentType type) { return entities.Has(entity, type); }))
        return false;
    if (!std::ranges::all_of(desc.all, [&](ComponentType type) { return entities.Has(entity, type); }))
        return false;
    // `Has` is asked first, so `IsEnabled` is put only to a component that the entity has.
    return std::ranges::none_of(desc.none, [&](ComponentType type) {
        return entities.Has(entity, type) && entities.IsEnabled(entity, type);
    });
}

CollisionCommonSystem::Result CollisionCommonSystem::FindClosestResult(const Vector3& start,
                                                                       const Vector3& end,
                                                                       const std::vector<Result>& results,
                                                                       bool withinViewport)
{
    if (results.empty())
        throw std::invalid_argument("There is no result to choose from.");
    // Between x 0 and x 10 the middle is x 5; Results at x 2, 6 and 4 lie at squared distances 9,
    // 1 and 1, and the one at 6 wins because the later equal one does not replace it. Squares
    // order the same way as lengths and save the root.
    const Vector3 middle = MiddlePosition(start, end);
    std::size_t best = 0;
    float bestDistance = LengthSquared(results[0].position - middle);
    for (std::size_t index = 1; index < results.size(); ++index)
    {
        if (withinViewport && !WithinViewport(results[index].position))
            continue;
        const float distance = LengthSquared(results[index].position - middle);
        if (distance < bestDistance)
        {
            best = index;
            bestDistance = distance;
        }
    }
    return results[best];
}

std::vector<int> CollisionCommonSystem::DrawIndexes(int count, int hitCount)
{
    // `PickSome` relies on this check: it converts the same number to an unsigned size right after
    // this call.
    if (count < 0)
        throw std::invalid_argument("The number of hits wanted is negative.");
    ScratchList<int> indexes;
    if (!RandomUtils::GetRandomIndexes(count, hitCount, *indexes, mc_RandomCondition))
        return {};
    // Returned by value, so the caller's list does not depend on the scratch list, which ends with
    // this function.
    return *indexes;
}

std::vector<ColliderCastHit> CollisionCommonSystem::GetMultiColliderHitResult(
    int number, const std::vector<ColliderCastHit>& hits)
{
    return PickSome<ColliderCastHit>(number, hits, std::nullopt,
                                     [](const ColliderCastHit& hit) { return hit; });
}

std::size_t CollisionCommonSystem::RandomIndex(std::size_t count)
{
    // `RandomPick` uses the result as an index, so the draw must leave `count` itself out of its
    // range.
    return static_cast<std::size_t>(RandomUtils::GetRandomInt(0, static_cast<int>(count)));
}

const PhysicsWorld& CollisionCommonSystem::Physics() const
{
    const PhysicsWorld* const physics = PhysicsWorld::Of(GetWorld());
    if (!physics)
        throw std::logic_error("The world has no physics.");
    return *physics;
}

void CollisionCommonSystem::Query(const RayCast& ray, bool closestHit, std::vector<RaycastHit>& hits) const
{
    // The job's flag asks for all hits, hence the negation. `Physics()` throws while the job is
    // being built, before anything is appended.
    const RaycastJob job{!closestHit, RaycastInput{ray.start, ray.end, ray.filter}, &hits, &Physics()};
    job.Execute();
}

void CollisionCommonSystem::Query(const ColliderSweep& sweep, bool closestHit,
                                  std::vector<ColliderCastHit>& hits) const
{
    // Tested before the physics world is looked up, so a missing collider is the error reported
    // when both are absent.
    if (!sweep.collider)
        throw std::invalid_argument("The query has no collider.");
    const ColliderCastJob job{
        !closestHit, ColliderCastInput{.collider = sweep.collider, .start = sweep.start, .end = sweep.end},
        &hits, &Physics()};
    job.Execute();
}

void CollisionCommonSystem::Query(const SphereSweep& sweep, bool closestHit,
                                  std::vector<ColliderCastHit>& hits) const
{
    // A named local, because `ColliderSweep` holds only a reference to it; the nested query is
    // finished before it goes.
    const ColliderBlob sphere = ColliderShape::Create(SphereGeometry{.radius = sweep.radius});
    Query(ColliderSweep{sphere, sweep.start, sweep.end}, closestHit, hits);
}

void CollisionCommonSystem::Query(const BoxSweep& sweep, bool closestHit,
                                  std::vector<ColliderCastHit>& hits) const
{
    const ColliderBlob box = ColliderShape::Create(BoxGeometry{.size = sweep.size});
    Query(ColliderSweep{box, sweep.start, sweep.end}, closestHit, hits);
}

void CollisionCommonSystem::LogFailure(std::string_view message, std::string_view what)
{
    LogManager::Error(std::string(message) + std::string(what));
}

void CollisionCommonSystem::ThrowMissingCallback()
{
    // Must throw and not return, since `Invoke` goes on to call the callback.
    throw std::invalid_argument("The query has no callback.");
}

bool CollisionCommonSystem::WithinViewport(const Vector3& position)
{
    return CameraManager::WithinViewport(position);
}

} // namespace Orvane
