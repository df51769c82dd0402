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
        return [run, body = std::move(body), isCurrent](const std::string& info) {
            if (isCurrent(run))
                body(info);
        };
    }
};

} // namespace Orvane
