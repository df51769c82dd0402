/*
 * Answers a collision query in one synchronous pass: `Cast` starts an empty hit list, `Gather`
 * fills it through the shape's `Query` overload, strikes out the hits that never count and then
 * those the filter refuses, and the collector makes the answer from what is left. The parts are
 * bound at compile time, so a new filter or collector fits in by offering the same members, while
 * a new shape also needs a `Query` overload. The named families only combine the three. Collider,
 * description and callback are held by reference and used before the call returns.
 */
#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/ecs/System.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ground/SystemGroups.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Orvane
{

/// Answers, at the moment of the call and on the calling thread, what a ray or a swept sphere, box or
/// collider touches among the bodies where the last physics step left them. Nothing is kept between calls.
///
/// Every query is one `Cast(shape, filter, collector)`. The shape is what goes through the world (`RayCast`,
/// `ColliderSweep`, `SphereSweep`, `BoxSweep`); the filter says which hits count (`NoFilter`, `DescFilter`,
/// `ExistFilter<T>`, `NonexistFilter<T>`, `ExistNonexistFilter<T, No>`); the collector picks among them and
/// answers. The named families further down are one-line forms of it.
///
/// Hits on the null entity, on the filter's `self`, on entities destroyed since the step, with a position
/// whose x is not finite, or, with `withinViewport`, outside the main camera's view never count. Presence
/// decides for `T` and `No`, whether switched on or off.
///
/// A collector that calls back catches what the query or the callback throws and logs it as an error after
/// its family's message; one that returns lets it pass. The system does nothing per frame; `LastSystemGroup`
/// makes it with the world, and whoever needs it gets or creates it. On a miss the Result families report the
/// middle of the sweep with the null entity, the ray and collider casts a hit that is all zero but for the
/// end point.
class CollisionCommonSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    /// What a Result family reports of a hit.
    struct Result
    {
        // Null on a miss, which is how the caller of a returning form recognises one: a cast
        // strikes out hits on the null entity before anything is picked, so a Result made from a
        // hit that counts does not carry it.
        Engine::Entity entity;
        // On a miss this is the middle of the sweep, and for the leading Result of a `first`
        // entity it is the start of the sweep, so it is not in every case a point of contact.
        Engine::Vector3 position{0.0f};
        // Zero on a miss and for the leading Result of a `first` entity; test for that before
        // using it as a direction.
        Engine::Vector3 normal{0.0f};

        // The value with a null entity and two zero vectors. It is not a test for a miss: a missed
        // sweep from x 0 to x 10 reports x 5, which makes it unequal to `Null`. Look at the entity
        // instead.
        static const Result Null;

        /// Ordinary float comparison: a Result that holds a NaN differs from itself.
        bool Equals(const Result& other) const;
        // Since C++20 the compiler also derives `!=` from this operator, so the two cannot drift
        // apart.
        bool operator==(const Result& other) const { return Equals(other); }

        // Built from the same three fields that `Equals` compares. A field that is added to the
        // hash but not to the comparison would let equal Results hash differently.
        std::int32_t Hash() const;
    };

    using SingleQueryCallback = Engine::Action<bool, Result>;
    using MultiQueryCallback = Engine::Action<bool, std::vector<Result>>;
    using RaycastSingleCallback = Engine::Action<bool, Engine::RaycastHit>;
    using RaycastMultiCallback = Engine::Action<bool, std::vector<Engine::RaycastHit>>;
    using ColliderCastSingleCallback = Engine::Action<bool, Engine::ColliderCastHit>;
    using ColliderCastMultiCallback = Engine::Action<bool, std::vector<Engine::ColliderCastHit>>;

    // The messages end with a colon and a space because `LogFailure` puts the exception's text
    // straight behind them: a missing callback logs "Raycast single query callback exception: The
    // query has no callback." They stand ahead of the shapes, whose static constants take their
    // values from them and so need them declared first.
    static constexpr std::string_view mc_RaycastSingleMessage = "Raycast single query callback exception: ";
    static constexpr std::string_view mc_RaycastMultiMessage = "Raycast multi query callback exception: ";
    // This message and the next belong to no shape; the two ray-and-sphere collectors name them in
    // their own `Message`. They cover a failure in the ray's part, while the sphere that follows
    // logs with the sphere's messages.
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

    // Shapes. Each names the hits it makes and the messages with which a collector that calls back logs.

    /// A ray from `start` to `end`, through the physics engine's collision filter.
    struct RayCast
    {
        using Hit = Engine::RaycastHit;
        static constexpr std::string_view mc_SingleMessage = mc_RaycastSingleMessage;
        static constexpr std::string_view mc_MultiMessage = mc_RaycastMultiMessage;

        // `Along` fills the members by position. Both ends have the same type, so exchanging them
        // would still compile and would send the ray the other way.
        Engine::Vector3 start{0.0f};
        Engine::Vector3 end{0.0f};
        // Handed to the physics engine with the ray, so what it refuses never reaches the hit
        // list. It is separate from the filters further down, which work on the hits after the
        // cast. The ray-and-sphere families leave it at its default.
        Engine::CollisionFilter filter;

        // Turns a ray and a distance into the two end points that the cast works with. On a miss
        // the far point is what the caller gets back as the position, so `distance` shapes the
        // answer even when nothing is touched.
        static RayCast Along(const Engine::Ray& ray, float distance,
                             const Engine::CollisionFilter& filter = {})
        {
            return {ray.origin, ray.PointAt(distance), filter};
        }
    };

    /// The caller's collider, swept without turning, with its own filter. The caller keeps it.
    struct ColliderSweep
    {
        using Hit = Engine::ColliderCastHit;
        static constexpr std::string_view mc_SingleMessage = mc_ColliderCastSingleMessage;
        static constexpr std::string_view mc_MultiMessage = mc_ColliderCastMultiMessage;

        // A reference, not a copy: the collider has to outlive the sweep. That holds for a sweep
        // built in the argument list of `Cast`, which is done with it on return; a sweep that is
        // stored for later would need the collider kept alive beside it.
        const Engine::ColliderBlob& collider;
        Engine::Vector3 start{0.0f};
        Engine::Vector3 end{0.0f};
    };

    /// A sphere about the swept point, with the default filter and material; it lives only for the cast.
    struct SphereSweep
    {
        using Hit = Engine::ColliderCastHit;
        static constexpr std::string_view mc_SingleMessage = mc_SphereSingleMessage;
        static constexpr std::string_view mc_MultiMessage = mc_SphereMultiMessage;

        // Stands first because the families write `SphereSweep{radius, start, end}` by position; a
        // change in the order of the members has to be carried into each of those lines.
        float radius = 0.0f;
        // May equal `end`: the ray-and-sphere collectors pass the same point twice to ask what a
        // sphere standing there touches. The middle of such a sweep is that point, so a miss
        // reports it as well.
        Engine::Vector3 start{0.0f};
        Engine::Vector3 end{0.0f};

        // The counterpart of `RayCast::Along`: the sphere's centre travels the segment that the
        // ray of this length would cover.
        static SphereSweep Along(float radius, const Engine::Ray& ray, float distance)
        {
            return {radius, ray.origin, ray.PointAt(distance)};
        }
    };

    /// A box with edges along the world's axes, `size` being the full edge lengths, made as the sphere is.
    struct BoxSweep
    {
        using Hit = Engine::ColliderCastHit;
        // Logs under the name of the Cube families, which are the ones that build this shape.
        static constexpr std::string_view mc_SingleMessage = mc_CubeSingleMessage;
        static constexpr std::string_view mc_MultiMessage = mc_CubeMultiMessage;

        // Size, start and end share one type and are filled by position, so the compiler does not
        // notice when they are mixed up. The Cube families take the size last in their own
        // arguments and put it first here.
        Engine::Vector3 size{0.0f};
        Engine::Vector3 start{0.0f};
        Engine::Vector3 end{0.0f};
    };

    // Filters: which of the hits that may count do count.

    struct NoFilter
    {
        // Explicit, so that a bare bool or entity is not silently taken for a filter. The filters
        // for `T` and `No` inherit this constructor, which is why they too are built from
        // `withinViewport` and then `self`.
        explicit NoFilter(bool withinViewport = false, Engine::Entity self = {})
            : withinViewport(withinViewport), self(self)
        {
        }

        // `Gather` does not call this for a plain `NoFilter`, since it skips the whole filter step
        // for that type. The member completes the interface that a filter is expected to have.
        bool Keeps(const CollisionCommonSystem&, Engine::Entity) const { return true; }

        // Read by `RemoveInvalid`, not by `Keeps`, so it works the same whichever filter carries
        // it. `NearestResult` reads it a second time when it compares distances.
        bool withinViewport = false;
        // An entity whose hits are left out, such as the one that asks. The null default leaves
        // out nothing further, because hits on the null entity are dropped in any case.
        Engine::Entity self;
    };
    /// The hit entity satisfies `desc` (`IsSatisfy`).
    struct DescFilter : NoFilter
    {
        // Puts the description first, unlike the other filters; the remaining two arguments keep
        // their order and their defaults.
        explicit DescFilter(const Engine::QueryDescription& desc, bool withinViewport = false,
                            Engine::Entity self = {})
            : NoFilter(withinViewport, self), desc(desc)
        {
        }

        // Hides the base's `Keeps` and does not override it, as nothing here is virtual. It is
        // found because `Gather` is compiled for the exact filter type; passed as a `NoFilter`
        // reference, the description would be ignored.
        bool Keeps(const CollisionCommonSystem& system, Engine::Entity entity) const
        {
            return system.IsSatisfy(entity, desc);
        }

        // Only referred to, so the description must outlive the filter. The families build the
        // filter inside the call to `Cast`, which reads it and lets it go before returning.
        const Engine::QueryDescription& desc;
    };
    /// The hit entity has `T`.
    template <class T>
    struct ExistFilter : NoFilter
    {
        using NoFilter::NoFilter;

        // Asked only about entities that still exist, as `Gather` strikes out the destroyed ones
        // first. A component that is switched off still counts as present, since `IsEnabled` is
        // not consulted.
        bool Keeps(const CollisionCommonSystem& system, Engine::Entity entity) const
        {
            return system.Entities().template Has<T>(entity);
        }
    };
    /// The hit entity lacks `T`.
    template <class T>
    struct NonexistFilter : NoFilter
    {
        using NoFilter::NoFilter;

        // The exact opposite of `ExistFilter`: for any one `T`, a hit on an existing entity passes
        // one of the two and not the other.
        bool Keeps(const CollisionCommonSystem& system, Engine::Entity entity) const
        {
            return !system.Entities().template Has<T>(entity);
        }
    };
    /// The hit entity has `T` and lacks `No`.
    template <class T, class No>
    struct ExistNonexistFilter : NoFilter
    {
        using NoFilter::NoFilter;

        // Both conditions must hold. Of four entities with neither, only `T`, only `No` and both,
        // just the second is kept. `T` and `No` are told apart by position alone, so swapping them
        // compiles and turns the question round.
        bool Keeps(const CollisionCommonSystem& system, Engine::Entity entity) const
        {
            return system.Entities().template Has<T>(entity) && !system.Entities().template Has<No>(entity);
        }
    };

private:
    // True only for a collector that has the constant and has it set. A type without the constant
    // makes the inner requirement fail, which yields false and no compile error: `ClosestHit`
    // gives true, `LastHit` false by its value, `EveryHit` false by absence. Declared ahead of the
    // collectors because `Report` uses it for a constant of its own.
    template <class Collector>
    static constexpr bool ClosestHitMode = requires
    {
        requires Collector::mc_ClosestHit;
    };
    // Works like `ClosestHitMode`, with false for a choice that does not declare the constant. It
    // decides about the log message only, not about how many hits are collected or handed on.
    template <class Choice>
    static constexpr bool MultiMessage = requires
    {
        requires Choice::mc_Multi;
    };

public:
    // Collectors. A choice picks among the hits that count with `Pick` (given at least one) and gives its
    // miss value with `Miss`; on its own it is a collector whose answer the cast returns. `Report` hands a
    // choice's answer to a callback instead. A choice casts in all-hits mode unless it declares
    // `mc_ClosestHit`, and a callback of it logs with the shape's single message unless it declares
    // `mc_Multi`. A collector of another kind answers with `Answer`, and names its message with `Message`.

    /// The closest hit of the ray, if it counts: a cast in closest-hit mode.
    struct ClosestHit
    {
        // Makes the engine look for one hit only, before the filter is applied. If that hit is
        // then struck out, the answer is a miss, even when something farther along would have
        // counted.
        static constexpr bool mc_ClosestHit = true;

        // In closest-hit mode the list holds a single hit here, so the last one is the closest.
        // `LastHit` inherits this very method, and there, with all hits collected, the same line
        // picks the last in the world's order.
        template <class Hit, class Shape, class Filter>
        static Hit Pick(std::vector<Hit>& hits, const Shape&, const Filter&)
        {
            return hits.back();
        }
        // Gives the caller a usable position although nothing was touched: a ray from x 0 to x 10
        // that misses reports x 10. `LastHit` and `RandomHit` inherit it, and `EveryHit` wraps it
        // in a list.
        template <class Shape>
        static typename Shape::Hit Miss(const Shape& shape)
        {
            return EndPointHit<typename Shape::Hit>(shape.end);
        }
    };
    /// The last of every hit that counts (`GetSingleRaycastHit`).
    struct LastHit : ClosestHit
    {
        // Hides the inherited value. Without this line the type would take over closest-hit mode
        // and could no longer look past a hit that its filter refuses.
        static constexpr bool mc_ClosestHit = false;
    };
    /// Every hit that counts, in the world's order.
    struct EveryHit
    {
        // Picks the multi message when a callback's failure is logged; it does not change the
        // cast, which collects all hits for want of `mc_ClosestHit`.
        static constexpr bool mc_Multi = true;

        // Takes the list over without copying it, which is why `Pick` receives it as a non-const
        // reference. The list is a local of `Cast` and is not read again after the pick.
        template <class Hit, class Shape, class Filter>
        static std::vector<Hit> Pick(std::vector<Hit>& hits, const Shape&, const Filter&)
        {
            return std::move(hits);
        }
        // A miss gives a list of one hit with a null entity and the end point, not an empty list.
        // A caller that counts elements would take it for a hit, so the callback's bool, or the
        // entity, has to be looked at.
        template <class Shape>
        static std::vector<typename Shape::Hit> Miss(const Shape& shape)
        {
            return {ClosestHit::Miss(shape)};
        }
    };
    /// One hit that counts, at random (`GetSingleColliderCastHit`).
    struct RandomHit : ClosestHit
    {
        // A random choice needs the whole list, so the closest-hit mode inherited from
        // `ClosestHit` is turned off again.
        static constexpr bool mc_ClosestHit = false;

        // Replaces the inherited pick but keeps the inherited `Miss`. Refused hits are gone by
        // now, so they do not lower the chance of getting one that counts.
        template <class Hit, class Shape, class Filter>
        static Hit Pick(std::vector<Hit>& hits, const Shape&, const Filter&)
        {
            return RandomPick(hits);
        }
    };
    /// At most `number` hits that count (`GetMultiColliderHitResult`).
    struct SomeHits
    {
        static constexpr bool mc_Multi = true;

        // The default 0 gives an empty list even when something was hit; the callback still gets
        // true, because that flag comes from the hits found and not from the ones picked. A
        // negative number throws.
        int number = 0;

        // Not static, unlike the pick of the other hit choices, because it needs `number`. Asked
        // for 3 of the 4 hits A, B, C, D, it gives C, B, A; far more hits than asked for bring a
        // random selection instead.
        template <class Hit, class Shape, class Filter>
        std::vector<Hit> Pick(std::vector<Hit>& hits, const Shape&, const Filter&) const
        {
            return PickSome<Hit>(number, hits, std::nullopt, [](const Hit& hit) { return hit; });
        }
        // The value of a miss does not depend on `number`: even with 0 the list has its one
        // end-point hit.
        template <class Shape>
        static std::vector<typename Shape::Hit> Miss(const Shape& shape)
        {
            return EveryHit::Miss(shape);
        }
    };
    /// One hit that counts at random, as a Result (`GetSingleHitResult`); a miss is the middle of the sweep.
    struct RandomResult
    {
        // Draws from the hits that count and reduces the drawn one to entity, position and normal.
        // It casts in all-hits mode, since it declares no `mc_ClosestHit`.
        template <class Hit, class Shape, class Filter>
        static Result Pick(std::vector<Hit>& hits, const Shape&, const Filter&)
        {
            return GetSingleHitResult(hits);
        }
        // Unlike the hit choices, which give the end point, this gives the middle: a sphere swept
        // from x 0 to x 10 that touches nothing reports x 5, with no entity and a zero normal.
        template <class Shape>
        static Result Miss(const Shape& shape)
        {
            return DefaultData(shape.start, shape.end);
        }
    };
    /// At most `number` Results (`GetMultiHitResult`); a `first` entity comes first, at the start of the
    /// sweep.
    struct SomeResults
    {
        static constexpr bool mc_Multi = true;

        // The upper limit for the whole list, the `first` entity included: with 3 and a `first`
        // entity, at most two hits of the sweep follow it.
        int number = 0;
        // Null unless the collector that casts around a ray hit sets it; the Sphere and Cube
        // families write `SomeResults{queryNumber}` and so get hits of the sweep alone.
        Engine::Entity first;

        // Passes the sweep's start as the position for `first`. That suits a sphere that stands
        // still about the ray's hit, where the start is the point that was hit.
        template <class Hit, class Shape, class Filter>
        std::vector<Result> Pick(std::vector<Hit>& hits, const Shape& shape, const Filter&) const
        {
            return GetMultiHitResult(number, first, shape.start, hits);
        }
        // Static, so it knows nothing of `first`: when the sweep touches nothing that counts, the
        // list holds only the middle of the sweep with a null entity, even if a `first` entity was
        // given.
        template <class Shape>
        static std::vector<Result> Miss(const Shape& shape)
        {
            return {RandomResult::Miss(shape)};
        }
    };
    /// The Result nearest to the middle of the sweep (`FindClosestResult`). A callback of it logs as a multi
    /// query, since it looks at every hit.
    struct NearestResult : RandomResult
    {
        // Concerns the log only. The answer is still a single Result, and the callback is one that
        // takes a single Result.
        static constexpr bool mc_Multi = true;

        // Converts every hit by asking for `mc_AllHits`, which `PickSome` cuts down to the number
        // found. The Results come out in reverse, so of two equally near hits the one that is
        // later in the world's order wins.
        template <class Hit, class Shape, class Filter>
        static Result Pick(std::vector<Hit>& hits, const Shape& shape, const Filter& filter)
        {
            const std::vector<Result> results = GetMultiHitResult(mc_AllHits, hits);
            // `Pick` is called with at least one hit, so `at(0)` finds an element. From two on,
            // distances are compared. The viewport test in there repeats one that `Gather` has
            // already made on each hit, so the first element, which it does not test, has passed
            // as well.
            return results.size() < 2
                       ? results.at(0)
                       : FindClosestResult(shape.start, shape.end, results, filter.withinViewport);
        }
    };

    /// Gives `choice`'s answer to `callback`, found or not, and logs what the cast, the choice or the
    /// callback throws after the shape's message.
    template <class Choice, class Callback>
    struct Report
    {
        // Hands on the mode of the wrapped choice. `Cast` sees only the `Report` type; without
        // this constant `Report{ClosestHit{}, callback}` would collect every hit and hand out the
        // last one.
        static constexpr bool mc_ClosestHit = ClosestHitMode<Choice>;

        // Held by value, so a choice written as a temporary, as the families do, is kept for the
        // length of the cast.
        Choice choice;
        // Held by reference: the caller's callback must live until `Cast` returns. It may be
        // empty, which is noticed when it is to be called and ends as a logged error.
        const Callback& callback;

        // Needs only types, so `Cast` can name the message before any work starts and still has it
        // when the very first step fails.
        template <class Shape>
        static constexpr std::string_view Message()
        {
            return MultiMessage<Choice> ? Shape::mc_MultiMessage : Shape::mc_SingleMessage;
        }

        // Returns nothing, and that is what makes `Cast` run it under `Guarded`. The bool tells
        // the callback whether a hit was found; the second argument is filled either way.
        template <class Shape, class Filter, class Hit>
        void Answer(const CollisionCommonSystem&, const Shape& shape, const Filter& filter, bool found,
                    std::vector<Hit>& hits) const
        {
            // The answer is worked out before `Invoke` looks at the callback, so an error in the
            // pick is logged in preference to a missing callback. An exception from the callback
            // ends the call; the callback is not tried again.
            if (found)
                Invoke(callback, true, choice.Pick(hits, shape, filter));
            else
                Invoke(callback, false, choice.Miss(shape));
        }
    };
    // Lets the families write `Report{RandomHit{}, callback}` without naming the types: the choice
    // is taken as a value, the callback by its own type for the reference.
    template <class Choice, class Callback>
    Report(Choice, const Callback&) -> Report<Choice, Callback>;

    /// The first ray hit that counts; without one, one hit at random of a sphere of `radius` about the ray's
    /// end, which calls back itself.
    struct FirstHitOrSphere
    {
        // Used only when the ray finds nothing that counts; with a ray hit the sphere is not cast
        // at all.
        float radius = 0.0f;
        const SingleQueryCallback& callback;

        // Ignores the shape, since a plain ray's message would hide that the failure came from a
        // ray-and-sphere query.
        template <class Shape>
        static constexpr std::string_view Message()
        {
            return mc_RaySphereSingleMessage;
        }

        // Runs in all-hits mode, as the collector declares no `mc_ClosestHit`, so a ray hit that
        // the filter refuses does not hide the ones after it. The hit taken is the first in the
        // world's order; nothing here sorts by distance.
        template <class Shape, class Filter, class Hit>
        void Answer(const CollisionCommonSystem& system, const Shape& shape, const Filter& filter, bool found,
                    std::vector<Hit>& hits) const
        {
            // Either branch leads to at most one call of the callback. The second cast uses the
            // same filter, with its viewport flag and `self`, and is guarded on its own: what goes
            // wrong there is logged with the sphere's message and does not reach the ray's guard.
            if (found)
                Invoke(callback, true, ResultOf(hits.front()));
            else
                system.Cast(SphereSweep{radius, shape.end, shape.end}, filter,
                            Report{RandomResult{}, callback});
        }
    };
    /// At most `number` hits of a sphere of `radius` about the first ray hit that counts, that hit first, or
    /// about the ray's end; the sphere calls back itself.
    struct SphereAroundFirstHit
    {
        float radius = 0.0f;
        // Counts the ray's hit too: with 1 and a sphere that touches something, the list is just
        // the ray's hit.
        int number = 0;
        const MultiQueryCallback& callback;

        // Covers the ray's cast and the preparation of the sphere. The sphere's own cast and the
        // callback run under the guard of the inner `Cast`.
        template <class Shape>
        static constexpr std::string_view Message()
        {
            return mc_RaySphereMultiMessage;
        }

        // The callback's bool tells whether the sphere found anything, not whether the ray did.
        // Ray and sphere share the filter, so an entity refused for the one is refused for the
        // other.
        template <class Shape, class Filter, class Hit>
        void Answer(const CollisionCommonSystem& system, const Shape& shape, const Filter& filter, bool found,
                    std::vector<Hit>& hits) const
        {
            // If the ray goes from x 0 to x 10 and its first hit that counts is at x 4, the sphere
            // stands at x 4; without such a hit it stands at x 10.
            const Engine::Vector3 centre = found ? hits.front().position : shape.end;
            // Null without a ray hit, which makes `SomeResults` leave out the leading entry and
            // fill all places from the sphere.
            const Engine::Entity first = found ? hits.front().entity : Engine::Entity();
            // Start and end are the same point, so the leading Result, which is placed at the
            // start of the sweep, lands on the ray's hit. Its normal is zero and not the one the
            // ray met.
            system.Cast(SphereSweep{radius, centre, centre}, filter,
                        Report{SomeResults{number, first}, callback});
        }
    };

    /// Casts `shape`, keeps the hits that `filter` lets count, in the world's order, and answers as
    /// `collector` says: with what it returns, or through its callback, in which case nothing that throws
    /// gets out.
    template <class Shape, class Filter, class Collector>
    auto Cast(const Shape& shape, const Filter& filter, const Collector& collector) const
    {
        // Wrapped in a lambda so that the cast, the filter and the collector's part can run either
        // under the guard or bare, from the same lines.
        const auto answer = [&] {
            // New for each call, so a nested cast from a collector or a callback has its own list
            // and cannot disturb this one.
            std::vector<typename Shape::Hit> hits;
            const bool found = Gather(shape, filter, ClosestHitMode<Collector>, hits);
            // Decided at compile time by whether the collector has a fitting `Answer`. Otherwise
            // `Pick` and `Miss` are used, and as the two arms of one conditional they need types
            // that agree. `Pick` runs only with a hit in the list, which the choices count on.
            if constexpr (requires { collector.Answer(*this, shape, filter, found, hits); })
                return collector.Answer(*this, shape, filter, found, hits);
            else
                return found ? collector.Pick(hits, shape, filter) : collector.Miss(shape);
        };
        // The type is asked for without running the lambda, so the cast happens once. A void
        // answer means the collector calls back, and its errors are logged; an answer with a value
        // goes to the caller, and so do its errors, as there would be no value to return in their
        // place.
        if constexpr (std::is_void_v<decltype(answer())>)
            Guarded(Collector::template Message<Shape>(), answer);
        else
            return answer();
    }

    /// One cast into a physics world. In all-hits mode every hit is appended in the world's order; otherwise
    /// the closest, if there is one. The two distance jobs serve callers that build distance queries of their
    /// own.
    template <class Input>
    struct QueryJob
    {
        // The opposite sense of the `closestHit` flag that `Query` takes. The members are filled
        // by position there, so their order matters.
        bool collectAllHits = false;
        Input input;
        // Owned by the caller and not cleared here, so hits already in the list stay in front. Has
        // to be set before `Execute`, which does not test it for null.
        std::vector<typename Input::Hit>* hits = nullptr;
        // Only borrowed as well, and it has to be set and valid for as long as the job runs.
        const Engine::PhysicsWorld* physicsWorld = nullptr;

        void Execute() const
        {
            // All-hits mode passes the list straight on. The closest mode adds one element or
            // none, so on an empty list the collector finds at most one hit.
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

    // Halves the sum of each coordinate: from (0, 0, 0) to (10, 4, 0) gives (5, 2, 0). Both the
    // nearest choice and the value of a miss rest on it.
    static Engine::Vector3 MiddlePosition(const Engine::Vector3& start, const Engine::Vector3& end)
    {
        return (start + end) * 0.5f;
    }
    // What a Result family reports when nothing counts. Only the null entity marks it as a miss,
    // since the position is an ordinary point.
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
    static std::vector<Result> GetMultiHitResult(int number, const std::vector<Hit>& hits)
    {
        // The null entity means that there is no leading entry, so the zero position beside it is
        // never read.
        return GetMultiHitResult(number, Engine::Entity(), Engine::Vector3(0.0f), hits);
    }
    template <class Hit>
    static std::vector<Result> GetMultiHitResult(int number, Engine::Entity firstEntity,
                                                 const Engine::Vector3& firstPos,
                                                 const std::vector<Hit>& hits)
    {
        std::optional<Result> first;
        // The leading entry exists only for an entity that is not null. It has no hit of its own
        // here, hence the zero normal.
        if (firstEntity)
            first = Result{firstEntity, firstPos, Engine::Vector3(0.0f)};
        // The conversion is applied to the picked hits only, not to the whole list.
        return PickSome<Result>(number, hits, first, &ResultOf);
    }
    // The same choice as `GetMultiHitResult`, but it keeps whole hits where that one reduces them
    // to Results, and it has no leading entry.
    static std::vector<Engine::ColliderCastHit> GetMultiColliderHitResult(
        int number, const std::vector<Engine::ColliderCastHit>& hits);

    /// One remaining hit: the last for a ray, one at random for the others.
    static Engine::RaycastHit GetSingleRaycastHit(const std::vector<Engine::RaycastHit>& hits)
    {
        // `back()` is undefined on an empty list, so the caller has to make sure that a hit
        // remains. With hits in the world's order this is the last in that order, which need not
        // be the farthest or the nearest.
        return hits.back();
    }
    static Engine::ColliderCastHit GetSingleColliderCastHit(const std::vector<Engine::ColliderCastHit>& hits)
    {
        // Returned by value, as `RandomPick` gives only a reference into the caller's list. The
        // list must not be empty.
        return RandomPick(hits);
    }
    template <class Hit>
    static Result GetSingleHitResult(const std::vector<Hit>& hits)
    {
        // Draws first and converts after, so a single hit is turned into a Result however long the
        // list is.
        return ResultOf(RandomPick(hits));
    }

    /// Drops the hits that never count, keeping the order of the rest.
    template <class Hit>
    void RemoveInvalid(std::vector<Hit>& hits, Engine::Entity self, bool withinViewport) const
    {
        // The tests run from left to right and stop at the first that strikes the hit out: the
        // null entity is not looked up among the existing ones, and the camera is not asked about
        // a position whose x is infinite or NaN. The order of the rest is kept, and the choices of
        // a first or last hit depend on that.
        std::erase_if(hits, [&](const Hit& hit) {
            return !hit.entity || hit.entity == self || !Entities().Exists(hit.entity) ||
                   !std::isfinite(hit.position.x) || (withinViewport && !WithinViewport(hit.position));
        });
    }
    template <class Hit>
    void RemoveInvalid(std::vector<Hit>& hits, bool withinViewport) const
    {
        // With a null `self` the comparison adds nothing to the null test before it, so no further
        // entity is left out.
        RemoveInvalid(hits, Engine::Entity(), withinViewport);
    }

    // Does by hand on a list what `DescFilter` does within a cast. It does not ask whether an
    // entity still exists; a cast runs `RemoveInvalid` before this kind of test.
    template <class Hit>
    void RemoveByDesc(std::vector<Hit>& hits, const Engine::QueryDescription& desc) const
    {
        std::erase_if(hits, [&](const Hit& hit) { return !IsSatisfy(hit.entity, desc); });
    }
    // Takes out the hits that have `T`, so what remains is what `NonexistFilter<T>` would keep.
    // `Hit` comes first in the template list and `T` cannot be deduced, so a caller has to name
    // both.
    template <class Hit, class T>
    void RemoveExist(std::vector<Hit>& hits) const
    {
        std::erase_if(hits, [&](const Hit& hit) { return Entities().template Has<T>(hit.entity); });
    }
    // Takes out the hits that lack `T` and so leaves what `ExistFilter<T>` would keep: the name
    // tells what goes, while the filter's name tells what stays.
    template <class Hit, class T>
    void RemoveNonexist(std::vector<Hit>& hits) const
    {
        std::erase_if(hits, [&](const Hit& hit) { return !Entities().template Has<T>(hit.entity); });
    }

    // Ray casts. The single callback forms of the plain and the ExistNonexist variant, and the plain
    // returning form, look at the closest hit only; the others collect every hit and report the last that
    // remains.
    void RaycastSingleQuery(const Engine::Ray& ray, float distance, const RaycastSingleCallback& callback,
                            bool withinViewport = false, const Engine::CollisionFilter& filter = {}) const
    {
        // If the closest body lies outside the camera's view and `withinViewport` is set, the
        // callback gets false, even when a body farther along the ray is in view: the cast brought
        // back only the one.
        Cast(RayCast::Along(ray, distance, filter), NoFilter(withinViewport), Report{ClosestHit{}, callback});
    }
    // No guard surrounds this form: in a world without physics the `std::logic_error` reaches the
    // caller. A null entity in the returned hit marks a miss.
    Engine::RaycastHit RaycastSingleQuery(const Engine::Ray& ray, float distance, bool withinViewport = false,
                                          const Engine::CollisionFilter& filter = {}) const
    {
        return Cast(RayCast::Along(ray, distance, filter), NoFilter(withinViewport), ClosestHit{});
    }
    // The callback gets a list of its own to keep. On false that list has one element, the end
    // point of the ray.
    void RaycastMultiQuery(const Engine::Ray& ray, float distance, const RaycastMultiCallback& callback,
                           bool withinViewport = false, const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), NoFilter(withinViewport), Report{EveryHit{}, callback});
    }

    // The description is tested after the cast, so all hits have to be collected: with the closest
    // alone, a nearer body that fails the description would hide one behind it that satisfies it.
    void RaycastSingleQueryByDesc(const Engine::Ray& ray, float distance,
                                  const RaycastSingleCallback& callback,
                                  const Engine::QueryDescription& queryDesc, bool withinViewport = false,
                                  const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), DescFilter(queryDesc, withinViewport),
             Report{LastHit{}, callback});
    }
    // The description is read only while the call runs, so one that is written in the argument
    // list lives long enough.
    Engine::RaycastHit RaycastSingleQueryByDesc(const Engine::Ray& ray, float distance,
                                                const Engine::QueryDescription& queryDesc,
                                                bool withinViewport = false,
                                                const Engine::CollisionFilter& filter = {}) const
    {
        return Cast(RayCast::Along(ray, distance, filter), DescFilter(queryDesc, withinViewport), LastHit{});
    }
    // The bool is false both when the ray touches nothing and when it touches only entities that
    // fail the description; the callback cannot tell the two apart.
    void RaycastMultiQueryByDesc(const Engine::Ray& ray, float distance, const RaycastMultiCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false,
                                 const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), DescFilter(queryDesc, withinViewport),
             Report{EveryHit{}, callback});
    }

    // `T` appears in no argument, so the caller has to name it. The component is looked up at the
    // time of the call, while the hit comes from the last physics step.
    template <class T>
    void RaycastSingleQueryAndExist(const Engine::Ray& ray, float distance,
                                    const RaycastSingleCallback& callback, bool withinViewport = false,
                                    const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), ExistFilter<T>(withinViewport),
             Report{LastHit{}, callback});
    }
    // The null entity is returned as well when the ray did hit something, but nothing with `T`.
    template <class T>
    Engine::RaycastHit RaycastSingleQueryAndExist(const Engine::Ray& ray, float distance,
                                                  bool withinViewport = false,
                                                  const Engine::CollisionFilter& filter = {}) const
    {
        return Cast(RayCast::Along(ray, distance, filter), ExistFilter<T>(withinViewport), LastHit{});
    }
    template <class T>
    void RaycastMultiQueryAndExist(const Engine::Ray& ray, float distance,
                                   const RaycastMultiCallback& callback, bool withinViewport = false,
                                   const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), ExistFilter<T>(withinViewport),
             Report{EveryHit{}, callback});
    }

    // With remaining candidates A, B and C in the world's order, of which C has `T`, A and B are
    // kept and B is reported.
    template <class T>
    void RaycastSingleQueryNonexist(const Engine::Ray& ray, float distance,
                                    const RaycastSingleCallback& callback, bool withinViewport = false,
                                    const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), NonexistFilter<T>(withinViewport),
             Report{LastHit{}, callback});
    }
    template <class T>
    Engine::RaycastHit RaycastSingleQueryNonexist(const Engine::Ray& ray, float distance,
                                                  bool withinViewport = false,
                                                  const Engine::CollisionFilter& filter = {}) const
    {
        return Cast(RayCast::Along(ray, distance, filter), NonexistFilter<T>(withinViewport), LastHit{});
    }
    // Hits are left out one by one, so one body with `T` on the way does not end the ray for the
    // bodies behind it.
    template <class T>
    void RaycastMultiQueryNonexist(const Engine::Ray& ray, float distance,
                                   const RaycastMultiCallback& callback, bool withinViewport = false,
                                   const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), NonexistFilter<T>(withinViewport),
             Report{EveryHit{}, callback});
    }

    // The closest hit is fetched first and tested afterwards. If the nearest body has no `T` and
    // the second one has it, the callback gets false with the end point of the ray, and the second
    // body is not looked at.
    template <class T, class No>
    void RaycastSingleQueryExistNonexist(const Engine::Ray& ray, float distance,
                                         const RaycastSingleCallback& callback, bool withinViewport = false,
                                         const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), ExistNonexistFilter<T, No>(withinViewport),
             Report{ClosestHit{}, callback});
    }
    // Collects every hit before testing, so a nearer body that lacks `T` or has `No` does not turn
    // the answer into a miss.
    template <class T, class No>
    Engine::RaycastHit RaycastSingleQueryExistNonexist(const Engine::Ray& ray, float distance,
                                                       bool withinViewport = false,
                                                       const Engine::CollisionFilter& filter = {}) const
    {
        return Cast(RayCast::Along(ray, distance, filter), ExistNonexistFilter<T, No>(withinViewport),
                    LastHit{});
    }
    // Name the required component first and the excluded one second; there is nothing else to keep
    // them apart.
    template <class T, class No>
    void RaycastMultiQueryExistNonexist(const Engine::Ray& ray, float distance,
                                        const RaycastMultiCallback& callback, bool withinViewport = false,
                                        const Engine::CollisionFilter& filter = {}) const
    {
        Cast(RayCast::Along(ray, distance, filter), ExistNonexistFilter<T, No>(withinViewport),
             Report{EveryHit{}, callback});
    }

    // A ray, and then a sphere: around the ray's end when the single form's ray hits nothing, and around the
    // first ray hit, or the ray's end, in the multi form, which reports that hit first.
    void RaySphereSingleQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                              const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        // The callback runs at most once, either for the ray's hit or from within the sphere's
        // cast. With true it cannot tell which of the two found the entity.
        Cast(RayCast::Along(ray, rayDistance), NoFilter(withinViewport),
             FirstHitOrSphere{sphereRadius, callback});
    }
    // Two casts are made whether or not the ray hits; only the place of the sphere and the leading
    // entry depend on the ray.
    void RaySphereMultiQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius, int queryNumber,
                             const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), NoFilter(withinViewport),
             SphereAroundFirstHit{sphereRadius, queryNumber, callback});
    }

    // The description holds for both stages: a ray hit that fails it counts as no hit and sends
    // the query on to the sphere, where the same test is made again.
    void RaySphereSingleQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                    const SingleQueryCallback& callback,
                                    const Engine::QueryDescription& queryDesc,
                                    bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), DescFilter(queryDesc, withinViewport),
             FirstHitOrSphere{sphereRadius, callback});
    }
    // The leading entry comes from the ray and has passed the description there, so each entity in
    // a found list satisfies it.
    void RaySphereMultiQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                   int queryNumber, const MultiQueryCallback& callback,
                                   const Engine::QueryDescription& queryDesc,
                                   bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), DescFilter(queryDesc, withinViewport),
             SphereAroundFirstHit{sphereRadius, queryNumber, callback});
    }

    // A wall without `T` does not stop the query: its hit is struck out and the ray's later hits
    // are considered, and only when none of them has `T` is the sphere cast at the ray's end.
    template <class T>
    void RaySphereSingleQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), ExistFilter<T>(withinViewport),
             FirstHitOrSphere{sphereRadius, callback});
    }
    // If the ray meets nothing with `T`, the list holds only what the sphere finds about the ray's
    // end.
    template <class T>
    void RaySphereMultiQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                     int queryNumber, const MultiQueryCallback& callback,
                                     bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), ExistFilter<T>(withinViewport),
             SphereAroundFirstHit{sphereRadius, queryNumber, callback});
    }

    // The sphere stage can meet entities with `T` again; they are struck out there as well, since
    // the filter is handed on unchanged.
    template <class T>
    void RaySphereSingleQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), NonexistFilter<T>(withinViewport),
             FirstHitOrSphere{sphereRadius, callback});
    }
    // The sphere often touches the body that the ray has hit. That body is not taken out of the
    // sphere's hits, so its entity can follow its own leading entry.
    template <class T>
    void RaySphereMultiQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                     int queryNumber, const MultiQueryCallback& callback,
                                     bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), NonexistFilter<T>(withinViewport),
             SphereAroundFirstHit{sphereRadius, queryNumber, callback});
    }

    // Each stage can fail for its own reason, and the log shows which: the ray's part uses the
    // RaySphere message, the sphere's part the Sphere message.
    template <class T, class No>
    void RaySphereSingleQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                           const SingleQueryCallback& callback,
                                           bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), ExistNonexistFilter<T, No>(withinViewport),
             FirstHitOrSphere{sphereRadius, callback});
    }
    // `queryNumber` of 0 gives an empty list with true when the sphere touches something that
    // counts, and a negative number ends in the log without a call to the callback.
    template <class T, class No>
    void RaySphereMultiQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                          int queryNumber, const MultiQueryCallback& callback,
                                          bool withinViewport = false) const
    {
        Cast(RayCast::Along(ray, rayDistance), ExistNonexistFilter<T, No>(withinViewport),
             SphereAroundFirstHit{sphereRadius, queryNumber, callback});
    }

    // A swept sphere, reporting the hit nearest to the middle of the sweep.
    void ClosestQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd, float radius,
                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        // Nearest to the middle and not to the start: for a sweep from x 0 to x 10, a contact at x
        // 6 beats one at x 1. To search around a point, pass it as both ends.
        Cast(SphereSweep{radius, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{NearestResult{}, callback});
    }
    // A miss returns the middle of the sweep with a null entity, so the position alone does not
    // show whether anything was found.
    Result ClosestQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd, float radius,
                        bool withinViewport = false) const
    {
        return Cast(SphereSweep{radius, queryStart, queryEnd}, NoFilter(withinViewport), NearestResult{});
    }

    // A failure here is logged as a multi query of the sphere, which is worth knowing when
    // searching the log for this family.
    void ClosestQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd, float radius,
                            const SingleQueryCallback& callback, const Engine::QueryDescription& queryDesc,
                            bool withinViewport = false) const
    {
        Cast(SphereSweep{radius, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{NearestResult{}, callback});
    }
    // Entities that fail the description are gone before distances are compared, so a nearer one
    // among them cannot displace the answer.
    Result ClosestQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              float radius, const Engine::QueryDescription& queryDesc,
                              bool withinViewport = false) const
    {
        return Cast(SphereSweep{radius, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
                    NearestResult{});
    }

    // Distances are taken from the position of the contact, not from the position of the entity,
    // so a large body can win by its nearest touched point.
    template <class T>
    void ClosestQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              float radius, const SingleQueryCallback& callback,
                              bool withinViewport = false) const
    {
        Cast(SphereSweep{radius, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{NearestResult{}, callback});
    }
    template <class T>
    Result ClosestQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                float radius, bool withinViewport = false) const
    {
        return Cast(SphereSweep{radius, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
                    NearestResult{});
    }

    // The tie rule applies after the filter: among equally near hits that lack `T`, the later one
    // in the world's order is reported.
    template <class T>
    void ClosestQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              float radius, const SingleQueryCallback& callback,
                              bool withinViewport = false) const
    {
        Cast(SphereSweep{radius, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{NearestResult{}, callback});
    }
    template <class T>
    Result ClosestQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                float radius, bool withinViewport = false) const
    {
        return Cast(SphereSweep{radius, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
                    NearestResult{});
    }

    // With a single remaining hit the distances are not computed at all; that hit is the answer
    // wherever it lies.
    template <class T, class No>
    void ClosestQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float radius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        Cast(SphereSweep{radius, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{NearestResult{}, callback});
    }
    template <class T, class No>
    Result ClosestQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     float radius, bool withinViewport = false) const
    {
        return Cast(SphereSweep{radius, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
                    NearestResult{});
    }

    // The caller's collider, swept without turning. The caller keeps it. A multi form without a
    // `queryNumber` reports every remaining hit in the world's order.
    void ColliderCastSingleQuery(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const ColliderCastSingleCallback& callback,
                                 bool withinViewport = false) const
    {
        // The hit is drawn at random and not by distance, so the same sweep can report different
        // bodies on successive calls when several remain.
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{RandomHit{}, callback});
    }
    // A missing collider throws `std::invalid_argument` out of this form; the form with a callback
    // logs it and does not call back.
    Engine::ColliderCastHit ColliderCastSingleQuery(const Engine::ColliderBlob& collider,
                                                    const Engine::Vector3& queryStart,
                                                    const Engine::Vector3& queryEnd,
                                                    bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, NoFilter(withinViewport), RandomHit{});
    }
    // `self` is struck out before the draw, so a body that sweeps its own collider is not reported
    // as touching itself and a single other body is found with certainty.
    void ColliderCastSingleQuery(Engine::Entity self, const Engine::ColliderBlob& collider,
                                 const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const ColliderCastSingleCallback& callback,
                                 bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NoFilter(withinViewport, self),
             Report{RandomHit{}, callback});
    }
    Engine::ColliderCastHit ColliderCastSingleQuery(Engine::Entity self, const Engine::ColliderBlob& collider,
                                                    const Engine::Vector3& queryStart,
                                                    const Engine::Vector3& queryEnd,
                                                    bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, NoFilter(withinViewport, self),
                    RandomHit{});
    }
    // Hands over the complete list in the world's order, without the reversal or random selection
    // that the form with a `queryNumber` applies.
    void ColliderCastMultiQuery(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                const Engine::Vector3& queryEnd, const ColliderCastMultiCallback& callback,
                                bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{EveryHit{}, callback});
    }
    // The int before the callback is what selects this overload. More hits than asked for are cut
    // down by the rule of `PickSome`; with fewer, all of them come, in reverse order.
    void ColliderCastMultiQuery(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                const Engine::Vector3& queryEnd, int queryNumber,
                                const ColliderCastMultiCallback& callback, bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{SomeHits{queryNumber}, callback});
    }

    void ColliderCastSingleQueryByDesc(const Engine::ColliderBlob& collider,
                                       const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                       const ColliderCastSingleCallback& callback,
                                       const Engine::QueryDescription& queryDesc,
                                       bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{RandomHit{}, callback});
    }
    Engine::ColliderCastHit ColliderCastSingleQueryByDesc(const Engine::ColliderBlob& collider,
                                                          const Engine::Vector3& queryStart,
                                                          const Engine::Vector3& queryEnd,
                                                          const Engine::QueryDescription& queryDesc,
                                                          bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
                    RandomHit{});
    }
    // The description does not have to exclude `self` by a component; the entity is dropped by
    // identity even if it satisfies the description.
    void ColliderCastSingleQueryByDesc(Engine::Entity self, const Engine::ColliderBlob& collider,
                                       const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                       const ColliderCastSingleCallback& callback,
                                       const Engine::QueryDescription& queryDesc,
                                       bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport, self),
             Report{RandomHit{}, callback});
    }
    Engine::ColliderCastHit ColliderCastSingleQueryByDesc(Engine::Entity self,
                                                          const Engine::ColliderBlob& collider,
                                                          const Engine::Vector3& queryStart,
                                                          const Engine::Vector3& queryEnd,
                                                          const Engine::QueryDescription& queryDesc,
                                                          bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd},
                    DescFilter(queryDesc, withinViewport, self), RandomHit{});
    }
    void ColliderCastMultiQueryByDesc(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                      const Engine::Vector3& queryEnd,
                                      const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{EveryHit{}, callback});
    }
    // The number limits the hits that satisfy the description, not the ones touched: a body that
    // fails it takes up no place.
    void ColliderCastMultiQueryByDesc(const Engine::ColliderBlob& collider, const Engine::Vector3& queryStart,
                                      const Engine::Vector3& queryEnd, int queryNumber,
                                      const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{SomeHits{queryNumber}, callback});
    }
    // Among the multi forms of the collider only those with a description take a `self`. For
    // another filter the same is reached with `Cast` and a filter built with `self`, such as
    // `ExistFilter<T>(withinViewport, self)`.
    void ColliderCastMultiQueryByDesc(Engine::Entity self, const Engine::ColliderBlob& collider,
                                      const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                      const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport, self),
             Report{EveryHit{}, callback});
    }
    // `self` is gone before the number is applied, so asking for 3 does not give 2 because the
    // caller's own body was among the hits.
    void ColliderCastMultiQueryByDesc(Engine::Entity self, const Engine::ColliderBlob& collider,
                                      const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                      int queryNumber, const ColliderCastMultiCallback& callback,
                                      const Engine::QueryDescription& queryDesc,
                                      bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport, self),
             Report{SomeHits{queryNumber}, callback});
    }

    template <class T>
    void ColliderCastSingleQueryAndExist(const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{RandomHit{}, callback});
    }
    // Returns the end point of the sweep with a null entity when no touched entity has `T`, the
    // same as when nothing was touched.
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryAndExist(const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
                    RandomHit{});
    }
    template <class T>
    void ColliderCastSingleQueryAndExist(Engine::Entity self, const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistFilter<T>(withinViewport, self),
             Report{RandomHit{}, callback});
    }
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryAndExist(Engine::Entity self,
                                                            const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistFilter<T>(withinViewport, self),
                    RandomHit{});
    }
    // On true each hit in the list is on an entity that has `T`; on false the one element has no
    // entity, so the component must not be read from it without a look at the bool.
    template <class T>
    void ColliderCastMultiQueryAndExist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{EveryHit{}, callback});
    }
    template <class T>
    void ColliderCastMultiQueryAndExist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        int queryNumber, const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{SomeHits{queryNumber}, callback});
    }

    template <class T>
    void ColliderCastSingleQueryNonexist(const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{RandomHit{}, callback});
    }
    // The exclusion is tested when the call is made, so a component added since the last physics
    // step already keeps its entity out.
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryNonexist(const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
                    RandomHit{});
    }
    template <class T>
    void ColliderCastSingleQueryNonexist(Engine::Entity self, const Engine::ColliderBlob& collider,
                                         const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                         const ColliderCastSingleCallback& callback,
                                         bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NonexistFilter<T>(withinViewport, self),
             Report{RandomHit{}, callback});
    }
    template <class T>
    Engine::ColliderCastHit ColliderCastSingleQueryNonexist(Engine::Entity self,
                                                            const Engine::ColliderBlob& collider,
                                                            const Engine::Vector3& queryStart,
                                                            const Engine::Vector3& queryEnd,
                                                            bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, NonexistFilter<T>(withinViewport, self),
                    RandomHit{});
    }
    template <class T>
    void ColliderCastMultiQueryNonexist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{EveryHit{}, callback});
    }
    // The random selection starts only when far more hits lack `T` than are asked for; the hits on
    // entities with `T` do not add to that count.
    template <class T>
    void ColliderCastMultiQueryNonexist(const Engine::ColliderBlob& collider,
                                        const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        int queryNumber, const ColliderCastMultiCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{SomeHits{queryNumber}, callback});
    }

    template <class T, class No>
    void ColliderCastSingleQueryExistNonexist(const Engine::ColliderBlob& collider,
                                              const Engine::Vector3& queryStart,
                                              const Engine::Vector3& queryEnd,
                                              const ColliderCastSingleCallback& callback,
                                              bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{RandomHit{}, callback});
    }
    template <class T, class No>
    Engine::ColliderCastHit ColliderCastSingleQueryExistNonexist(const Engine::ColliderBlob& collider,
                                                                 const Engine::Vector3& queryStart,
                                                                 const Engine::Vector3& queryEnd,
                                                                 bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
                    RandomHit{});
    }
    // Three rules act in turn: `self` is dropped by identity, then `T` is required and `No`
    // refused, and the draw is made from what is left.
    template <class T, class No>
    void ColliderCastSingleQueryExistNonexist(Engine::Entity self, const Engine::ColliderBlob& collider,
                                              const Engine::Vector3& queryStart,
                                              const Engine::Vector3& queryEnd,
                                              const ColliderCastSingleCallback& callback,
                                              bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport, self),
             Report{RandomHit{}, callback});
    }
    template <class T, class No>
    Engine::ColliderCastHit ColliderCastSingleQueryExistNonexist(Engine::Entity self,
                                                                 const Engine::ColliderBlob& collider,
                                                                 const Engine::Vector3& queryStart,
                                                                 const Engine::Vector3& queryEnd,
                                                                 bool withinViewport = false) const
    {
        return Cast(ColliderSweep{collider, queryStart, queryEnd},
                    ExistNonexistFilter<T, No>(withinViewport, self), RandomHit{});
    }
    template <class T, class No>
    void ColliderCastMultiQueryExistNonexist(const Engine::ColliderBlob& collider,
                                             const Engine::Vector3& queryStart,
                                             const Engine::Vector3& queryEnd,
                                             const ColliderCastMultiCallback& callback,
                                             bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{EveryHit{}, callback});
    }
    // The hits keep their full data here, which the Result families reduce to entity, position and
    // normal.
    template <class T, class No>
    void ColliderCastMultiQueryExistNonexist(const Engine::ColliderBlob& collider,
                                             const Engine::Vector3& queryStart,
                                             const Engine::Vector3& queryEnd, int queryNumber,
                                             const ColliderCastMultiCallback& callback,
                                             bool withinViewport = false) const
    {
        Cast(ColliderSweep{collider, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{SomeHits{queryNumber}, callback});
    }

    // A swept sphere. A single query reports one remaining hit at random; a multi query at most
    // `queryNumber`, the first ones in reverse order unless more than five beyond that were found.
    void SphereSingleQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                           const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        // The far point of the ray is where the sphere's centre stops, so the sphere itself
        // reaches one radius beyond `rayDistance`.
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), NoFilter(withinViewport),
             Report{RandomResult{}, callback});
    }
    void SphereSingleQuery(Engine::Entity self, const Engine::Ray& ray, float rayDistance, float sphereRadius,
                           const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), NoFilter(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    // Equal ends ask what a sphere at that point touches. The two points are the path of the
    // centre.
    void SphereSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                           float sphereRadius, const SingleQueryCallback& callback,
                           bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{RandomResult{}, callback});
    }
    // The forms that take a ray answer through a callback only; a caller that wants the Result
    // returned passes the two points.
    Result SphereSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                             float sphereRadius, bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NoFilter(withinViewport),
                    RandomResult{});
    }
    void SphereSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                           const Engine::Vector3& queryEnd, float sphereRadius,
                           const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NoFilter(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    Result SphereSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                             const Engine::Vector3& queryEnd, float sphereRadius,
                             bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NoFilter(withinViewport, self),
                    RandomResult{});
    }
    // The callback gets a list on a miss too, with one Result at the middle of the path, so a loop
    // over it must not run unless the bool is true.
    void SphereMultiQuery(const Engine::Ray& ray, float rayDistance, float sphereRadius, int queryNumber,
                          const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), NoFilter(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }
    void SphereMultiQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                          float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                          bool withinViewport = false) const
    {
        // No multi form of the sphere takes a `self`. To leave an entity out, call `Cast` with
        // this shape and collector and a filter built with that entity.
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    void SphereSingleQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                 const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), DescFilter(queryDesc, withinViewport),
             Report{RandomResult{}, callback});
    }
    void SphereSingleQueryByDesc(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                 float sphereRadius, const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), DescFilter(queryDesc, withinViewport, self),
             Report{RandomResult{}, callback});
    }
    // Argument order differs from that of the filter: the description follows the callback here,
    // while `DescFilter` takes it first.
    void SphereSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 float sphereRadius, const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{RandomResult{}, callback});
    }
    Result SphereSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float sphereRadius, const Engine::QueryDescription& queryDesc,
                                   bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
                    RandomResult{});
    }
    void SphereSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, float sphereRadius,
                                 const SingleQueryCallback& callback,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport, self),
             Report{RandomResult{}, callback});
    }
    Result SphereSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, float sphereRadius,
                                   const Engine::QueryDescription& queryDesc,
                                   bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd},
                    DescFilter(queryDesc, withinViewport, self), RandomResult{});
    }
    // `sphereRadius` and `rayDistance` are both floats side by side, and `SphereSweep::Along`
    // takes the radius first, so the order is turned round on the way.
    void SphereMultiQueryByDesc(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                int queryNumber, const MultiQueryCallback& callback,
                                const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), DescFilter(queryDesc, withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }
    void SphereMultiQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                                const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    template <class T>
    void SphereSingleQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), ExistFilter<T>(withinViewport),
             Report{RandomResult{}, callback});
    }
    // An entity that has `T` itself can look for others with `T` by passing itself as `self`;
    // without that it could draw its own hit.
    template <class T>
    void SphereSingleQueryAndExist(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), ExistFilter<T>(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    template <class T>
    void SphereSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{RandomResult{}, callback});
    }
    template <class T>
    Result SphereSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     float sphereRadius, bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
                    RandomResult{});
    }
    template <class T>
    void SphereSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, ExistFilter<T>(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    template <class T>
    Result SphereSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                     const Engine::Vector3& queryEnd, float sphereRadius,
                                     bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, ExistFilter<T>(withinViewport, self),
                    RandomResult{});
    }
    // The picks are distinct hits, not distinct entities: if the list holds two hits on one
    // entity, both can be picked.
    template <class T>
    void SphereMultiQueryAndExist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                  int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), ExistFilter<T>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }
    template <class T>
    void SphereMultiQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                  float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    template <class T>
    void SphereSingleQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), NonexistFilter<T>(withinViewport),
             Report{RandomResult{}, callback});
    }
    // Being `self` and having `T` each suffice to be left out; neither needs the other.
    template <class T>
    void SphereSingleQueryNonexist(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), NonexistFilter<T>(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    template <class T>
    void SphereSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   float sphereRadius, const SingleQueryCallback& callback,
                                   bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{RandomResult{}, callback});
    }
    template <class T>
    Result SphereSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     float sphereRadius, bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
                    RandomResult{});
    }
    template <class T>
    void SphereSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, float sphereRadius,
                                   const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NonexistFilter<T>(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    // The returned Result is a value of its own and stays as it is after the next physics step,
    // but its entity may have been destroyed by then.
    template <class T>
    Result SphereSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                     const Engine::Vector3& queryEnd, float sphereRadius,
                                     bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NonexistFilter<T>(withinViewport, self),
                    RandomResult{});
    }
    template <class T>
    void SphereMultiQueryNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                  int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), NonexistFilter<T>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }
    template <class T>
    void SphereMultiQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                  float sphereRadius, int queryNumber, const MultiQueryCallback& callback,
                                  bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    template <class T, class No>
    void SphereSingleQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                        const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), ExistNonexistFilter<T, No>(withinViewport),
             Report{RandomResult{}, callback});
    }
    // The filter moves to a line of its own only for length; the cast is the same as in the form
    // with two points, with the far end taken from the ray.
    template <class T, class No>
    void SphereSingleQueryExistNonexist(Engine::Entity self, const Engine::Ray& ray, float rayDistance,
                                        float sphereRadius, const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance),
             ExistNonexistFilter<T, No>(withinViewport, self), Report{RandomResult{}, callback});
    }
    template <class T, class No>
    void SphereSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        float sphereRadius, const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{RandomResult{}, callback});
    }
    template <class T, class No>
    Result SphereSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                          float sphereRadius, bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd},
                    ExistNonexistFilter<T, No>(withinViewport), RandomResult{});
    }
    template <class T, class No>
    void SphereSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                        const Engine::Vector3& queryEnd, float sphereRadius,
                                        const SingleQueryCallback& callback,
                                        bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd},
             ExistNonexistFilter<T, No>(withinViewport, self), Report{RandomResult{}, callback});
    }
    template <class T, class No>
    Result SphereSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                          const Engine::Vector3& queryEnd, float sphereRadius,
                                          bool withinViewport = false) const
    {
        return Cast(SphereSweep{sphereRadius, queryStart, queryEnd},
                    ExistNonexistFilter<T, No>(withinViewport, self), RandomResult{});
    }
    template <class T, class No>
    void SphereMultiQueryExistNonexist(const Engine::Ray& ray, float rayDistance, float sphereRadius,
                                       int queryNumber, const MultiQueryCallback& callback,
                                       bool withinViewport = false) const
    {
        Cast(SphereSweep::Along(sphereRadius, ray, rayDistance), ExistNonexistFilter<T, No>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }
    // If several remain but no more than asked for, each is reported once, the last of the world's
    // order in front.
    template <class T, class No>
    void SphereMultiQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                       float sphereRadius, int queryNumber,
                                       const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(SphereSweep{sphereRadius, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    // A swept box with edges along the world's axes; `cubeSize` is the full edge lengths. It picks as the
    // sphere does.
    void CubeSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                         const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                         bool withinViewport = false) const
    {
        // The arguments come in as start, end and size and go into the shape as size, start and
        // end. All three are vectors, so a slip in the order would compile and sweep the wrong box
        // along the wrong path.
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{RandomResult{}, callback});
    }
    // Returns the middle of the path on a miss. For a box that stands still, with equal ends, that
    // is the point it stands at.
    Result CubeSingleQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                           const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NoFilter(withinViewport), RandomResult{});
    }
    // The leading entity argument selects this overload, and it is dropped from the hits before
    // the random draw.
    void CubeSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                         const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                         const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NoFilter(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    Result CubeSingleQuery(Engine::Entity self, const Engine::Vector3& queryStart,
                           const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                           bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NoFilter(withinViewport, self), RandomResult{});
    }
    // Like the multi forms of the sphere, this takes no `self`; a body that asks about its own
    // surroundings can find itself in the list.
    void CubeMultiQuery(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                        const Engine::Vector3& cubeSize, int queryNumber, const MultiQueryCallback& callback,
                        bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NoFilter(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    void CubeSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                               const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                               const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{RandomResult{}, callback});
    }
    // The exceptions of the cast pass through to the caller, who gets no Result then; a miss, by
    // contrast, is an ordinary return value.
    Result CubeSingleQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const Engine::Vector3& cubeSize, const Engine::QueryDescription& queryDesc,
                                 bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
                    RandomResult{});
    }
    void CubeSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                               const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                               const SingleQueryCallback& callback, const Engine::QueryDescription& queryDesc,
                               bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport, self),
             Report{RandomResult{}, callback});
    }
    Result CubeSingleQueryByDesc(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                 const Engine::QueryDescription& queryDesc, bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport, self),
                    RandomResult{});
    }
    // `queryNumber` bounds the list from above only. With 5 asked for and 2 touched entities
    // satisfying the description, the list has 2 entries.
    void CubeMultiQueryByDesc(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                              const Engine::Vector3& cubeSize, int queryNumber,
                              const MultiQueryCallback& callback, const Engine::QueryDescription& queryDesc,
                              bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, DescFilter(queryDesc, withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    template <class T>
    void CubeSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                                 bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{RandomResult{}, callback});
    }
    template <class T>
    Result CubeSingleQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistFilter<T>(withinViewport), RandomResult{});
    }
    // A switched-off `T` is enough to be found here. To refuse entities by a switched-on component
    // only, use the form with a description and its none-set.
    template <class T>
    void CubeSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                 const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistFilter<T>(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    template <class T>
    Result CubeSingleQueryAndExist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                   bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistFilter<T>(withinViewport, self),
                    RandomResult{});
    }
    template <class T>
    void CubeMultiQueryAndExist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                const Engine::Vector3& cubeSize, int queryNumber,
                                const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistFilter<T>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    template <class T>
    void CubeSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                 const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                                 bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{RandomResult{}, callback});
    }
    // A component that is switched off still keeps its entity out, since the filter asks only for
    // presence.
    template <class T>
    Result CubeSingleQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                   const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
                    RandomResult{});
    }
    template <class T>
    void CubeSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                 const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                 const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NonexistFilter<T>(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    template <class T>
    Result CubeSingleQueryNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                   const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                   bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NonexistFilter<T>(withinViewport, self),
                    RandomResult{});
    }
    template <class T>
    void CubeMultiQueryNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                const Engine::Vector3& cubeSize, int queryNumber,
                                const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, NonexistFilter<T>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

    // Errors are logged with the Cube message, though the cast itself runs through the collider
    // path shared with the sphere.
    template <class T, class No>
    void CubeSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                      const Engine::Vector3& cubeSize, const SingleQueryCallback& callback,
                                      bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{RandomResult{}, callback});
    }
    template <class T, class No>
    Result CubeSingleQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                        const Engine::Vector3& cubeSize, bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
                    RandomResult{});
    }
    template <class T, class No>
    void CubeSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                      const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                      const SingleQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport, self),
             Report{RandomResult{}, callback});
    }
    template <class T, class No>
    Result CubeSingleQueryExistNonexist(Engine::Entity self, const Engine::Vector3& queryStart,
                                        const Engine::Vector3& queryEnd, const Engine::Vector3& cubeSize,
                                        bool withinViewport = false) const
    {
        return Cast(BoxSweep{cubeSize, queryStart, queryEnd},
                    ExistNonexistFilter<T, No>(withinViewport, self), RandomResult{});
    }
    // An entity with both components is refused, so the list can be empty of hits, and the
    // callback gets false, although bodies with `T` were touched.
    template <class T, class No>
    void CubeMultiQueryExistNonexist(const Engine::Vector3& queryStart, const Engine::Vector3& queryEnd,
                                     const Engine::Vector3& cubeSize, int queryNumber,
                                     const MultiQueryCallback& callback, bool withinViewport = false) const
    {
        Cast(BoxSweep{cubeSize, queryStart, queryEnd}, ExistNonexistFilter<T, No>(withinViewport),
             Report{SomeResults{queryNumber}, callback});
    }

private:
    /// Throws `std::logic_error` when the world has no physics.
    const Engine::PhysicsWorld& Physics() const;

    /// Appends what the shape hits: every hit, or with `closestHit` the closest. A missing collider throws
    /// `std::invalid_argument`.
    void Query(const RayCast& ray, bool closestHit, std::vector<Engine::RaycastHit>& hits) const;
    // The overload that the sphere and the box end in. `Gather` selects among the four by the type
    // of the shape, so the shapes can stay plain data.
    void Query(const ColliderSweep& sweep, bool closestHit, std::vector<Engine::ColliderCastHit>& hits) const;
    // Builds a collider for this one cast. The radius is passed on as it is, without a check here.
    void Query(const SphereSweep& sweep, bool closestHit, std::vector<Engine::ColliderCastHit>& hits) const;
    void Query(const BoxSweep& sweep, bool closestHit, std::vector<Engine::ColliderCastHit>& hits) const;

    /// The hits that count are left in `hits`; says whether there are any.
    template <class Shape, class Filter>
    bool Gather(const Shape& shape, const Filter& filter, bool closestHit,
                std::vector<typename Shape::Hit>& hits) const
    {
        // Appends to a list that `Cast` has just created, so the hits come from this cast alone.
        // With `closestHit` at most one hit arrives, and the two steps below can only remove it,
        // not replace it.
        Query(shape, closestHit, hits);
        // Comes before the filter so that component tests are made only on entities that still
        // exist.
        RemoveInvalid(hits, filter.self, filter.withinViewport);
        if (hits.empty())
            return false;
        // Derived filters are different types from `NoFilter` and so do run. For `NoFilter` itself
        // the step is left out at compile time, because it would keep each hit anyway.
        if constexpr (!std::is_same_v<Filter, NoFilter>)
            std::erase_if(hits,
                          [&](const typename Shape::Hit& hit) { return !filter.Keeps(*this, hit.entity); });
        // Asked again, since the filter may have removed the last hit. The choices need this to be
        // exact: they take an element from the list without testing it.
        return !hits.empty();
    }

    /// Runs `work`, and logs what it throws after `message`.
    template <class Work>
    static void Guarded(std::string_view message, const Work& work)
    {
        // Encloses the callback as well as the cast, so an exception thrown by the caller's own
        // code ends in the log and the code after the query goes on.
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
            // For thrown values that do not derive from `std::exception` and so have no text to
            // give.
            LogFailure(message, "unknown exception");
        }
    }
    static void LogFailure(std::string_view message, std::string_view what);

    /// Throws `std::invalid_argument` for a missing callback.
    template <class... Args, class... Values>
    static void Invoke(const Engine::Action<Args...>& callback, Values&&... values)
    {
        // Tested only when there is something to report, after the cast. The exception does not
        // reach the caller of a query, because `Invoke` runs under `Guarded`.
        if (!callback)
            ThrowMissingCallback();
        // Forwarding lets a list that was just picked be moved into the callback and not copied.
        callback(std::forward<Values>(values)...);
    }
    [[noreturn]] static void ThrowMissingCallback();

    template <class Hit>
    static Hit EndPointHit(const Engine::Vector3& end)
    {
        Hit hit;
        // The only field that is set. The entity is left as a new hit has it, and callers take the
        // null entity as the sign of a miss.
        hit.position = end;
        return hit;
    }
    // Takes over three fields; whatever else a hit carries is not available from the Result
    // families. The conversion makes no checks, so it relies on the hits having been sorted out
    // before.
    static Result ResultOf(const Engine::RaycastHit& hit) { return {hit.entity, hit.position, hit.normal}; }

    /// Each hit as likely as another; `hits` is not empty.
    template <class Hit>
    static const Hit& RandomPick(const std::vector<Hit>& hits)
    {
        // Gives a reference into `hits`, valid only as long as that list is; the callers copy or
        // convert it at once. `at` checks the index, so a draw outside the list would throw and
        // not read past its end.
        return hits.at(RandomIndex(hits.size()));
    }
    // Returns an index from 0 to `count` - 1. The count is narrowed to int for the draw.
    static std::size_t RandomIndex(std::size_t count);

    /// The rule of `GetMultiHitResult`, each picked hit made into an `Out` by `make`.
    template <class Out, class Hit, class Make>
    static std::vector<Out> PickSome(int number, const std::vector<Hit>& hits,
                                     const std::optional<Out>& first, const Make& make)
    {
        const int count = static_cast<int>(hits.size());
        // Limits the request to what is there, so `mc_AllHits` becomes the number of hits before
        // any arithmetic is done with it. A negative request stays negative here.
        const int n = std::min(number, count);
        // Must precede the reservation below: it throws for a negative number, which would
        // otherwise be converted to a huge unsigned size.
        const std::vector<int> indexes = DrawIndexes(n, count);
        std::vector<Out> picked;
        picked.reserve(static_cast<std::size_t>(n));
        // The leading entry takes one of the `n` places and is not added on top. With one hit in
        // the list and `first` set, the result is `first` alone.
        if (first && n > 0)
            picked.push_back(*first);
        // Runs backwards and stops at 1 when `first` has used a place. For 3 of the hits A, B, C,
        // D without a draw, i goes 2, 1, 0 and gives C, B, A; with `first` it gives `first`, C, B.
        // With a draw, i selects an entry of `indexes`, which then has to hold `n` of them.
        for (int i = n - 1; i >= (first ? 1 : 0); --i)
            picked.push_back(make(hits.at(
                static_cast<std::size_t>(indexes.empty() ? i : indexes[static_cast<std::size_t>(i)]))));
        return picked;
    }

    /// The draw indexes for a multi result, or an empty list when the first hits are taken.
    static std::vector<int> DrawIndexes(int count, int hitCount);
    // Asks about the main camera as it is at the moment of the call, not as it was at the last
    // physics step.
    static bool WithinViewport(const Engine::Vector3& position);

    // Stands for no limit. `PickSome` takes the smaller of this and the number of hits, so the
    // whole list is converted.
    static constexpr int mc_AllHits = std::numeric_limits<int>::max();
    // The margin handed to the random draw: how many hits beyond the wanted number are still
    // answered with the first ones. With 3 wanted, 4 hits give the first three and 20 hits a
    // random three.
    static constexpr int mc_RandomCondition = 5;
};

} // namespace Orvane
