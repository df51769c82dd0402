/*
 * Lays out downloaded bundles on disk by name and hash, and works out how large a bundle may be.
 * Commit moves a partial file into the entry's folder and then writes the info file; IsComplete
 * wants both, so an entry cut short in between does not count.
 */
#include "engine/content/BundleCache.h"

#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/base/Immortal.h"

#include <atomic>
#include <fmt/format.h>
#include <unistd.h>

namespace Orvane::Engine
{
namespace
{

namespace fs = std::filesystem;

constexpr std::string_view DataName = "__data";
constexpr std::string_view InfoName = "__info";

constexpr std::int64_t DefaultLargestBundle = std::int64_t{64} << 20;

struct State
{
    std::string folder;
    std::atomic<std::int64_t> largestBundle = DefaultLargestBundle;
};

} // namespace

CacheEntry::CacheEntry(const fs::path& cacheFolder, const BundleOptions& bundle)
    : m_Folder(cacheFolder / bundle.bundleName / bundle.hash),
      m_PartialFile(cacheFolder / fmt::format("{}.{}.part", bundle.bundleName, bundle.hash)),
      m_Size(static_cast<std::uintmax_t>(bundle.size))
{
}

fs::path CacheEntry::DataFile() const
{
    return m_Folder / DataName;
}

bool CacheEntry::IsComplete() const
{
    std::error_code error;
    // For a missing file file_size gives the largest uintmax_t, which does not equal the size of a
    // real bundle. The content is not looked at here.
    return fs::file_size(DataFile(), error) == m_Size && fs::exists(m_Folder / InfoName, error);
}

fs::path CacheEntry::PartialFile() const
{
    return m_PartialFile;
}

void CacheEntry::Commit() const
{
    fs::create_directories(m_Folder);
    // The partial file lies within the cache folder, so this is a rename rather than a copy. The
    // info file comes last because it marks the entry as finished.
    fs::rename(m_PartialFile, DataFile());
    Files::WriteAtomically(m_Folder / InfoName, fmt::format("-1\n{}\n1\n{}\n", std::time(nullptr), DataName));
}

void CacheEntry::Remove() const
{
    std::error_code ignored;
    fs::remove_all(m_Folder, ignored);
}

std::int64_t BundleCache::LargestBundle()
{
    return Immortal<State>().largestBundle;
}

void BundleCache::SetLargestBundle(std::int64_t bytes)
{
    Immortal<State>().largestBundle = std::max<std::int64_t>(bytes, 1);
}

std::int64_t BundleCache::LargestSizeFor(const std::string& bundleName, std::int64_t shippedSize)
{
    std::int64_t known = shippedSize;
    std::error_code error;
    // A name that has no folder yet sets the error, and the loop ends before its first round.
    for (auto entry = fs::directory_iterator(fs::path(Folder()) / bundleName, error);
         !error && entry != fs::directory_iterator(); entry.increment(error))
    {
        std::error_code ignored;
        const std::uintmax_t size = fs::file_size(entry->path() / DataName, ignored);
        // Cutting the size to the limit before the cast keeps it within the range of int64.
        if (!ignored)
            known =
                std::max(known, static_cast<std::int64_t>(std::min<std::uintmax_t>(size, LargestBundle())));
    }
    const std::int64_t largest = LargestBundle();
    if (known <= 0)
        return largest;
    // With the default limit, a known size of 2 MiB allows 2 * 16 + 1 = 33 MiB; one of 5 MiB would
    // allow 81 MiB and is cut to 64 MiB.
    return std::min(largest, known * mc_GrowthFactor + mc_GrowthAllowance);
}

std::string BundleCache::Folder()
{
    const std::string& folder = Immortal<State>().folder;
    return folder.empty() ? Device::TemporaryFolder() + "/bundles" : folder;
}

bool BundleCache::SetFolder(std::string folder)
{
    std::error_code error;
    if (!fs::is_directory(folder, error) || ::access(folder.c_str(), W_OK) != 0)
        return false;
    Immortal<State>().folder = std::move(folder);
    return true;
}

} // namespace Orvane::Engine
