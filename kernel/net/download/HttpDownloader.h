#pragma once

#include "engine/net/Http.h"
#include "engine/scene/SceneObject.h"

#include <deque>
#include <mutex>
#include <stop_token>

namespace Orvane
{

/// Fetches whole resources over HTTP into memory, for the content update and the caches. One component on
/// the driver's object; its operations are static and act on it. Callbacks run on the main thread, at most
/// one of `finished` and `failure` and each at most once; nothing is retried here.
class HttpDownloader final : public Engine::Component
{
public:
    /// The finished request; the caller reads and keeps what it needs of its response.
    using DownloadFinished = Engine::Action<const Engine::HttpResult&>;
    using DownloadFailure = Engine::Action<const std::string&>;
    /// The length of a body that a download wrote whole to its file.
    using FileFinished = Engine::Action<std::int64_t>;
    /// Says what went wrong, and whether the body was longer than the limit, which another try does not
    /// change.
    using FileFailure = Engine::Action<const std::string&, bool>;
    /// Bytes so far and the whole length, of whichever request progresses.
    using DownloadProgress = Engine::Action<std::int64_t, std::int64_t>;

    static Engine::Ref<HttpDownloader> Instance() { return ms_Instance; }

    /// Starts at once. For the main thread. A body longer than `bodyLimit` bytes, 0 for the HTTP client's
    /// limit for texts (`Engine::Http::BodyLimit`), fails.
    static void Download(const std::string& url, DownloadFinished finished, DownloadFailure failure = {},
                         bool keepAlive = false, std::int64_t bodyLimit = 0);

    /// Starts in a later frame, at most `DownloadStep` a frame. Any thread may call it.
    static void QueueDownload(const std::string& url, DownloadFinished finished, DownloadFailure failure = {},
                              bool keepAlive = false, std::int64_t bodyLimit = 0);

    /// Starts at once, and writes the body to `path` as it arrives, never holding it in memory: first to
    /// `path` + ".part", which becomes `path` once the body is whole and is removed when it is not. A body
    /// longer than `bodyLimit` bytes, or announced as longer, fails at once. For the main thread.
    static void DownloadToFile(const std::string& url, const std::string& path, std::int64_t bodyLimit,
                               FileFinished finished, FileFailure failure);

    /// The last registration wins; an empty one removes it.
    static void RegisterDownloadProgress(DownloadProgress progress);
    static void SetDownloadStep(int step);
    static void SetDownloadTimeout(float connectSeconds, float waitSeconds);

    /// Needs no instance. A count below 1 does nothing.
    static void SetDownloadMaxConnection(int count);
    static void EnableCache();
    static void DisableCache();

    /// Drops the queue and aborts every request; none of their callbacks run.
    static void Clear();

    /// Gives the HTTP client the step as its limit of connections for each server.
    void Initialize();

private:
    struct UrlElement
    {
        std::string url;
        DownloadFinished finished;
        DownloadFailure failure;
        bool keepAlive = false;
        std::int64_t bodyLimit = 0;
    };

    /// One request in flight. It forgets its request when that completes or is aborted.
    struct HttpElement
    {
        bool isKeepAlive = false;
        bool disableCache = false;
        std::optional<std::stop_source> request;
        DownloadFinished finished;
        DownloadFailure failure;
    };

    class PartialFile;

    static bool HasInstance(bool report = true);
    static void OnRequestFinished(const std::shared_ptr<HttpElement>& element,
                                  const Engine::HttpResult& result);

    void Start(UrlElement element, const std::function<void(Engine::HttpRequest&)>& adapt = {});
    void ClearAll();

    void OnCreate() override;
    void OnStart() override { DisableCache(); }
    void OnUpdate() override;
    void OnDestroy() override { ClearAll(); }

    static inline Engine::Ref<HttpDownloader> ms_Instance;

    bool m_DisableCache = false;
    int m_DownloadStep = 3;
    float m_ConnectTimeout = 30.0f;
    float m_WaitTimeout = 900.0f;
    DownloadProgress m_Progress;
    std::mutex m_DownloadLocker;
    std::deque<UrlElement> m_DownloadQueue;
    std::vector<std::shared_ptr<HttpElement>> m_Elements;
    std::vector<int> m_Release;

    ORVANE_TYPE(HttpDownloader, Engine::Component, m_DownloadStep, m_ConnectTimeout, m_WaitTimeout)
};

} // namespace Orvane
