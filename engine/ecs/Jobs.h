#pragma once

#include "engine/ecs/Parallel.h"

#include <functional>
#include <memory>
#include <span>

namespace Orvane::Engine
{

/// Work that runs in the background. The empty handle counts as completed.
class JobHandle
{
public:
    JobHandle() = default;

    /// Runs `work` on a worker once `dependency` has completed. An exception that leaves it is logged.
    static JobHandle Start(std::function<void()> work, const JobHandle& dependency = {});

    bool IsCompleted() const;

    /// Waits for the job, or runs it here if no worker has begun it.
    void Complete() const;

    bool operator==(const JobHandle&) const = default;

private:
    class Job;

    std::shared_ptr<Job> m_Job;
};

/// Schedules a copy of `job`, a value with `Execute()`.
template <class Job>
JobHandle ScheduleJob(Job job, const JobHandle& dependency = {})
{
    return JobHandle::Start([job = std::move(job)]() mutable { job.Execute(); }, dependency);
}

/// Schedules a copy of `job`, a value with `Execute(int index)`, for each index below `count`.
template <class Job>
JobHandle ScheduleParallelJob(Job job, int count, int batchSize, const JobHandle& dependency = {})
{
    const auto runBatch = [job = std::move(job)](int begin, int end) {
        // Each batch works on a copy of its own, whether or not `Execute` changes it.
        Job own = job; // NOLINT(performance-unnecessary-copy-initialization)
        for (int index = begin; index < end; ++index)
            own.Execute(index);
    };
    return JobHandle::Start([=] { Parallel::ForBatches(count, batchSize, runBatch); }, dependency);
}

/// An array of fixed length whose copies share the elements, so that a job can bring results back.
template <class T>
class SharedArray
{
public:
    SharedArray() = default;

    /// The elements start zeroed.
    explicit SharedArray(std::size_t length) : m_Elements(std::make_shared<T[]>(length)), m_Length(length) {}

    bool IsCreated() const { return m_Elements != nullptr; }
    std::size_t size() const { return m_Length; }
    T* begin() const { return m_Elements.get(); }
    T* end() const { return begin() + m_Length; }
    T& operator[](std::size_t index) const { return std::span(begin(), m_Length)[index]; }

private:
    std::shared_ptr<T[]> m_Elements;
    std::size_t m_Length = 0;
};

} // namespace Orvane::Engine
