#include "kernel/core/jobs/Processor.h"

#include <stdexcept>
#include <utility>

namespace Orvane
{

using namespace Engine;

void AbstractProcessor::SetEnable(bool enable)
{
    if (m_Locked)
        throw std::logic_error("You cannot change a processor status while it is locked.");
    m_Enabled = enable;
}

IProcessor* AbstractProcessor::GetCurrentDependency() const
{
    return m_ProcDependencyLife.IsAlive() ? m_ProcDependency : nullptr;
}

JobHandle AbstractProcessor::Schedule(float delta, IProcessor* depends)
{
    if (BeginSchedule(delta, depends, {}))
        m_CurrentHandle = OnScheduled(depends);
    return m_CurrentHandle;
}

JobHandle AbstractProcessor::Schedule(float delta, const JobHandle& depends)
{
    if (BeginSchedule(delta, nullptr, depends))
        m_CurrentHandle = OnScheduled(depends);
    return m_CurrentHandle;
}

bool AbstractProcessor::BeginSchedule(float delta, IProcessor* processor, const JobHandle& job)
{
    m_DeltaSum += delta;
    if (m_Scheduled)
        return false;

    m_ProcDependency = processor;
    m_ProcDependencyLife = LifeOf(processor);
    m_JobDependency = job;
    m_Scheduled = true;
    Lock();
    OnPrepare();
    return true;
}

void AbstractProcessor::Complete()
{
    if (!m_Scheduled)
        return;

    m_JobDependency.Complete();
    if (IProcessor* const dependency = GetCurrentDependency())
        dependency->Complete();

    // The dependency's apply step may have completed this processor too.
    if (!m_Scheduled)
        return;

    OnCompleteBegin();
    m_Scheduled = false;
    OnCompleteEnd();
    Unlock();
}

bool AbstractProcessor::TryComplete()
{
    const bool isCompleted = IsCompleted();
    if (isCompleted)
        Complete();
    return isCompleted;
}

void AbstractProcessor::Run(float delta)
{
    Schedule(delta);
    Complete();
}

void AbstractProcessor::Dispose()
{
    if (m_Scheduled)
        m_CurrentHandle.Complete();
    InternalDispose();
    m_ProcDependency = nullptr;
    m_Scheduled = false;
}

void AbstractProcessor::Lock()
{
    if (m_Locked)
        return;

    m_LockedDelta = std::exchange(m_DeltaSum, 0.0f);
    m_ScaledLockedDelta = m_LockedDelta * m_DeltaMultiplier;
    InternalLock();
    m_Locked = true;
}

void AbstractProcessor::Unlock()
{
    if (!std::exchange(m_Locked, false))
        return;

    Complete();
    InternalUnlock();
}

IProcessor* AbstractProcessor::FindEarlier(IProcessorCompound::Test test, bool deep) const
{
    return m_Compound && m_CompoundIndex >= 0 ? m_Compound->FindBefore(m_CompoundIndex, test, deep) : nullptr;
}

JobHandle AbstractProcessor::HandleOf(const IProcessor* processor)
{
    return processor ? processor->GetCurrentHandle() : JobHandle{};
}

} // namespace Orvane
