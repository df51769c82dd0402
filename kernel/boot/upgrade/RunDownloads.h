#pragma once

#include "kernel/net/download/HttpDownloader.h"

#include <concepts>
#include <string>
#include <utility>

namespace Orvane
{

/// The downloader's callbacks for one run of an update road. They reach `body` only while `isCurrent` still
/// takes `run` for the road that is going on, so an answer to an earlier run does nothing.
class RunDownloads
{
public:
    using IsCurrent = bool (*)(int run);

    template <std::invocable<const std::string&> Use>
    static HttpDownloader::DownloadFinished Body(int run, Use body, IsCurrent isCurrent)
    {
        return [run, body = std::move(body), isCurrent](const Engine::HttpResult& result) {
            if (isCurrent(run))
                body(result.response->body);
        };
    }

    template <std::invocable<const std::string&> Use>
    static HttpDownloader::DownloadFailure Failure(int run, Use body, IsCurrent isCurrent)
    {
        return Guarded<const std::string&>(run, std::move(body), isCurrent);
    }

    /// Of `HttpDownloader::DownloadToFile`.
    template <std::invocable<std::int64_t> Use>
    static HttpDownloader::FileFinished Written(int run, Use body, IsCurrent isCurrent)
    {
        return Guarded<std::int64_t>(run, std::move(body), isCurrent);
    }

    template <std::invocable<const std::string&, bool> Use>
    static HttpDownloader::FileFailure FileFailure(int run, Use body, IsCurrent isCurrent)
    {
        return Guarded<const std::string&, bool>(run, std::move(body), isCurrent);
    }

private:
    template <class... Args, class Use>
    static auto Guarded(int run, Use body, IsCurrent isCurrent)
    {
        return [run, body = std::move(body), isCurrent](Args... arguments) {
            if (isCurrent(run))
                body(arguments...);
        };
    }
};

} // namespace Orvane
