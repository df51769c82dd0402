/*
 * Runs each operation as a chain of steps. A step stores its successor together with what has to
 * happen first: other operations, a job or an answer. Whatever ends such a wait calls Advance,
 * which runs steps until one is blocked or leaves no successor, and then concludes. Errors travel
 * as exceptions within a step and as text between operations. Apart from that, a reference count
 * decides when a finished operation gives up its result and its needs.
 */
#include "engine/content/Operation.h"

#include "engine/base/Console.h"
#include "engine/base/MainThread.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace Orvane::Engine
{

float DownloadStatus::Percent() const
{
    // Without bytes to fetch there is no ratio, so only the end counts: 50 of 200 bytes give 0.25,
    // 0 of 0 give 0 until done and then 1.
    if (totalBytes > 0)
        return static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(totalBytes));
    return isDone ? 1.0f : 0.0f;
}

void Operation::Launch()
{
    // Begin goes through the step machinery like any later step, so an exception from it becomes
    // the operation's error.
    m_Next = [this] { Begin(); };
    Advance();
}

DownloadStatus Operation::Downloaded() const
{
    std::vector<const Operation*> operations;
    CollectWithNeeds(operations);

    DownloadStatus sum{.isDone = IsDone()};
    for (const Operation* operation : operations)
    {
        const DownloadStatus own = operation->OwnDownload();
        sum.downloadedBytes += own.downloadedBytes;
        sum.totalBytes += own.totalBytes;
    }
    return sum;
}

void Operation::CollectWithNeeds(std::vector<const Operation*>& operations) const
{
    // An operation reached by two paths counts once: if A needs B and C, and both need D, the
    // bytes of D enter A's sum a single time.
    if (std::ranges::count(operations, this) > 0)
        return;
    operations.push_back(this);
    for (const auto& need : m_Needs)
        need->CollectWithNeeds(operations);
}

void Operation::Wait()
{
    const auto self = shared_from_this();
    const BlockingScope blocking;
    while (!IsDone() && !m_Stepping)
    {
        if (m_Awaited)
            Answer(false);
        else if (m_Job)
        {
            m_Job->Finish();
            m_JobReported = true;
        }
        else if (IsBlocked())
        {
            // IsBlocked has just moved m_NeedsMet to the first unfinished need. The copy keeps
            // that need alive, since its callbacks may advance this operation and empty m_Needs
            // during the wait.
            const std::shared_ptr<Operation> need = m_Needs[m_NeedsMet];
            need->Wait();
            // The need is inside one of its own steps further up the call stack and cannot finish
            // until that returns, so looping here would never end.
            if (!need->IsDone())
                return;
        }
        Advance();
    }
}

void Operation::OnDone(Action<> callback)
{
    if (IsDone())
        MainThread::Post(std::move(callback));
    else
        m_Callbacks.push_back(std::move(callback));
}

namespace
{

std::atomic<std::size_t> HeldOperations{0};

} // namespace

Operation::Operation(std::string name) : m_Name(std::move(name))
{
    ++HeldOperations;
}

Operation::~Operation()
{
    if (m_References > 0)
        --HeldOperations;
}

std::size_t Operation::HeldCount()
{
    return HeldOperations;
}

void Operation::Acquire()
{
    if (m_References++ == 0)
        ++HeldOperations;
}

void Operation::Release()
{
    // HeldOperations counts operations with references, not the references, so it changes only
    // between 0 and 1. An operation released before its end is unloaded later, by the Release in
    // Conclude.
    if (--m_References == 0)
        --HeldOperations;
    UnloadIfUnused();
}

void Operation::LogFailure()
{
    OnDone([this] {
        if (!m_Error.empty())
            Console::Error(m_Error);
    });
}

void Operation::AfterNeeds(Step next)
{
    m_Next = std::move(next);
    // Each need that ends calls Advance, which does nothing while IsBlocked still finds an
    // unfinished one ahead.
    for (std::size_t i = m_NeedsMet; i < m_Needs.size(); ++i)
    {
        if (!m_Needs[i]->IsDone())
            m_Needs[i]->OnDone({shared_from_this(), &Operation::Advance});
    }
}

void Operation::AfterJob(JobLane lane, ContentJob::Work work, Step next)
{
    m_Next = std::move(next);
    m_JobReported = false;
    const std::uint64_t number = ++m_JobNumber;
    m_Job = ContentJob::Start(lane, std::move(work),
                              [self = shared_from_this(), number] { self->JobEnded(number); });
}

void Operation::AwaitAnswer(std::string error, Step next)
{
    m_Next = std::move(next);
    m_Awaited = std::move(error);
}

void Operation::Answer(bool goOn)
{
    if (!m_Awaited)
        return;
    std::string error = std::move(*m_Awaited);
    m_Awaited.reset();
    // The failure replaces the next step, so it is caught and recorded like any other exception.
    if (!goOn)
        m_Next = [error = std::move(error)] { throw std::runtime_error(error); };
    const auto self = shared_from_this();
    Advance();
}

void Operation::JobEnded(std::uint64_t job)
{
    // A blocking wait may have consumed the job already, and a newer one may have started since; a
    // late report must not pass for the newer job's.
    if (job != m_JobNumber || !m_Job)
        return;
    m_JobReported = true;
    Advance();
}

void Operation::Advance()
{
    while (!IsDone() && !m_Stepping && !IsBlocked())
    {
        RunStep();
        if (!m_Next)
            Conclude();
    }
}

bool Operation::IsBlocked()
{
    if (m_Awaited)
        return true;
    if (m_Job)
        return !m_JobReported;
    // Stops at the first need that has not succeeded. If that one has failed, the operation is not
    // blocked, and RunStep throws its error without waiting for the needs behind it.
    while (m_NeedsMet < m_Needs.size() && m_Needs[m_NeedsMet]->Status() == OperationStatus::Succeeded)
        ++m_NeedsMet;
    return m_NeedsMet < m_Needs.size() && !m_Needs[m_NeedsMet]->IsDone();
}

void Operation::RunStep()
{
    const Step step = std::exchange(m_Next, nullptr);
    // Held until the error is read: the job owns what it has thrown, and its thread may let go of it last.
    const std::shared_ptr<ContentJob> job = std::exchange(m_Job, nullptr);
    m_Stepping = true;
    try
    {
        if (job)
            job->Rethrow();
        else if (m_NeedsMet < m_Needs.size())
            throw std::runtime_error(m_Needs[m_NeedsMet]->Error());
        step();
    }
    catch (const std::exception& error)
    {
        // An empty m_Error means success in Conclude, so an exception without text has to be given
        // one.
        m_Error = *error.what() ? error.what() : "Unknown error";
    }
    m_Stepping = false;
}

void Operation::Conclude()
{
    m_Status = m_Error.empty() ? OperationStatus::Succeeded : OperationStatus::Failed;

    // The result stays until every callback has seen it, even if an earlier one releases the last handle.
    Acquire();
    for (const Action<>& callback : std::exchange(m_Callbacks, {}))
        RunGuarded(callback);
    Release();
}

void Operation::UnloadIfUnused()
{
    if (m_References != 0 || !IsDone())
        return;

    // Unloading and releasing the needs may drop the last outside owner of this operation, which
    // has to exist until the loop ends.
    const auto self = shared_from_this();
    Unload();
    for (const auto& need : std::exchange(m_Needs, {}))
        need->Release();
}

void FailedOperation::Begin()
{
    throw std::runtime_error(m_Reason);
}

} // namespace Orvane::Engine
