#include "kernel/net/download/HttpDownloader.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Files.h"
#include "kernel/core/log/LogManager.h"

#include <filesystem>

namespace Orvane
{

using namespace Engine;

/// The file that a download writes as the body arrives, on the transferring thread. It becomes the target
/// once the body is whole; otherwise it goes when its last holder lets it go.
class HttpDownloader::PartialFile
{
public:
    PartialFile(std::string target, std::int64_t limit)
        : m_Target(std::move(target)), m_Partial(m_Target + ".part"), m_Limit(limit), m_File(m_Partial)
    {
        if (const std::optional<std::filesystem::path>& link = m_File.ReplacedLink())
            LogManager::Warning(fmt::format("{} was a symbolic link to {}, which the download does not write "
                                            "through: the link is replaced by a file of its own",
                                            m_Partial, link->string()));
    }

    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    ~PartialFile() { Discard(); }

    /// Removes what was written, unless it became the target, so that the name is free for another download
    /// once the failure is told; a later call, or the destructor, leaves the name alone.
    void Discard()
    {
        if (m_Done)
            return;
        m_Done = true;
        try
        {
            m_File.Close();
        }
        catch (const std::filesystem::filesystem_error&)
        {
            // The file goes all the same.
        }
        std::error_code ignored;
        std::filesystem::remove(m_Partial, ignored);
    }

    void Write(const HttpResponse& head, std::string_view piece)
    {
        if (head.contentLength > m_Limit || m_Written + std::ssize(piece) > m_Limit)
        {
            m_TooLarge = true;
            throw std::runtime_error(
                fmt::format("The body of {} is longer than the {} bytes allowed for it", m_Target, m_Limit));
        }
        m_File.Write(piece);
        m_Written += std::ssize(piece);
    }

    /// Renames the whole body to the target; says what failed, or nothing.
    std::string Commit()
    {
        try
        {
            m_File.Close();
        }
        catch (const std::filesystem::filesystem_error& error)
        {
            return fmt::format("Cannot write {}: {}", m_Partial, error.code().message());
        }
        std::error_code error;
        std::filesystem::rename(m_Partial, m_Target, error);
        if (error)
            return fmt::format("Cannot rename {} to {}: {}", m_Partial, m_Target, error.message());
        m_Done = true;
        return "";
    }

    std::int64_t Written() const { return m_Written; }
    bool TooLarge() const { return m_TooLarge; }

private:
    std::string m_Target;
    std::string m_Partial;
    std::int64_t m_Limit;
    NewFile m_File;
    std::int64_t m_Written = 0;
    bool m_TooLarge = false;
    /// Renamed to the target, or discarded.
    bool m_Done = false;
};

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

void HttpDownloader::DownloadToFile(const std::string& url, const std::string& path, std::int64_t bodyLimit,
                                    FileFinished finished, FileFailure failure)
{
    if (!HasInstance())
        return;
    if (url.empty() || path.empty() || !finished)
        return LogManager::Error(
            "HttpDownloader download parameter is invalid! url, file or finished callback is null!!!");
    std::shared_ptr<PartialFile> file;
    try
    {
        file = std::make_shared<PartialFile>(path, std::max<std::int64_t>(bodyLimit, 0));
    }
    catch (const std::exception& error)
    {
        return failure(error.what(), false);
    }
    // The file is read on the main thread only after the transfer has ended and posted its result.
    // What was written goes before a failure is told, and not when the last holder of the file lets it go
    // (the transfer may hold it a little longer): a download of the same name that the failure starts must
    // keep its own file.
    const auto written = [file, finished = std::move(finished), failure](const HttpResult&) {
        if (const std::string fault = file->Commit(); !fault.empty())
        {
            file->Discard();
            return failure(fault, false);
        }
        finished(file->Written());
    };
    const auto failed = [file, failure = std::move(failure)](const std::string& info) {
        file->Discard();
        failure(info, file->TooLarge());
    };
    ms_Instance->Start({url, written, failed, false, 0}, [file](HttpRequest& request) {
        request.receiver = [file](const HttpResponse& head, std::string_view piece) {
            file->Write(head, piece);
        };
    });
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

void HttpDownloader::Start(UrlElement url, const std::function<void(Engine::HttpRequest&)>& adapt)
{
    const auto element = std::make_shared<HttpElement>(HttpElement{
        url.keepAlive, m_DisableCache, std::nullopt, std::move(url.finished), std::move(url.failure)});
    Engine::HttpRequest request{.url = std::move(url.url),
                                .keepAlive = element->isKeepAlive,
                                .disableCache = element->disableCache,
                                .connectTimeout = m_ConnectTimeout,
                                .timeout = m_WaitTimeout,
                                .bodyLimit = url.bodyLimit};
    if (adapt)
        adapt(request);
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
            failure =
                fmt::format("HttpElement request finished, but the server sent error. Status Code( "
                            "{0}-{1} ) Url( {2} ) Message( {3} bytes ): {4}",
                            result.response->status, result.response->statusMessage, Excerpt(result.url),
                            result.response->body.size(), Excerpt(result.response->body));
        break;
    case Engine::HttpState::Error:
        failure = "HttpElement request error! " +
                  (result.error.empty() ? std::string("No Exception") : Excerpt(result.error));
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
