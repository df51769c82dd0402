#pragma once

#include "engine/base/Action.h"
#include "engine/base/Enum.h"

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

/// How much of a frame the main thread may give to finishing loads whose reading a content thread has done:
/// about 1 ms, 4 ms, 16 ms, or all that are ready. A frame finishes at least one; the rest wait for the next.
enum class LoadingPriority
{
    Low,
    BelowNormal,
    Normal,
    High,
};
ORVANE_ENUM(LoadingPriority, Low, BelowNormal, Normal, High)

/// Work for a content thread, which a blocking wait may take over.
class ContentJob
{
public:
    /// The token asks the work to give up because the process is ending.
    using Work = std::function<void(std::stop_token)>;

    explicit ContentJob(Work work) : m_Work(std::move(work)) {}

    /// `ended` runs on the main thread, at the start of a frame, when a content thread has done the work.
    static std::shared_ptr<ContentJob> Start(JobLane lane, Work work, Action<> ended);

    /// `High` unless set.
    static LoadingPriority BackgroundLoadingPriority();
    static void SetBackgroundLoadingPriority(LoadingPriority priority);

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

    /// Whether the main thread is inside such a scope, waiting.
    static bool IsActive();
};

} // namespace Orvane::Engine
