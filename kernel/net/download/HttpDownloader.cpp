#include "kernel/net/download/HttpDownloader.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

bool HttpDownloader::HasInstance(bool report)
{
    if (ms_Instance)
        return true;
    if (report)
        LogManager::Error("HttpDownloader instance is null!!!");
    return false;
}

void HttpDownloader::Download(const std::string& url, DownloadFinished finished, DownloadFailure failure,
                              bool keepAlive, std::int64_t bodyLimit)
{
    if (!HasInstance())
        return;
    if (url.empty() || !finished)
        return LogManager::Error(
            "HttpDownloader download parameter is invalid! url or finished callback is null!!!");
    ms_Instance->Start({url, std::move(finished), std::move(failure), keepAlive, bodyLimit});
}

void HttpDownloader::QueueDownload(const std::string& url, DownloadFinished finished, DownloadFailure failure,
                                   bool keepAlive, std::int64_t bodyLimit)
{
    if (!HasInstance())
        return;
    if (url.empty() || !finished)
    {
        return LogManager::Error(
            "HttpDownloader queue download parameter is invalid! url or finished callback is null!!!");
    }
    const std::lock_guard guard(ms_Instance->m_DownloadLocker);
    ms_Instance->m_DownloadQueue.push_back(
        {url, std::move(finished), std::move(failure), keepAlive, bodyLimit});
}

void HttpDownloader::RegisterDownloadProgress(DownloadProgress progress)
{
    if (HasInstance())
        ms_Instance->m_Progress = std::move(progress);
}

void HttpDownloader::SetDownloadStep(int step)
{
    if (!HasInstance())
        return;
    ms_Instance->m_DownloadStep = step;
    LogManager::FormatInfo("HttpDownloader set download step: {0}", step);
}

void HttpDownloader::SetDownloadTimeout(float connectSeconds, float waitSeconds)
{
    if (!HasInstance())
        return;
    ms_Instance->m_ConnectTimeout = connectSeconds;
    ms_Instance->m_WaitTimeout = waitSeconds;
    LogManager::FormatInfo("HttpDownloader set download timeout: connect={0} wait={1}", connectSeconds,
                           waitSeconds);
}

void HttpDownloader::SetDownloadMaxConnection(int count)
{
    if (count < 1)
        return;
    Engine::Http::SetMaxConnectionsPerServer(count);
    LogManager::FormatInfo("HttpDownloader set download max connection: {0}",
                           Engine::Http::MaxConnectionsPerServer());
}

void HttpDownloader::EnableCache()
{
    if (HasInstance())
        ms_Instance->m_DisableCache = false;
}

void HttpDownloader::DisableCache()
{
    if (HasInstance())
        ms_Instance->m_DisableCache = true;
}

void HttpDownloader::Clear()
{
    if (HasInstance())
        ms_Instance->ClearAll();
}

void HttpDownloader::Initialize()
{
    SetDownloadMaxConnection(m_DownloadStep);
}

void HttpDownloader::OnCreate()
{
    ms_Instance = Ref<HttpDownloader>(this);
}

void HttpDownloader::Start(UrlElement url)
{
    const auto element = std::make_shared<HttpElement>(HttpElement{
        url.keepAlive, m_DisableCache, std::nullopt, std::move(url.finished), std::move(url.failure)});
    Engine::HttpRequest request{.url = std::move(url.url),
                                .keepAlive = element->isKeepAlive,
                                .disableCache = element->disableCache,
                                .connectTimeout = m_ConnectTimeout,
                                .timeout = m_WaitTimeout,
                                .bodyLimit = url.bodyLimit};
    const Ref<HttpDownloader> self(this);
    const auto progress = [self](std::int64_t current, std::int64_t total) {
        if (self)
            self->m_Progress(current, total);
    };
    // The element is in place before any completion can run, which is in a later frame.
    element->request = Engine::Http::Send(
        std::move(request),
        [element](const Engine::HttpResult& result) { OnRequestFinished(element, result); }, progress);
    m_Elements.push_back(element);
}

void HttpDownloader::OnRequestFinished(const std::shared_ptr<HttpElement>& element,
                                       const Engine::HttpResult& result)
{
    if (!element->request)
        return;
    element->request.reset();

    std::string failure;
    switch (result.state)
    {
    case Engine::HttpState::Finished:
        if (!result.response)
            failure = "HttpElement request finished without a response!";
        else if (result.response->IsSuccess())
            std::exchange(element->finished, nullptr)(result);
        else
            failure = fmt::format(
                "HttpElement request finished, but the server sent error.\nStatus Code( {0}-{1} ) "
                "Message:\n{2}",
                result.response->status, result.response->statusMessage, result.response->body);
        break;
    case Engine::HttpState::Error:
        failure = "HttpElement request error! " +
                  (result.error.empty() ? std::string("No Exception") : result.error);
        break;
    case Engine::HttpState::ConnectionTimedOut:
        failure = "HttpElement request connection timed out!";
        break;
    case Engine::HttpState::TimedOut:
        failure = "HttpElement request timed out!";
        break;
    case Engine::HttpState::Aborted:
        break;
    }
    if (!failure.empty())
        std::exchange(element->failure, nullptr)(failure);
}

void HttpDownloader::OnUpdate()
{
    m_Release.clear();
    for (std::size_t index = 0; index < m_Elements.size(); ++index)
    {
        if (!m_Elements[index]->request)
            m_Release.push_back(static_cast<int>(index));
    }
    for (auto index = m_Release.rbegin(); index != m_Release.rend(); ++index)
        m_Elements.erase(m_Elements.begin() + *index);
    m_Release.clear();

    std::vector<UrlElement> starting;
    {
        const std::lock_guard guard(m_DownloadLocker);
        while (static_cast<int>(starting.size()) < m_DownloadStep && !m_DownloadQueue.empty())
        {
            starting.push_back(std::move(m_DownloadQueue.front()));
            m_DownloadQueue.pop_front();
        }
    }
    for (UrlElement& element : starting)
        Start(std::move(element));
}

void HttpDownloader::ClearAll()
{
    {
        const std::lock_guard guard(m_DownloadLocker);
        m_DownloadQueue.clear();
    }
    for (const std::shared_ptr<HttpElement>& element : m_Elements)
    {
        if (auto& request = element->request)
        {
            request->request_stop();
            request.reset();
        }
    }
    m_Elements.clear();
}

} // namespace Orvane
