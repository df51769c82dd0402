#include "engine/content/ContentJob.h"

#include "engine/base/Console.h"
#include "engine/base/Immortal.h"
#include "engine/base/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <openssl/crypto.h>
#include <optional>
#include <thread>
#include <vector>

namespace Orvane::Engine
{
namespace
{

constexpr int ReadingThreads = 2;
constexpr int DownloadThreads = 4;

/// The endings of the jobs that the content threads have done, which the main thread runs within the frame
/// budget of the loading priority.
class Endings
{
public:
    void Add(Action<> ended)
    {
        const std::scoped_lock lock(m_Lock);
        if (m_Pending.expired())
        {
            // Endings are only ever waiting with a run posted for them, unless what was posted has been
            // dropped, when no frame was to follow; they go with it.
            m_Endings.clear();
            PostRun();
        }
        m_Endings.push_back(std::move(ended));
    }

    std::atomic<LoadingPriority> priority = LoadingPriority::High;

private:
    static std::optional<std::chrono::microseconds> Budget(LoadingPriority priority)
    {
        using std::chrono::microseconds;
        switch (priority)
        {
        case LoadingPriority::Low:
            return microseconds(1000);
        case LoadingPriority::BelowNormal:
            return microseconds(4000);
        case LoadingPriority::Normal:
            return microseconds(16000);
        case LoadingPriority::High:
            break;
        }
        return std::nullopt;
    }

    /// The posted run holds the token, so that a run which is dropped unrun is posted again. Under the lock.
    void PostRun()
    {
        auto token = std::make_shared<bool>();
        m_Pending = token;
        MainThread::Post([this, token] { Run(); });
    }

    /// Runs the endings that were waiting when it began, as far as the budget goes; the others wait for the
    /// next frame, as an ending that arrives while others run would have.
    void Run()
    {
        const auto budget = Budget(priority);
        const auto start = std::chrono::steady_clock::now();
        std::size_t waiting = 0;
        {
            const std::scoped_lock lock(m_Lock);
            waiting = m_Endings.size();
        }
        for (; waiting > 0; --waiting)
        {
            if (budget && std::chrono::steady_clock::now() - start >= *budget)
                break;
            Action<> ended;
            {
                const std::scoped_lock lock(m_Lock);
                if (m_Endings.empty())
                    break;
                ended = std::move(m_Endings.front());
                m_Endings.pop_front();
            }
            RunGuarded(ended);
        }
        const std::scoped_lock lock(m_Lock);
        if (m_Endings.empty())
            m_Pending.reset();
        else
            PostRun();
    }

    std::mutex m_Lock;
    std::deque<Action<>> m_Endings;
    std::weak_ptr<bool> m_Pending;
};

Endings& EndingsOf()
{
    return Immortal<Endings>();
}

struct QueuedJob
{
    std::shared_ptr<ContentJob> job;
    Action<> ended;
};

class Workers
{
public:
    explicit Workers(int count)
    {
        // OpenSSL tidies up at exit. Starting it first puts that after the joining of these threads.
        OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
        for (int i = 0; i < count; ++i)
            m_Threads.emplace_back([this](const std::stop_token& stop) { Serve(stop); });
    }

    ~Workers() { std::ranges::for_each(m_Threads, &std::jthread::request_stop); }

    void Add(QueuedJob queued)
    {
        const std::scoped_lock lock(m_Lock);
        m_Queue.push_back(std::move(queued));
        m_Added.notify_one();
    }

private:
    void Serve(const std::stop_token& stop)
    {
        for (;;)
        {
            std::optional<QueuedJob> queued = Take(stop);
            if (!queued)
                return;
            // The job is let go before its ending is handed over, which may run on the main thread at once.
            Action<> ended = std::move(queued->ended);
            const bool ran = queued->job->TryRun(stop);
            queued.reset();
            if (ran && !stop.stop_requested())
                EndingsOf().Add(std::move(ended));
        }
    }

    std::optional<QueuedJob> Take(const std::stop_token& stop)
    {
        std::unique_lock lock(m_Lock);
        m_Added.wait(lock, stop, [this] { return !m_Queue.empty(); });
        if (stop.stop_requested())
            return std::nullopt;

        QueuedJob queued = std::move(m_Queue.front());
        m_Queue.pop_front();
        return queued;
    }

    std::mutex m_Lock;
    std::condition_variable_any m_Added;
    std::deque<QueuedJob> m_Queue;
    std::vector<std::jthread> m_Threads;
};

Workers& WorkersOf(JobLane lane)
{
    if (lane == JobLane::Reading)
    {
        static Workers readers(ReadingThreads);
        return readers;
    }
    static Workers downloaders(DownloadThreads);
    return downloaders;
}

struct Blocking
{
    int depth = 0;
    std::vector<QueuedJob> heldBack;
};

} // namespace

std::shared_ptr<ContentJob> ContentJob::Start(JobLane lane, Work work, Action<> ended)
{
    auto job = std::make_shared<ContentJob>(std::move(work));
    auto& blocking = Immortal<Blocking>();
    if (blocking.depth > 0 && lane == JobLane::Reading)
        blocking.heldBack.push_back({job, std::move(ended)});
    else
        WorkersOf(lane).Add({job, std::move(ended)});
    return job;
}

LoadingPriority ContentJob::BackgroundLoadingPriority()
{
    return EndingsOf().priority;
}

void ContentJob::SetBackgroundLoadingPriority(LoadingPriority priority)
{
    EndingsOf().priority = priority;
}

bool ContentJob::TryRun(std::stop_token stop)
{
    if (m_Taken.exchange(true))
        return false;
    try
    {
        m_Work(std::move(stop));
    }
    catch (...)
    {
        m_Exception = std::current_exception();
    }
    m_Done = true;
    m_Done.notify_all();
    return true;
}

void ContentJob::Finish()
{
    if (!TryRun())
        m_Done.wait(false);
}

void ContentJob::Rethrow() const
{
    if (m_Exception)
        std::rethrow_exception(m_Exception);
}

BlockingScope::BlockingScope()
{
    ++Immortal<Blocking>().depth;
}

bool BlockingScope::IsActive()
{
    return Immortal<Blocking>().depth > 0;
}

BlockingScope::~BlockingScope()
{
    auto& blocking = Immortal<Blocking>();
    if (--blocking.depth > 0)
        return;

    for (QueuedJob& queued : blocking.heldBack)
    {
        if (!queued.job->IsTaken())
            WorkersOf(JobLane::Reading).Add(std::move(queued));
    }
    blocking.heldBack.clear();
}

} // namespace Orvane::Engine
