/*
 * Both systems build one job per pair at creation, so a pair registered later is not picked up,
 * and each update passes all jobs the same command buffer.
 */
#include "game/core/lifecycle/EntityCleanupSystems.h"

namespace Orvane
{

using namespace Engine;

using namespace Engine;

void EntityAddCleanupSystem::OnCreate()
{
    for (const CleanupPairs::Pair& pair : CleanupPairs::All())
        m_Jobs.push_back(pair.makeAddJob(*this));
}

void EntityAddCleanupSystem::OnUpdate()
{
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    for (const std::unique_ptr<CleanupJob>& job : m_Jobs)
        job->Run(commands);
}

void EntityDataCleanupSystem::OnCreate()
{
    for (const CleanupPairs::Pair& pair : CleanupPairs::All())
        m_Jobs.push_back(pair.makeCleanupJob(*this));
}

void EntityDataCleanupSystem::OnUpdate()
{
    // `Dispose()` runs inside the job but the removal waits for playback, which must precede this
    // system's next update or the same shells would match again.
    const ParallelCommands commands = BeginOfPresentationCommands().Parallel();
    for (const std::unique_ptr<CleanupJob>& job : m_Jobs)
        job->Run(commands);
}

} // namespace Orvane
