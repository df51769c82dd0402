/*
 * Runs HTTP transfers on libcurl's multi interface. One thread drives a TransferSet: Add queues a
 * transfer under a lock and wakes that thread, and Drive admits the queue, ends stopped transfers,
 * lets libcurl work and concludes what is done. Http::Send shares one set with a background thread
 * and posts results and progress to the main thread, while Http::Perform drives a private set on
 * the calling thread until its result is there. The client-wide settings can be read and changed
 * from different threads, so they are atomic or locked.
 */
#include "engine/net/Http.h"

#include "engine/base/MainThread.h"
#include "engine/base/Text.h"
#include "engine/net/HttpTransfer.h"

#include <atomic>
#include <curl/curl.h>
#include <fmt/format.h>
#include <list>
#include <mutex>
#include <thread>

namespace Orvane::Engine
{
namespace
{

// The longest sleep of one poll; traffic, libcurl's own timers and Wake end it sooner.
constexpr int IdleWaitMilliseconds = 1000;

constexpr std::int64_t DefaultBodyLimit = std::int64_t{8} << 20;
constexpr HttpSpeedFloor DefaultSpeedFloor{.bytesPerSecond = 1024, .seconds = 30.0f};

std::atomic<int> g_MaxConnectionsPerServer = 6;
std::atomic<std::int64_t> g_BodyLimit = DefaultBodyLimit;

// The two numbers of the floor belong together, so a lock keeps a reader from seeing one old and
// one new.
struct SpeedFloorSetting
{
    std::mutex lock;
    HttpSpeedFloor floor = DefaultSpeedFloor;
};

SpeedFloorSetting& SpeedFloorOfAll()
{
    static SpeedFloorSetting setting;
    return setting;
}

/// A set of transfers that one thread drives together. Other threads may add to it.
class TransferSet
{
public:
    using Concluded = std::function<void(HttpResult)>;

    TransferSet()
    {
        // A local static runs the global setup once, even when several threads create their first
        // set together.
        [[maybe_unused]] static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
        m_Multi = curl_multi_init();
    }

    TransferSet(const TransferSet&) = delete;
    TransferSet& operator=(const TransferSet&) = delete;

    ~TransferSet()
    {
        // An easy handle must leave the multi handle before its cleanup. The lists are emptied
        // here because their own destructors would run only after curl_multi_cleanup, when a stop
        // request could still call Wake. Transfers under way end without a call of their callback.
        for (Member& member : m_Running)
            curl_multi_remove_handle(m_Multi, member.transfer.Handle());
        m_Running.clear();
        m_Added.clear();
        curl_multi_cleanup(m_Multi);
    }

    void Add(HttpRequest request, const std::stop_token& stop, Http::Progress progress, Concluded concluded)
    {
        const std::scoped_lock lock(m_AddedLock);
        // A token that is already stopped calls Wake from within this constructor while the lock
        // is held, so Wake must not take the lock.
        m_Added.emplace_back(*this, std::move(request), stop, std::move(progress), std::move(concluded));
        Wake();
    }

    // May be called from any thread. A wake-up that comes between two polls ends the next one, so
    // it is not lost.
    void Wake() { curl_multi_wakeup(m_Multi); }

    /// Sleeps until there is something to do, then does it.
    void Drive()
    {
        curl_multi_poll(m_Multi, nullptr, 0, IdleWaitMilliseconds, nullptr);
        AdmitAdded();
        // Comes before curl_multi_perform, so a request that is invalid or stopped on arrival ends
        // without any traffic.
        m_Running.remove_if([this](Member& member) {
            if (!member.transfer.IsValid())
                return End(member, CURLE_URL_MALFORMAT);
            return member.stop.stop_requested() && End(member, CURLE_ABORTED_BY_CALLBACK);
        });

        int count = 0;
        curl_multi_perform(m_Multi, &count);
        while (const CURLMsg* message = curl_multi_info_read(m_Multi, &count))
        {
            // The message is copied because End removes the handle, which invalidates libcurl's
            // pointer while remove_if is still comparing.
            m_Running.remove_if([this, done = *message](Member& member) {
                return member.transfer.Handle() == done.easy_handle && End(member, done.data.result);
            });
        }
    }

private:
    // Must keep its address, since HttpTransfer gives libcurl a pointer to itself. That is why the
    // members live in lists and change over by splice.
    struct Member
    {
        Member(TransferSet& set, HttpRequest request, const std::stop_token& token, Http::Progress progress,
               Concluded onConcluded)
            : transfer(std::move(request), std::move(progress)), stop(token),
              wakeOnStop(token, [&set] { set.Wake(); }), concluded(std::move(onConcluded))
        {
        }

        HttpTransfer transfer;
        std::stop_token stop;
        std::stop_callback<std::function<void()>> wakeOnStop;
        Concluded concluded;
    };

    void AdmitAdded()
    {
        // Set again in each round, so a changed limit reaches a running set. It counts per set, so
        // a Perform does not share the connections of Send.
        curl_multi_setopt(m_Multi, CURLMOPT_MAX_HOST_CONNECTIONS, long{g_MaxConnectionsPerServer});
        const std::scoped_lock lock(m_AddedLock);
        for (Member& member : m_Added)
            curl_multi_add_handle(m_Multi, member.transfer.Handle());
        m_Running.splice(m_Running.end(), m_Added);
    }

    // Returns true so that the remove_if predicates drop the member right after its callback has
    // run.
    bool End(Member& member, CURLcode code)
    {
        curl_multi_remove_handle(m_Multi, member.transfer.Handle());
        std::exchange(member.concluded, nullptr)(member.transfer.Conclude(code));
        return true;
    }

    CURLM* m_Multi;
    std::list<Member> m_Running;
    std::list<Member> m_Added;
    std::mutex m_AddedLock;
};

/// The transfers of `Http::Send`, and their thread, which is joined at exit.
struct Background
{
    TransferSet transfers;
    // Declared after the transfers, so it starts once they exist and is joined before they go.
    // Without the wake-up the join could wait out a whole poll.
    std::jthread thread{[this](const std::stop_token& stop) {
        const std::stop_callback wake(stop, [this] { transfers.Wake(); });
        while (!stop.stop_requested())
            transfers.Drive();
    }};
};

/// Hands progress to the main thread. However fast the pieces come, one report is on its way at a time.
class ProgressRelay : public std::enable_shared_from_this<ProgressRelay>
{
public:
    explicit ProgressRelay(Http::Progress target) : m_Target(std::move(target)) {}

    void Report(std::int64_t received, std::int64_t total)
    {
        m_Total = total;
        m_Received = received;
        // If totals of 100, 200 and 300 bytes come in before the main thread runs, only the first
        // one posts, and the delivery reads 300. A shared pointer goes along because the transfer
        // may be over by then.
        if (!m_Posted.exchange(true))
            MainThread::Post({shared_from_this(), &ProgressRelay::Deliver});
    }

private:
    void Deliver()
    {
        // Cleared before the values are read: a report arriving in between then posts again
        // instead of being lost.
        m_Posted = false;
        m_Target(m_Received, m_Total);
    }

    Http::Progress m_Target;
    std::atomic<std::int64_t> m_Received = 0;
    std::atomic<std::int64_t> m_Total = 0;
    std::atomic<bool> m_Posted = false;
};

} // namespace

std::string HttpResult::Summary() const
{
    return response ? fmt::format("({}) {}", response->status, response->statusMessage) : error;
}

std::stop_source Http::Send(HttpRequest request, Finished finished, Progress progress)
{
    static Background background;

    if (progress)
        progress = {std::make_shared<ProgressRelay>(progress), &ProgressRelay::Report};
    // Moves the callback out, so it is good for one call, which is all that End makes.
    auto deliver = [finished = std::move(finished)](HttpResult result) mutable {
        MainThread::Post([finished = std::move(finished), result = std::move(result)] { finished(result); });
    };

    std::stop_source stop;
    background.transfers.Add(std::move(request), stop.get_token(), std::move(progress), std::move(deliver));
    return stop;
}

HttpResult Http::Perform(HttpRequest request, const std::stop_token& stop, Progress progress)
{
    std::optional<HttpResult> outcome;
    // Declared after the outcome that the callback writes to, so the set is gone first. The
    // callback runs inside Drive on this thread and needs no lock.
    TransferSet transfers;
    transfers.Add(std::move(request), stop, std::move(progress),
                  [&](HttpResult result) { outcome = std::move(result); });
    while (!outcome)
        transfers.Drive();
    return std::move(*outcome);
}

int Http::MaxConnectionsPerServer()
{
    return g_MaxConnectionsPerServer;
}

void Http::SetMaxConnectionsPerServer(int count)
{
    // To libcurl 0 would mean no limit.
    g_MaxConnectionsPerServer = std::max(count, 1);
}

std::int64_t Http::BodyLimit()
{
    return g_BodyLimit;
}

void Http::SetBodyLimit(std::int64_t bytes)
{
    // 0 is a real limit: a request without one of its own may then hold no byte of a body.
    g_BodyLimit = std::max<std::int64_t>(bytes, 0);
}

HttpSpeedFloor Http::SpeedFloor()
{
    SpeedFloorSetting& setting = SpeedFloorOfAll();
    const std::scoped_lock lock(setting.lock);
    return setting.floor;
}

void Http::SetSpeedFloor(HttpSpeedFloor floor)
{
    // A negative rate or a span that is not positive, NaN included, switches the floor off instead
    // of restoring the default.
    if (!(floor.seconds > 0.0f) || floor.bytesPerSecond < 0)
        floor = {};
    SpeedFloorSetting& setting = SpeedFloorOfAll();
    const std::scoped_lock lock(setting.lock);
    setting.floor = floor;
}

bool Http::MayRedirect(std::string_view from, std::string_view to)
{
    // Without a "://" the sum npos + 3 wraps to 2, so two characters come back and match neither
    // scheme.
    const auto scheme = [](std::string_view url) { return ToLower(url.substr(0, url.find("://") + 3)); };
    const std::string target = scheme(to);
    return target == "https://" || (target == "http://" && scheme(from) != "https://");
}

std::optional<std::string> Http::HostOf(std::string_view url)
{
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    // libcurl needs a terminated string, which a string_view does not promise.
    const std::string text(url);
    char* host = nullptr;
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK || !host)
        return std::nullopt;
    std::string result(host);
    curl_free(host);
    return result.empty() ? std::nullopt : std::optional<std::string>(std::move(result));
}

} // namespace Orvane::Engine
