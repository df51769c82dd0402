/*
 * Downloads bundles into the cache and opens them, with one shared operation for each version.
 * BundleLoad opens a local file directly and a cached one once its hash is confirmed; otherwise it
 * needs a BundleDownload first. A download transfers in a job, and when that fails it either fails
 * too or asks the refusal handler and waits to be told to retry, fail or give up. Refusals holds
 * the handler, the versions given up and the downloads still waiting.
 */
#include "engine/content/BundleOperations.h"

#include "engine/base/Console.h"
#include "engine/base/Digest.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/content/Catalogs.h"
#include "engine/content/SharedOperations.h"
#include "engine/net/Http.h"

#include <fmt/format.h>

#include <unordered_map>

namespace Orvane::Engine
{
namespace
{

namespace fs = std::filesystem;

using RunningDownloads = SharedOperations<std::string, BundleDownload>;
using Loads = SharedOperations<std::string, BundleLoad>;

// A missing file simply does not match. The whole file is read for the digest, so the callers do
// this inside jobs. The hashes are compared as text, so the bundle's must be written the way ToHex
// writes it.
bool Matches(const fs::path& file, const BundleOptions& bundle)
{
    return fs::is_regular_file(file) && ToHex(Digest::OfFile(Digest::Algorithm::Sha256, file)) == bundle.hash;
}

/// Removes a file, if it is still there, when it goes.
struct FileRemover
{
    fs::path file;

    // After a Commit the file has been renamed away and nothing is left to remove; after an
    // exception this clears up the partial file. The error code keeps the destructor from
    // throwing.
    ~FileRemover()
    {
        std::error_code ignored;
        fs::remove(file, ignored);
    }
};

struct Refusals
{
    Action<BundleRefusal> handler;
    /// The error of each version given up.
    std::unordered_map<std::string, std::string> givenUp;
    /// The downloads that wait for an answer.
    std::vector<std::weak_ptr<BundleDownload>> waiting;
};

/// The largest bundle of that name that the loaded catalogs find in a local file; 0 when there is none.
std::int64_t ShippedSize(const std::string& bundleName)
{
    std::int64_t largest = 0;
    for (const Locator& locator : Catalogs::Locators())
        for (const std::string& key : locator->Keys())
            for (const Location& location : locator->Locate(key))
            {
                const std::optional<BundleOptions>& options = location->options;
                // Remote locations are left out, so the size that a catalog claims for a download
                // cannot raise the limit for that same download.
                if (options && options->bundleName == bundleName &&
                    !IsRemote(Catalogs::EffectiveId(*location)))
                    largest = std::max(largest, options->size);
            }
    return largest;
}

} // namespace

// The entry is fixed here, so a later change of the cache folder does not move a running download.
// The shipped size is taken here too, which spares the job a walk through the catalogs.
BundleDownload::BundleDownload(BundleOptions bundle, std::string url)
    : Operation(url), m_Bundle(std::move(bundle)), m_Url(std::move(url)),
      m_Entry(BundleCache::EntryOf(m_Bundle)), m_ShippedSize(ShippedSize(m_Bundle.bundleName))
{
}

std::string BundleDownload::PendingUrl(const ResourceLocation& bundle)
{
    std::string id = Catalogs::EffectiveId(bundle);
    // Empty means that there is nothing to download: the bundle is local or already complete in
    // the cache.
    return IsRemote(id) && !BundleCache::EntryOf(bundle.Options()).IsComplete() ? id : "";
}

std::shared_ptr<BundleDownload> BundleDownload::Share(const BundleOptions& bundle, const std::string& url)
{
    return Immortal<RunningDownloads>().Acquire(bundle.Version(), bundle, url);
}

void BundleDownload::SetRefusalHandler(Action<BundleRefusal> handler)
{
    Immortal<Refusals>().handler = std::move(handler);
}

void BundleDownload::ForgetRefusals()
{
    Immortal<Refusals>().givenUp.clear();
}

void BundleDownload::FailRefused()
{
    // The list is taken out before anyone is answered, so it may change during the loop. Downloads
    // that have gone in the meantime are skipped.
    for (const std::weak_ptr<BundleDownload>& each : std::exchange(Immortal<Refusals>().waiting, {}))
        if (const std::shared_ptr<BundleDownload> download = each.lock())
            download->Answer(false);
}

void BundleDownload::Begin()
{
    const auto& givenUp = Immortal<Refusals>().givenUp;
    // A version given up fails at once with the error it had then, until ForgetRefusals clears it.
    if (const auto found = givenUp.find(m_Bundle.Version()); found != givenUp.end())
        throw std::runtime_error(found->second);
    Attempt();
}

void BundleDownload::Attempt()
{
    // Carries the error from the job to the step after it, so that a failed transfer reaches
    // Refused instead of failing the operation right away. Empty stands for success, which is why
    // an exception without a text is stored as "Unknown error".
    const auto failure = std::make_shared<std::string>();
    const auto transfer = [this, failure](const std::stop_token& stop) {
        try
        {
            Transfer(stop);
        }
        catch (const std::exception& error)
        {
            // A download that the shutdown stops fails as it is.
            if (stop.stop_requested())
                throw;
            *failure = *error.what() ? error.what() : "Unknown error";
        }
    };
    // A finished download is not shared: whoever misses the entry later needs a new one.
    AfterJob(JobLane::Download, transfer, [this, failure] {
        if (failure->empty())
            return Unload();
        Refused(*failure);
    });
}

void BundleDownload::Refused(const std::string& error)
{
    // A copy, so the handler may be replaced while it is being called.
    const Action<BundleRefusal> handler = Immortal<Refusals>().handler;
    // Without a handler nobody would answer, and under a BlockingScope the caller is held up until
    // the operation ends, so the error stands.
    if (!handler || BlockingScope::IsActive())
        throw std::runtime_error(error);
    const auto self = std::static_pointer_cast<BundleDownload>(shared_from_this());
    // Has to come before the handler is called, since the handler may answer straight away.
    AwaitAnswer(error, [this] { Attempt(); });
    std::erase_if(Immortal<Refusals>().waiting, [](const auto& each) { return each.expired(); });
    Immortal<Refusals>().waiting.push_back(self);
    // The three actions hold the download, so it lives at least as long as the handler keeps one
    // of them.
    handler(BundleRefusal{.bundleName = m_Bundle.bundleName,
                          .url = m_Url,
                          .error = error,
                          .retry = Action<>([self] { self->Answer(true); }),
                          .fail = Action<>([self] { self->Answer(false); }),
                          .giveUp = Action<>([self, error] {
                              // Recorded before the answer, so whoever tries again because of the
                              // failure already finds the version given up.
                              Immortal<Refusals>().givenUp.insert_or_assign(self->m_Bundle.Version(), error);
                              self->Answer(false);
                          })});
}

void BundleDownload::Unload()
{
    Immortal<RunningDownloads>().Forget(m_Bundle.Version(), *this);
}

void BundleDownload::CheckRoom(const fs::path& folder) const
{
    if (m_Bundle.size > BundleCache::LargestBundle())
        throw std::runtime_error(
            fmt::format("The catalog gives {} a size of {} bytes, more than the {} bytes "
                        "that a bundle may have",
                        Excerpt(m_Url), m_Bundle.size, BundleCache::LargestBundle()));
    // Worked out anew on each try, so a version cached in the meantime can raise the bound.
    if (const std::int64_t largest = BundleCache::LargestSizeFor(m_Bundle.bundleName, m_ShippedSize);
        m_Bundle.size > largest)
        throw std::runtime_error(
            fmt::format("The catalog gives {} a size of {} bytes, more than the {} bytes that the {} bundle "
                        "shipped or cached may grow to",
                        Excerpt(m_Url), m_Bundle.size, largest, Excerpt(m_Bundle.bundleName)));
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    // When the free space cannot be found out, the download goes ahead.
    if (!error && static_cast<std::uintmax_t>(m_Bundle.size) > space.available)
        throw std::runtime_error(
            fmt::format("The catalog gives {} a size of {} bytes, more than the {} bytes "
                        "free in the cache",
                        Excerpt(m_Url), m_Bundle.size, space.available));
}

void BundleDownload::Transfer(const std::stop_token& stop)
{
    // Every try writes a partial file of its own from the first byte, and so counts from 0: what an earlier
    // try received has gone with its file.
    m_Received = 0;
    // Declared before the NewFile, so it is destroyed after it and removes the partial file once
    // that is closed.
    const FileRemover partial{m_Entry.PartialFile()};
    fs::create_directories(partial.file.parent_path());
    CheckRoom(partial.file.parent_path());
    NewFile file(partial.file);
    if (const std::optional<fs::path>& link = file.ReplacedLink())
        Console::Warning(
            fmt::format("{} was a symbolic link to {}, which the download does not write through: "
                        "the link is replaced by a file of its own",
                        partial.file.string(), link->string()));

    const auto store = [&](const HttpResponse& head, std::string_view piece) {
        // Checked before writing: with a size of 1000 and 900 received, a piece of 200 would make
        // 1100 and is refused. A content length that is too large is refused at the first piece.
        if (head.contentLength > m_Bundle.size || m_Received + std::ssize(piece) > m_Bundle.size)
            throw std::runtime_error("It is longer than the catalog says");
        file.Write(piece);
        m_Received += std::ssize(piece);
    };
    const HttpResult result = Http::Perform({.url = m_Url, .receiver = store}, stop);
    // Closed before the hash is taken, so that Matches reads everything that was written.
    file.Close();

    if (!result.IsSuccess())
        throw std::runtime_error(fmt::format("Cannot download {}: {}", Excerpt(m_Url), result.Summary()));
    // This also catches a download that is too short, as the receiver only refuses one that is too
    // long.
    if (!Matches(partial.file, m_Bundle))
        throw std::runtime_error(fmt::format("The download of {} does not match its hash", Excerpt(m_Url)));
    m_Entry.Commit();
}

BundleLoad::BundleLoad(Location bundle)
    : Operation(bundle->internalId), m_Bundle(std::move(bundle)),
      m_Entry(BundleCache::EntryOf(m_Bundle->Options()))
{
}

std::shared_ptr<BundleLoad> BundleLoad::Share(const Location& bundle)
{
    // Keyed by version, so two locations that give the same version share one open archive.
    return Immortal<Loads>().Acquire(bundle->Options().Version(), bundle);
}

void BundleLoad::Begin()
{
    const std::string id = Catalogs::EffectiveId(*m_Bundle);
    // A local bundle bypasses the cache, even if the same version is complete there.
    if (!IsRemote(id))
        Open(id);
    else if (m_Entry.IsComplete())
        OpenCached(id);
    else
        DownloadAndOpen(id);
}

void BundleLoad::Unload()
{
    // Forgotten first, so that Share cannot hand out a load whose archive is gone.
    Immortal<Loads>().Forget(m_Bundle->Options().Version(), *this);
    m_Archive.reset();
}

void BundleLoad::OpenCached(const std::string& url)
{
    const auto openOrEvict = [this](const std::stop_token&) {
        // IsComplete compared only the size, so the content is checked here. An entry that does
        // not match is removed, and the archive left null tells the next step to download it
        // again.
        if (Matches(m_Entry.DataFile(), m_Bundle->Options()))
            m_Archive = std::make_unique<BundleArchive>(m_Entry.DataFile());
        else
            m_Entry.Remove();
    };
    AfterJob(JobLane::Reading, openOrEvict, [this, url] {
        if (!m_Archive)
            DownloadAndOpen(url);
    });
}

void BundleLoad::DownloadAndOpen(const std::string& url)
{
    Need(BundleDownload::Share(m_Bundle->Options(), url));
    // Open takes the hash once more, of the file as it lies in the cache by then.
    AfterNeeds([this] { Open(m_Entry.DataFile()); });
}

void BundleLoad::Open(const std::string& path)
{
    const auto open = [this, path](const std::stop_token&) {
        if (!Matches(path, m_Bundle->Options()))
            throw std::runtime_error(
                fmt::format("The bundle {} is missing or does not match its hash", path));
        m_Archive = std::make_unique<BundleArchive>(path);
    };
    // The archive is all that the load has to provide, so nothing is left to do after the job.
    AfterJob(JobLane::Reading, open, [] {});
}

} // namespace Orvane::Engine
