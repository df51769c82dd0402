#pragma once

#include "engine/content/CatalogFormat.h"

#include <filesystem>

namespace Orvane::Engine
{

/// One version of one bundle in the cache: the folder `<bundle name>/<hash>/`. Any thread may use it.
class CacheEntry
{
public:
    CacheEntry(const std::filesystem::path& cacheFolder, const BundleOptions& bundle);

    std::filesystem::path DataFile() const;

    /// Both files are there, and the data has the bundle's size.
    bool IsComplete() const;

    /// Where a download collects before it is checked. Nothing ever reads a left-over one.
    std::filesystem::path PartialFile() const;

    /// Makes the partial file the entry.
    void Commit() const;
    void Remove() const;

private:
    std::filesystem::path m_Folder;
    std::filesystem::path m_PartialFile;
    std::uintmax_t m_Size;
};

/// The folder that downloaded bundles are kept in; at first "bundles" in the temporary folder.
class BundleCache
{
public:
    static std::string Folder();

    /// False, changing nothing, when `folder` is no folder that can be written to.
    static bool SetFolder(std::string folder);

    static CacheEntry EntryOf(const BundleOptions& bundle) { return {Folder(), bundle}; }

    /// The largest bundle that is downloaded, in bytes; by default 64 MiB. A catalog that gives a bundle
    /// more, or more than the cache's disk has free, has its download refused before it starts.
    static std::int64_t LargestBundle();
    static void SetLargestBundle(std::int64_t bytes);

    /// A bundle of a name that was shipped or cached before may be given at most this many times the size of
    /// the largest of those, and this many bytes more, which leaves room for a small bundle to grow.
    static constexpr std::int64_t mc_GrowthFactor = 16;
    static constexpr std::int64_t mc_GrowthAllowance = std::int64_t{1} << 20;

    /// The largest size that a catalog may give the bundle, as the largest of the same name that was shipped
    /// (`shippedSize`, 0 for none) or is in the cache bounds it.
    static std::int64_t LargestSizeFor(const std::string& bundleName, std::int64_t shippedSize);
};

} // namespace Orvane::Engine
