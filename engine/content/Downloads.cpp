/*
 * Works out which bundles a set of keys still lacks, and either adds up their sizes or downloads
 * them. Both operations take their list from the same walk over the catalogs, which goes from key
 * to location to dependency. The walk runs inside the operation's first step, so a key without a
 * location fails the operation instead of throwing at the caller.
 */
#include "engine/content/Downloads.h"

#include "engine/content/BundleOperations.h"
#include "engine/content/Catalogs.h"

#include <unordered_set>

namespace Orvane::Engine
{
namespace
{

struct MissingBundle
{
    BundleOptions options;
    std::string url;
};

std::vector<MissingBundle> MissingBundles(std::vector<std::string> keys)
{
    std::unordered_set<std::string> seenKeys(keys.begin(), keys.end());
    std::unordered_set<std::string> seenBundles;
    std::vector<MissingBundle> missing;
    // The list grows while it is walked, so the loop goes by index and reads the size anew each
    // round; appending may reallocate and would invalidate iterators. If A depends on B and B on
    // A, visiting A appends B, visiting B finds A already seen, and the walk ends.
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        const std::vector<Location> locations = Catalogs::Locate(keys[i]);
        if (locations.empty())
            throw std::runtime_error("No catalog has the key '" + keys[i] + "'");

        for (const Location& location : locations)
        {
            std::ranges::copy_if(location->dependencies, std::back_inserter(keys),
                                 [&](const std::string& address) { return seenKeys.insert(address).second; });
            const ResourceLocation& bundle = location->bundle ? *location->bundle : *location;
            if (!seenBundles.insert(bundle.Options().Version()).second)
                continue;
            if (std::string url = BundleDownload::PendingUrl(bundle); !url.empty())
                missing.push_back({bundle.Options(), std::move(url)});
        }
    }
    return missing;
}

class SizeQuery final : public ValueOperation<std::int64_t>
{
public:
    explicit SizeQuery(std::vector<std::string> keys)
        : ValueOperation("Download size"), m_Keys(std::move(keys))
    {
    }

private:
    void Begin() override
    {
        for (const MissingBundle& bundle : MissingBundles(std::move(m_Keys)))
            m_Value += bundle.options.size;
    }

    std::vector<std::string> m_Keys;
};

class GroupDownload final : public Operation
{
public:
    explicit GroupDownload(std::vector<std::string> keys) : Operation("Download"), m_Keys(std::move(keys)) {}

private:
    void Begin() override
    {
        for (const auto& [options, url] : MissingBundles(std::move(m_Keys)))
            Need(BundleDownload::Share(options, url));
        // Without a further step the operation would complete at the end of this one, before the
        // bundles arrive. The empty step also lets a failed bundle fail the group.
        AfterNeeds([] {});
    }

    std::vector<std::string> m_Keys;
};

} // namespace

Handle<std::int64_t> Downloads::GetSize(const std::vector<std::string>& keys)
{
    return Handle<std::int64_t>(Operation::Start<SizeQuery>(keys));
}

AnyHandle Downloads::Start(const std::vector<std::string>& keys)
{
    return AnyHandle(Operation::Start<GroupDownload>(keys));
}

} // namespace Orvane::Engine
