/*
 * Turns an authored, timed change of component types into a component at bake time and carries it
 * out in two steps at run time. The baker resolves the type names and fixes an absolute end time;
 * the job then applies the change on its first run and reverses it on a later one. Both steps only
 * record commands, and the flag in the component tells the job which step is due.
 */
#include "game/core/lifecycle/TagEmendationSystem.h"

#include "engine/base/Clock.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

ComponentTypes FindTypes(const TagEmendationAuthoring& authoring, const std::vector<std::string>& names)
{
    ComponentTypes types;
    for (const std::string& name : names)
    {
        // A name that resolves to nothing costs only its own entry; the remaining names still take
        // effect.
        if (const std::optional<ComponentType> type = ComponentType::Find(name))
            types.push_back(*type);
        else
            LogManager::Error(fmt::format("TagEmendationAuthoring of {} names no component type: {}",
                                          authoring.Owner().Name(), name));
    }
    return types;
}

} // namespace

void TagEmendationBaker::Bake(const TagEmendationAuthoring& authoring)
{
    // Written as a negation so that a NaN duration is turned away along with zero and negative
    // ones.
    if (!(authoring.duration > 0.0f))
        return;
    // The end is stored as a point on the clock that OnUpdate reads: baked at 12 s with a duration
    // of 3, the change is undone from 15 s on.
    const float realTime = static_cast<float>(Clock::Seconds());
    Entities().Add(GetEntity(TransformUsage::Dynamic),
                   TagEmendationComponent{false, realTime + authoring.duration,
                                          FindTypes(authoring, authoring.addTypes),
                                          FindTypes(authoring, authoring.removeTypes)});
}

void TagEmendationSystem::EmendationJob::Run(Entity entity, int sortKey, TagEmendationComponent& emendation,
                                             const ParallelCommands& parallelCmd) const
{
    if (!emendation.once)
    {
        emendation.once = true;
        if (!emendation.addTypes.empty())
            parallelCmd.Add(sortKey, entity, emendation.addTypes);
        if (!emendation.removeTypes.empty())
            parallelCmd.Remove(sortKey, entity, emendation.removeTypes);
        // Returning here leaves the undo to a later update, even when the end time has already
        // passed.
        return;
    }
    if (!(realTime >= emendation.emendationTime))
        return;
    if (!emendation.addTypes.empty())
        parallelCmd.Remove(sortKey, entity, emendation.addTypes);
    if (!emendation.removeTypes.empty())
        parallelCmd.Add(sortKey, entity, emendation.removeTypes);
    // Ends the entity's match with the query; otherwise the undo would be recorded again on later
    // updates.
    parallelCmd.Remove<TagEmendationComponent>(sortKey, entity);
}

void TagEmendationSystem::OnUpdate()
{
    const EmendationJob job{static_cast<float>(Clock::Seconds())};
    // Adding or removing components changes which entities a query matches, so the parallel loop
    // records the changes instead of making them.
    const ParallelCommands commands = BeginOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, TagEmendationComponent& emendation) {
        job.Run(entity, queryIndex, emendation, commands);
    });
}

} // namespace Orvane
