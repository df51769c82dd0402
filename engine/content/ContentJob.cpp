#include "engine/content/ContentJob.h"

#include "engine/base/Immortal.h"
#include "engine/base/MainThread.h"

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
        for (std::optional<QueuedJob> queued = Take(stop); queued; queued = Take(stop))
        {
            if (queued->job->TryRun(stop) && !stop.stop_requested())
                MainThread::Post(std::move(queued->ended));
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
