/*
 * Runs background work as a chain of shared jobs, each of which moves from waiting through running
 * to completed and posts its dependents at the end. A worker and a thread that calls `Complete`
 * may both reach the same job; the stage, guarded by the job's mutex, lets just the first of them
 * run it. Handles, queued posts and dependents share ownership, so a job outlives a dropped
 * handle.
 */
#include "engine/ecs/Jobs.h"

#include "engine/base/Console.h"
#include "engine/ecs/Workers.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace Orvane::Engine
{

class JobHandle::Job : public std::enable_shared_from_this<Job>
{
public:
    Job(std::function<void()> work, std::shared_ptr<Job> dependency)
        : m_Work(std::move(work)), m_Dependency(std::move(dependency))
    {
    }

    /// Posts `dependent` now, or as soon as this job has completed.
    void PostAfterwards(const std::shared_ptr<Job>& dependent)
    {
        // Checked and added under one lock, or the job could complete in between and the dependent
        // would never be posted.
        const std::scoped_lock lock(m_Mutex);
        if (m_Stage == Stage::Completed)
            dependent->Post();
        else
            m_Dependents.push_back(dependent);
    }

    void Post()
    {
        // The worker gets a raw pointer, so a heap copy of the shared pointer keeps the job alive
        // until `RunOnWorker` deletes it.
        auto* const held = new std::shared_ptr<Job>(shared_from_this());
        HandOver(held);
        Workers::Post(&RunOnWorker, held);
    }

    bool IsCompleted()
    {
        const std::scoped_lock lock(m_Mutex);
        return m_Stage == Stage::Completed;
    }

    void Complete()
    {
        // With C after B after A the chain is C, B, A and is run from the back. It ends at a job
        // that has begun, whose own dependency was complete by then.
        std::vector<std::shared_ptr<Job>> chain{shared_from_this()};
        while (std::shared_ptr<Job> earlier = chain.back()->Dependency())
            chain.push_back(std::move(earlier));

        for (; !chain.empty(); chain.pop_back())
        {
            chain.back()->RunUnlessBegun();
            chain.back()->Wait();
        }
    }

private:
    enum class Stage
    {
        Waiting,
        Running,
        Completed,
    };

    static void RunOnWorker(void* data)
    {
        Receive(data);
        const std::unique_ptr<std::shared_ptr<Job>> held(static_cast<std::shared_ptr<Job>*>(data));
        Parallel::AssignLane();
        (*held)->RunUnlessBegun();
    }

    std::shared_ptr<Job> Dependency()
    {
        const std::scoped_lock lock(m_Mutex);
        return m_Dependency;
    }

    void RunUnlessBegun()
    {
        std::unique_lock lock(m_Mutex);
        if (m_Stage != Stage::Waiting)
            return;
        m_Stage = Stage::Running;
        m_Dependency.reset();
        lock.unlock();

        RunGuarded(m_Work);
        // Frees what the work captured before anyone can see the job as completed.
        m_Work = nullptr;

        lock.lock();
        m_Stage = Stage::Completed;
        for (const std::shared_ptr<Job>& dependent : std::exchange(m_Dependents, {}))
            dependent->Post();
        m_StageChanged.notify_all();
    }

    void Wait()
    {
        std::unique_lock lock(m_Mutex);
        m_StageChanged.wait(lock, [this] { return m_Stage == Stage::Completed; });
    }

    std::function<void()> m_Work;
    std::shared_ptr<Job> m_Dependency;
    std::vector<std::shared_ptr<Job>> m_Dependents;
    Stage m_Stage = Stage::Waiting;
    std::mutex m_Mutex;
    std::condition_variable m_StageChanged;
};

JobHandle JobHandle::Start(std::function<void()> work, const JobHandle& dependency)
{
    JobHandle handle;
    handle.m_Job = std::make_shared<Job>(std::move(work), dependency.m_Job);
    if (dependency.m_Job)
        dependency.m_Job->PostAfterwards(handle.m_Job);
    else
        handle.m_Job->Post();
    return handle;
}

bool JobHandle::IsCompleted() const
{
    return !m_Job || m_Job->IsCompleted();
}

void JobHandle::Complete() const
{
    if (!IsCompleted())
        m_Job->Complete();
}

} // namespace Orvane::Engine
