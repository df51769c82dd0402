#pragma once

#include "engine/content/BundleArchive.h"
#include "engine/content/BundleCache.h"
#include "engine/content/Operation.h"
#include "engine/content/ResourceLocator.h"

namespace Orvane::Engine
{

/// A download of a bundle that has failed, as the handler of refusals is given it.
struct BundleRefusal
{
    std::string bundleName;
    std::string url;
    /// Names the url and what the server answered, or why the bytes were not taken.
    std::string error;
    /// Asks again; every load that waits on the bundle goes on waiting for that answer.
    Action<> retry;
    /// Fails the loads that wait on the bundle; a later load asks again.
    Action<> fail;
    /// Fails the loads that wait on the bundle, and every later one at once until `ForgetRefusals`.
    Action<> giveUp;
};

/// Brings a bundle into the cache. One download of a bundle runs at a time, and every load of it waits on
/// that one. A failure goes to the handler of refusals when there is one, and the download waits for its
/// answer; without a handler, or under a blocking wait, the download fails.
class BundleDownload final : public Operation
{
public:
    BundleDownload(BundleOptions bundle, std::string url);

    /// Main thread only. An empty handler leaves failures to the loads.
    static void SetRefusalHandler(Action<BundleRefusal> handler);
    /// The bundles given up may be asked for again.
    static void ForgetRefusals();
    /// Fails every download that waits for the answer to its refusal, for the handler that would give it
    /// goes.
    static void FailRefused();

    /// The url that the bundle has to come from; empty when it is cached or is a local file.
    static std::string PendingUrl(const ResourceLocation& bundle);

    /// Joins the running download of that bundle, if there is one.
    static std::shared_ptr<BundleDownload> Share(const BundleOptions& bundle, const std::string& url);

private:
    void Begin() override;
    void Attempt();
    void Refused(const std::string& error);
    void Unload() override;
    DownloadStatus OwnDownload() const override { return {m_Received, m_Bundle.size}; }
    void CheckRoom(const std::filesystem::path& folder) const;
    void Transfer(const std::stop_token& stop);

    const BundleOptions m_Bundle;
    const std::string m_Url;
    const CacheEntry m_Entry;
    /// Of a bundle of the same name in a local file, as the catalogs, which the main thread alone reads, say.
    const std::int64_t m_ShippedSize;
    std::atomic<std::int64_t> m_Received = 0;
};

/// Keeps a bundle open, after downloading it if need be and checking it against its hash.
class BundleLoad final : public Operation
{
public:
    explicit BundleLoad(Location bundle);

    static std::shared_ptr<BundleLoad> Share(const Location& bundle);

    const BundleArchive& Archive() const { return *m_Archive; }

private:
    void Begin() override;
    void Unload() override;
    void OpenCached(const std::string& url);
    void DownloadAndOpen(const std::string& url);
    void Open(const std::string& path);

    const Location m_Bundle;
    const CacheEntry m_Entry;
    std::unique_ptr<BundleArchive> m_Archive;
};

} // namespace Orvane::Engine
