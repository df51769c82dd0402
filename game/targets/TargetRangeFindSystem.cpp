/*
 * Each update files all targets in a map keyed by quadrant cell, then lets every waiting finder
 * search the cells around its own. Both passes run in parallel, so the map is only written in the
 * first and only read in the second. Results go straight into the finder's target component, while
 * the tag that ends its search is switched through commands played back at the end of the
 * simulation.
 */
#include "game/targets/TargetRangeFindSystem.h"

#include "game/ground/targets/QuadrantCells.h"

#include <limits>

namespace Orvane
{

void TargetRangeFindSystem::FillTargetJob::Execute(Engine::Entity entity,
                                                   const Engine::LocalToWorld& transform,
                                                   const InfluenceTag& influence,
                                                   const UniqueIDComponent& id) const
{
    const Engine::Vector3 position = transform.Position();
    targetMap->Add(QuadrantCells::Key(position, axis),
                   InfluenceTarget{influence.team, id.identify, entity, position});
}

InfluenceTarget TargetRangeFindSystem::FindTargetJob::Execute(const Engine::LocalToWorld& transform,
                                                              const InfluenceTag& influence,
                                                              const TargetRangeComponent& range) const
{
    InfluenceTarget best = InfluenceTarget::Null;
    if (targetMap->Count() == 0)
        return best;

    const Engine::Vector3 position = transform.Position();
    float nearest = std::numeric_limits<float>::max();
    // Only this block of cells is searched, however large the finder's radius is.
    for (const std::int32_t key : QuadrantCells::Block(QuadrantCells::Key(position, axis)))
    {
        for (const InfluenceTarget& entry : targetMap->Values(key))
        {
            if (!entry.Matching(influence.team))
                continue;
            const Engine::Vector3 d = entry.position - position;
            const float distanceSq = d.z * d.z + (d.x * d.x + d.y * d.y);
            // The radius is inclusive, but a tie keeps the entry met first. With a limit of 100
            // and squared distances of 36, 25 and 25, the second entry wins.
            if (distanceSq <= range.findDistSq && distanceSq < nearest)
            {
                nearest = distanceSq;
                best = entry;
            }
        }
    }
    return best;
}

void TargetRangeFindSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void TargetRangeFindSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    // The negated test also stops on a delta that is not a number. A step without time leaves
    // targets and tags as they are.
    if (!(Time().deltaTime > 0.0f) || !param)
        return;

    m_TargetMap.Clear();
    // Every target adds exactly one entry, so the query's count is the room needed.
    m_TargetMap.Reserve(static_cast<std::size_t>(m_TargetQuery.Count()));
    const FillTargetJob fill{param->axis, &m_TargetMap};
    m_TargetQuery.ForEachParallel(
        [&fill](Engine::Entity entity, const Engine::LocalToWorld& transform, const InfluenceTag& influence,
                const UniqueIDComponent& id) { fill.Execute(entity, transform, influence, id); });
    // The flush stands between the last parallel add and the first lookup, so the finders read a
    // finished map.
    m_TargetMap.Flush();

    // Filling and finding must use the same axis pair, or the keys of the two passes would not
    // agree.
    const FindTargetJob find{param->axis, &m_TargetMap};
    const Engine::ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_FindQuery.ForEachParallel(
        [&find, &commands](Engine::Entity entity, int queryIndex, const Engine::LocalToWorld& transform,
                           const InfluenceTag& influence, const TargetRangeComponent& range,
                           TargetComponent& target) {
            const InfluenceTarget best = find.Execute(transform, influence, range);
            if (best.entity)
            {
                target.Take(best);
                // The tag selects the entities of the loop now running, so the change is recorded
                // for later instead of being applied here.
                commands.SetEnabled<TargetRangeFindTag>(queryIndex, entity, false);
            }
            else
            {
                target.uniqueID = 0;
                target.entity = {};
            }
        });
    // The entries are copies of this step's positions and entities and have no use beyond it.
    m_TargetMap.Clear();
}

} // namespace Orvane
