/*
 * Matches looking minecarts with free mines. The main thread copies the free mines into a list
 * sorted by cell; the parallel loop then only reads that list, and each minecart writes its own
 * target. The switch of its find tag is recorded for the end of the simulation.
 */
#include "game/field/MineFindSystem.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

struct FreeMine
{
    std::int32_t key = 0;
    std::uint32_t uniqueID = 0;
    Entity entity;
    Vector3 position{0.0f};
};

} // namespace

void MineFindSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    // Written as a negation so that a NaN time step also stops here.
    if (!(Time().deltaTime > 0.0f) || !param)
        return;
    const AxisPair axis = param->axis;

    // Free mines by cell, in query order within a cell.
    std::vector<FreeMine> mines;
    m_MineQuery.ForEach(
        [&](Entity entity, const MineComponent&, const LocalToWorld& transform, const UniqueIDComponent& id) {
            mines.push_back(
                {QuadrantCells::Key(transform.Position(), axis), id.identify, entity, transform.Position()});
        });
    if (mines.empty())
        return;
    // The equal_range below needs this order by key; the stable sort keeps query order within a
    // cell, which makes ties repeatable.
    std::ranges::stable_sort(mines, {}, &FreeMine::key);

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_MinecartQuery.ForEachParallel([&](Entity entity, int index, const MinecartComponent&,
                                        const LocalToWorld& transform, TargetComponent& target) {
        const Vector3 p = transform.Position();
        float best = std::numeric_limits<float>::max();
        const FreeMine* found = nullptr;
        for (const std::int32_t key : QuadrantCells::Block(QuadrantCells::Key(p, axis)))
        {
            auto [first, last] = std::ranges::equal_range(mines, key, {}, &FreeMine::key);
            for (auto it = first; it != last; ++it)
            {
                const Vector3 d = it->position - p;
                const float distanceSq = d.x * d.x + d.y * d.y + d.z * d.z;
                // Strictly less, so of two mines equally far away the one met first stays.
                if (distanceSq < best)
                {
                    best = distanceSq;
                    // Points into the list, which no longer changes once the loop runs.
                    found = &*it;
                }
            }
        }
        if (found)
        {
            target.Take(*found);
            // Ends the search; a minecart that finds nothing keeps the tag and has its old target
            // cleared instead.
            commands.SetEnabled<MineFindTag>(index, entity, false);
        }
        else
        {
            target.uniqueID = 0;
            target.entity = {};
        }
    });
}

} // namespace Orvane
