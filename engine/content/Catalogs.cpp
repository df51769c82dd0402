/*
 * Keeps the ordered list of catalogs in use and finds the locations of a key in it, a later
 * catalog overriding an earlier one. Loading, checking and updating share one operation: it reads
 * the sources in a content job, then passes what it read to a conclusion, which changes the list
 * or compares with it. The list has no lock, so the conclusions and the lookups belong on the main
 * thread. `Load` and `Locate` wait for the default catalog first.
 */
#include "engine/content/Catalogs.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/content/BundleCache.h"
#include "engine/content/StreamingAssets.h"
#include "engine/net/Http.h"

#include <fmt/format.h>

namespace Orvane::Engine
{
namespace
{

// The order of `locators` is their precedence, the last one winning. `initialization` holds a
// reference of its own from the first `Initialize` until `Clear`.
struct State
{
    std::shared_ptr<Operation> initialization;
    std::vector<Locator> locators;
    Catalogs::IdTransform transform;
};

auto FindLocator(const std::string& id)
{
    return std::ranges::find(Immortal<State>().locators, id, &ResourceLocator::LocatorId);
}

void EnsureInitialized()
{
    const auto& initialization = Immortal<State>().initialization;
    if (initialization && initialization->IsDone())
        return;

    const BlockingScope blocking;
    const AnyHandle handle = Catalogs::Initialize();
    handle.Wait();
    handle.Release();
}

std::string Download(const std::string& url, const std::stop_token& stop)
{
    HttpResult result = Http::Perform({.url = url, .disableCache = true}, stop);
    if (!result.IsSuccess() || !result.response)
        throw std::runtime_error(result.Summary());
    return std::move(result.response->body);
}

bool LiesIn(const std::filesystem::path& file, const std::string& folder)
{
    // A path without elements would match as the beginning of every file.
    if (folder.empty())
        return false;
    const std::filesystem::path inside = std::filesystem::weakly_canonical(file);
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder);
    // `/data/cache` holds `/data/cache/a.json`, as the root runs out first; `/data/cached/a.json`
    // differs at `cached`, which a comparison of string beginnings would miss. The empty element
    // that a trailing slash leaves counts as the root's end. The folder does not lie in itself.
    const auto [rootEnd, fileAt] = std::ranges::mismatch(root, inside);
    return (rootEnd == root.end() || rootEnd->empty()) && fileAt != inside.end();
}

/// A catalog on the disk can only be one that ships with the application or one in the cache.
std::string ReadLocalCatalog(const std::string& source)
{
    const std::filesystem::path file = std::filesystem::absolute(source);
    if (!LiesIn(file, StreamingAssets::Folder()) && !LiesIn(file, BundleCache::Folder()))
        throw std::runtime_error("A catalog is read from an http or https address, the shipped content or "
                                 "the cache, and this is none of them");
    return Files::Read(file);
}

Locator ReadCatalog(const std::string& source, const std::stop_token& stop)
{
    try
    {
        return std::make_shared<ResourceLocator>(source, IsRemote(source) ? Download(source, stop)
                                                                          : ReadLocalCatalog(source));
    }
    catch (const std::exception& error)
    {
        throw std::runtime_error(
            fmt::format("Cannot load the catalog {}: {}", Excerpt(source), error.what()));
    }
}

/// Reads catalogs off the main thread, and makes its result of them when all have arrived.
template <class Result>
class CatalogReading final : public ValueOperation<Result>
{
public:
    using Conclusion = Result (*)(const std::vector<Locator>&);

    CatalogReading(std::string name, std::vector<std::string> sources, Conclusion conclusion)
        : ValueOperation<Result>(std::move(name)), m_Sources(std::move(sources)), m_Conclusion(conclusion)
    {
    }

private:
    void Begin() override
    {
        // May run on a content thread, so it touches the members of this operation and leaves
        // `State` to the conclusion.
        const auto read = [this](const std::stop_token& stop) {
            for (const std::string& source : m_Sources)
                m_Read.push_back(ReadCatalog(source, stop));
        };
        // One remote source sends the whole job to the download lane, so that a slow server holds
        // up no reading of files. Without sources, the conclusion gets an empty list.
        const JobLane lane = std::ranges::any_of(m_Sources, IsRemote) ? JobLane::Download : JobLane::Reading;
        this->AfterJob(lane, read, [this] { this->m_Value = m_Conclusion(std::exchange(m_Read, {})); });
    }

    const std::vector<std::string> m_Sources;
    const Conclusion m_Conclusion;
    std::vector<Locator> m_Read;
};

// Looks at the first catalog alone, as its callers pass one source. Loading A again when the list
// is [A, B] makes it [B, A], so A now overrides B.
Locator PutLast(const std::vector<Locator>& read)
{
    std::vector<Locator>& locators = Immortal<State>().locators;
    if (const auto old = FindLocator(read.front()->LocatorId()); old != locators.end())
        locators.erase(old);
    return locators.emplace_back(read.front());
}

// Keeps the position and with it the precedence: updating A in [A, B] leaves B overriding it. A
// catalog that has left the list meanwhile is not put back, though it is in the result.
std::vector<Locator> PutInPlace(const std::vector<Locator>& read)
{
    for (const Locator& locator : read)
    {
        if (const auto old = FindLocator(locator->LocatorId()); old != Immortal<State>().locators.end())
            *old = locator;
    }
    return read;
}

std::vector<std::string> ChangedIds(const std::vector<Locator>& read)
{
    std::vector<std::string> ids;
    for (const Locator& locator : read)
    {
        const auto old = FindLocator(locator->LocatorId());
        if (old != Immortal<State>().locators.end() && (*old)->Digest() != locator->Digest())
            ids.push_back(locator->LocatorId());
    }
    return ids;
}

/// Whether one of the later catalogs holds the same address or bundle.
bool IsOverridden(const ResourceLocation& location, const std::string& key, std::span<const Locator> later)
{
    // An asset is looked up by its own id, for `key` may be a label: an asset found by label is
    // still overridden by a later catalog that has its address without that label.
    const std::string& ownKey = location.options ? key : location.internalId;
    return std::ranges::any_of(later, [&](const Locator& locator) {
        return std::ranges::any_of(locator->Locate(ownKey), [&](const Location& other) {
            return location.options ? other->options.has_value() : other->internalId == ownKey;
        });
    });
}

} // namespace

Handle<Locator> Catalogs::Initialize()
{
    auto& initialization = Immortal<State>().initialization;
    // A failed operation stays here too, so the default catalog is not tried again until `Clear`.
    if (!initialization)
    {
        initialization = Operation::Start<CatalogReading<Locator>>(
            "Initialization", std::vector{StreamingAssets::PathOf(mc_DefaultCatalog)}, &PutLast);
    }
    initialization->Acquire();
    return Handle<Locator>(initialization);
}

Handle<Locator> Catalogs::Load(const std::string& source)
{
    // The default catalog has to be in the list first; put last after this one, it would override
    // it.
    EnsureInitialized();
    return Handle<Locator>(Operation::Start<CatalogReading<Locator>>(source, std::vector{source}, &PutLast));
}

Handle<std::vector<std::string>> Catalogs::CheckForUpdates()
{
    std::vector<std::string> sources;
    for (const Locator& locator : Locators())
    {
        if (IsRemote(locator->Source()))
            sources.push_back(locator->Source());
    }
    return Handle<std::vector<std::string>>(
        Operation::Start<CatalogReading<std::vector<std::string>>>("Catalog check", sources, &ChangedIds));
}

Handle<std::vector<Locator>> Catalogs::Update(const std::vector<std::string>& ids)
{
    using UpdateHandle = Handle<std::vector<Locator>>;
    constexpr const char* Name = "Catalog update";

    std::vector<std::string> sources;
    for (const std::string& id : ids)
    {
        const auto found = FindLocator(id);
        if (found == Locators().end())
            return UpdateHandle(Operation::Start<FailedOperation>(Name, "No catalog is called " + id));
        sources.push_back((*found)->Source());
    }
    return UpdateHandle(Operation::Start<CatalogReading<std::vector<Locator>>>(Name, sources, &PutInPlace));
}

const std::vector<Locator>& Catalogs::Locators()
{
    return Immortal<State>().locators;
}

void Catalogs::Clear()
{
    auto& state = Immortal<State>();
    if (const auto initialization = std::exchange(state.initialization, nullptr))
    {
        // Lets `PutLast` run first; otherwise it could add the default catalog after the list was
        // cleared.
        initialization->Wait();
        initialization->Release();
    }
    state.locators.clear();
}

std::vector<Location> Catalogs::Locate(const std::string& key, const Type* type)
{
    EnsureInitialized();
    const std::span<const Locator> locators = Locators();
    std::vector<Location> found;
    // With three catalogs, i is 2, 1, 0, and the later ones are none, [2] and [1, 2], so the
    // newest is found first. Overriding ignores `type`: a later asset that does not yield it still
    // hides an earlier one of the same address that does.
    for (std::size_t i = locators.size(); i-- > 0;)
    {
        for (const Location& location : locators[i]->Locate(key))
        {
            if ((!type || location->Yields(*type)) && !IsOverridden(*location, key, locators.subspan(i + 1)))
                found.push_back(location);
        }
    }
    return found;
}

void Catalogs::SetInternalIdTransform(IdTransform transform)
{
    Immortal<State>().transform = std::move(transform);
}

std::string Catalogs::EffectiveId(const ResourceLocation& location)
{
    const IdTransform& transform = Immortal<State>().transform;
    // The answer is not kept, so a new transform counts from the next call.
    return transform ? transform(location) : location.internalId;
}

} // namespace Orvane::Engine
