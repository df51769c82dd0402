#pragma once

#include "engine/base/Action.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>

namespace Orvane::Engine
{

/// Downloads have threads of their own, so that a slow server never holds up the reading of files.
enum class JobLane
{
    Reading,
    Download,
};

/// Work for a content thread, which a blocking wait may take over.
class ContentJob
{
public:
    /// The token asks the work to give up because the process is ending.
    using Work = std::function<void(std::stop_token)>;

    explicit ContentJob(Work work) : m_Work(std::move(work)) {}

    /// `ended` is posted to the main thread when a content thread has done the work.
    static std::shared_ptr<ContentJob> Start(JobLane lane, Work work, Action<> ended);

    /// Does the work on the calling thread. False when another thread has already taken it.
    bool TryRun(std::stop_token stop = {});

    /// Does the work, or waits for the thread that is doing it.
    void Finish();

    bool IsTaken() const { return m_Taken; }
    bool IsDone() const { return m_Done; }

    /// Throws what the finished work has thrown.
    void Rethrow() const;

private:
    Work m_Work;
    std::exception_ptr m_Exception;
    std::atomic<bool> m_Taken = false;
    std::atomic<bool> m_Done = false;
};

/// Says that the loads which start while it exists are about to be waited for. Their reading is left to the
/// waiting thread, which saves a hand-over to a content thread and back. Main thread only.
class BlockingScope
{
public:
    BlockingScope();
    BlockingScope(const BlockingScope&) = delete;
    BlockingScope& operator=(const BlockingScope&) = delete;
    ~BlockingScope();
};

} // namespace Orvane::Engine
