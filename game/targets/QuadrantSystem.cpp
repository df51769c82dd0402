/*
 * Gives each finder its nearest opponent once per frame and holds the bodies of the jobs that
 * answer queued requests. `OnUpdate` files the targets by cell, builds the map, then lets the
 * finders read it in parallel; that order is required, since a finder reads only what has been
 * built. The queued-request jobs are not started here: they work on the maps their caller points
 * them to and put answers into `findMap` under the request's id. Filling and searching must use
 * the same axis pair, or the keys of the two sides do not meet.
 */
#include "game/targets/QuadrantSystem.h"

#include "engine/base/Numeric.h"
#include "engine/math/Random.h"
#include "game/targets/TargetDistance.h"

#include <cmath>
#include <limits>

namespace Orvane
{

namespace
{

// The start of every nearest search, so that the first candidate in range wins the strict
// comparison. With squared distances 25, 16, 16 in that order, the second is kept and the third
// does not replace it.
constexpr float mc_Farthest = std::numeric_limits<float>::max();

} // namespace

void QuadrantSystem::FillEntityMapJob::Execute(Engine::Entity entity,
                                               const Engine::LocalToWorld& transform) const
{
    entityMap->Add(QuadrantCells::Key(transform.Position(), axis), entity);
}

void QuadrantSystem::FillQuadrantElementMapJob::Execute(Engine::Entity entity, int index,
                                                        const Engine::LocalToWorld& transform,
                                                        const UniqueIDComponent& idData,
                                                        const InfluenceTag& influenceData) const
{
    // Leaving before `Set` keeps the slot's used mark at 0, and `Build` skips such slots, so gaps
    // in the index range do no harm.
    if (!influenceData.IsValid())
        return;
    const Engine::Vector3 position = transform.Position();
    // Each entity writes only the slot of its own query index, so the parallel calls need no lock.
    // The position is stored with the entry, so a search measures distances without looking up the
    // target's transform.
    elementMap->Set(index, QuadrantCells::Key(position, axis),
                    QuadrantElement{influenceData.team, idData.identify, entity, position});
}

void QuadrantSystem::FillQuadrantDataMapJob::Execute(Engine::Entity entity,
                                                     const Engine::LocalToWorld& transform,
                                                     const InfluenceTag& influenceData) const
{
    if (!influenceData.IsValid())
        return;
    const Engine::Vector3 position = transform.Position();
    quadrantMap->Add(QuadrantCells::Key(position, axis),
                     QuadrantComponent{influenceData.team, entity, position});
}

QuadrantElement QuadrantSystem::FindNearestTargetJob::Execute(const Engine::LocalToWorld& transform,
                                                              const InfluenceTag& influenceData,
                                                              const QuadrantFindComponent& findData) const
{
    QuadrantElement element = QuadrantElement::Null;
    // With nothing filed, the finder gets `Null`, which `OnUpdate` takes as a reason to leave its
    // target as it was.
    if (!targetMap || targetMap->Count() == 0)
        return element;

    // Squared once here, so that no candidate needs a square root. A range of 5 gives 25, and a
    // target offset by (3, 4, 0) also gives 25 and still counts as in range.
    const float rangeSq = findData.range * findData.range;
    const Engine::Vector3 position = transform.Position();
    float nearest = mc_Farthest;
    // `nearest` and `element` carry over from cell to cell, so the result is the nearest of the
    // whole block and not of the last cell visited.
    for (const std::int32_t key : QuadrantCells::Block(QuadrantCells::Key(position, axis)))
        TryFindNearestTarget(key, position, influenceData, rangeSq, nearest, element);
    return element;
}

void QuadrantSystem::FindNearestTargetJob::TryFindNearestTarget(std::int32_t key,
                                                                const Engine::Vector3& position,
                                                                const InfluenceTag& influenceData,
                                                                float rangeSq, float& nearest,
                                                                QuadrantElement& element) const
{
    for (const QuadrantElement& entry : targetMap->Values(key))
    {
        if (!influenceData.Matching(entry.influence))
            continue;
        const float distanceSq = TargetDistanceSq(position, entry.position);
        // The range includes its edge, but a candidate must be strictly nearer to replace the one
        // held. On a tie the earlier one stays, so the order of the cells in the block, then the
        // query order within a cell, decides.
        if (distanceSq <= rangeSq && distanceSq < nearest)
        {
            nearest = distanceSq;
            element = entry;
        }
    }
}

void QuadrantSystem::RefreshTargetJob::Execute(TargetComponent& targetData, const QuadrantElement& element)
{
    targetData.Take(element);
}

void QuadrantSystem::FillTargetJob::Execute(Engine::Entity entity, const Engine::LocalToWorld& transform,
                                            const UniqueIDComponent& idData) const
{
    const Engine::Vector3 position = transform.Position();
    targetMap->Add(QuadrantCells::Key(position, axis), TargetElement{idData.identify, entity, position});
}

void QuadrantSystem::FindTargetJob::Execute(Engine::Buffer<QuadrantFindBufElement>& findBuf) const
{
    if (findBuf.empty())
        return;
    // Without targets the requests are not kept for a later run: nothing enters `findMap`, and the
    // buffer is still emptied below.
    if (targetMap && targetMap->Count() > 0)
    {
        for (const QuadrantFindBufElement& request : findBuf)
        {
            // Both start anew for each request; carried over, a close hit of one request would
            // shut out the farther but valid targets of the next.
            float nearest = mc_Farthest;
            TargetElement element = TargetElement::Null;
            // The request's radius arrives already squared and is passed on as it is: a search
            // radius of 5 must be queued as 25.
            for (const std::int32_t key : QuadrantCells::Block(QuadrantCells::Key(request.position, axis)))
                TryFindNearestTarget(key, request.distanceSq, request.position, nearest, element);
            // A request that finds nothing leaves no entry under its id, so a reader of `findMap`
            // must be ready for a missing answer.
            if (element.entity)
                findMap->Add(request.uniqueID, element);
        }
    }
    // Outside the test for targets, so that each request lives through one run only; left in the
    // buffer, it would be worked through again the next time.
    findBuf.clear();
}

void QuadrantSystem::FindTargetJob::TryFindNearestTarget(std::int32_t key, float sqDistance,
                                                         const Engine::Vector3& position, float& nearest,
                                                         TargetElement& element) const
{
    // Unlike the per-frame search, this one tests no team: every target filed in the cell is a
    // candidate, whoever asked.
    for (const TargetElement& entry : targetMap->Values(key))
    {
        const float distanceSq = TargetDistanceSq(position, entry.position);
        if (distanceSq <= sqDistance && distanceSq < nearest)
        {
            nearest = distanceSq;
            element = entry;
        }
    }
}

void QuadrantSystem::RandomTargetJob::Execute(Engine::Entity entity,
                                              Engine::Buffer<QuadrantRandomBufElement>& findBuf) const
{
    if (findBuf.empty())
        return;
    if (targetMap && targetMap->Count() > 0)
    {
        // One list serves all requests of the buffer; it is cleared before each, so that
        // candidates of an earlier request cannot be drawn for a later one.
        std::vector<TargetElement> targets;
        for (const QuadrantRandomBufElement& request : findBuf)
        {
            targets.clear();
            for (const std::int32_t key : QuadrantCells::Block(QuadrantCells::Key(request.position, axis)))
                FillTargets(key, request.distanceSq, request.position, targets);
            // No answer is filed for a request without candidates, and the draw below can rely on
            // a count of at least 1.
            if (targets.empty())
                continue;
            // A single candidate is taken without a draw. Otherwise the seed, the finder's index
            // and the count fix the position in the list, so two requests of one finder with three
            // candidates each pick the same position. Which target stands there depends on the
            // order in which the cells and their entries were gathered, so changing that order
            // changes the outcome.
            const auto count = static_cast<int>(targets.size());
            // Every request of the finder draws from the same state: the draw is not advanced between them.
            const int pick = count == 1 ? 0 : Engine::Xorshift::ForIndex(seed, entity.index).NextInt(count);
            findMap->Add(request.uniqueID, targets[static_cast<std::size_t>(pick)]);
        }
    }
    findBuf.clear();
}

void QuadrantSystem::RandomTargetJob::FillTargets(std::int32_t key, float sqDistance,
                                                  const Engine::Vector3& position,
                                                  std::vector<TargetElement>& targets) const
{
    for (const TargetElement& entry : targetMap->Values(key))
        if (TargetDistanceSq(position, entry.position) <= sqDistance)
            targets.push_back(entry);
}

void QuadrantSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void QuadrantSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    // Written as a negated comparison so that a NaN step is turned away as well as a zero or
    // negative one. On such a frame the map and all targets stay untouched.
    if (!(Time().deltaTime > 0.0f) || !param)
        return;

    // Must come before the loop: `Set` writes by index and never grows the slots. Count and loop
    // use the same query, so each index fits.
    m_ElementMap.Reset(m_TargetQuery.Count());
    const FillQuadrantElementMapJob fill{param->axis, &m_ElementMap};
    m_TargetQuery.ForEachParallel(
        [&fill](Engine::Entity entity, int index, const Engine::LocalToWorld& transform,
                const UniqueIDComponent& id,
                const InfluenceTag& influence) { fill.Execute(entity, index, transform, id, influence); });
    // Until this call the map counts as empty, because `Reset` dropped the old values; a search
    // started earlier would find nothing for any finder.
    m_ElementMap.Build();

    const FindNearestTargetJob find{param->axis, &m_ElementMap};
    // The finders share the map for reading only, and each writes just its own component, so this
    // loop needs no lock either.
    m_FindQuery.ForEachParallel([&find](const Engine::LocalToWorld& transform, const InfluenceTag& influence,
                                        const QuadrantFindComponent& findData, TargetComponent* target) {
        const QuadrantElement element = find.Execute(transform, influence, findData);
        if (element.entity && target)
            RefreshTargetJob::Execute(*target, element);
    });
}

} // namespace Orvane
