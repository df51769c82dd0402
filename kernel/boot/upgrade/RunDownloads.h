#pragma once

#include "kernel/net/download/HttpDownloader.h"

#include <fmt/format.h>

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

namespace Orvane
{

/// The downloader's callbacks for one run of an update road. They reach `body` only while `isCurrent` still
/// takes `run` for the road that is going on, so an answer to an earlier run does nothing.
class RunDownloads
{
public:
    using IsCurrent = bool (*)(int run);

    /// A server text file of a road, as its failure lines name it.
    struct TextFile
    {
        std::string_view road; ///< "UpgradeManager"
        std::string_view kind; ///< "control"
        /// Logs a failure and passes it on.
        void (*report)(const std::string& info);
        IsCurrent isCurrent;
    };

    /// Downloads `file` from `url` for `run`. A text goes to `use`. An empty text is reported as
    /// "<road> download <kind> file is empty!" and `empty` runs; a failed download is reported as
    /// "<road> download <kind> file failure: <info>" and `failed` runs. Without a URL the road cannot go on:
    /// "<road> can't find the <kind> file download url!", and false.
    template <std::invocable<const std::string&> Use, std::invocable<> Empty, std::invocable<> Failed>
    static bool Text(const TextFile& file, int run, const std::string& url, Use use, Empty empty,
                     Failed failed)
    {
        const std::string road(file.road);
        const std::string kind(file.kind);
        if (url.empty())
        {
            file.report(fmt::format("{0} can't find the {1} file download url!", road, kind));
            return false;
        }
        HttpDownloader::Download(
            url,
            Body(
                run,
                [road, kind, report = file.report, use = std::move(use),
                 empty = std::move(empty)](const std::string& text) {
                    if (!text.empty())
                        return use(text);
                    report(fmt::format("{0} download {1} file is empty!", road, kind));
                    empty();
                },
                file.isCurrent),
            Failure(
                run,
                [road, kind, report = file.report, failed = std::move(failed)](const std::string& info) {
                    report(fmt::format("{0} download {1} file failure: {2}", road, kind, info));
                    failed();
                },
                file.isCurrent));
        return true;
    }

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
