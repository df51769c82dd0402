/*
 * Keeps an in-memory index of asset bundles and answers lookups against it. AddBundle stores a
 * bundle with its dependencies, and the append calls then raise counts inside that stored entry,
 * so the bundle has to be added first. RegisterResource fills three separate maps that link keys,
 * resources and bundles, and does not check them against the bundle list. The lookups by key and
 * GetDependenciesNames lower the case of their argument, while the storing calls keep names as
 * given, so names meant for those lookups must be stored in lower case.
 */
#include "kernel/core/io/BundleManifest.h"

#include "engine/base/Text.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

// Returns a copy, so the result stays valid when the map changes later.
std::optional<std::string> Find(const OrderedMap<std::string, std::string>& map, std::string_view key)
{
    const std::string* value = map.TryGet(key);
    return value ? std::optional(*value) : std::nullopt;
}

// Hands the exception to the log instead of throwing it; the append call that found no bundle then
// simply returns.
void ReportUnknownBundle(std::string_view appended, std::string_view name)
{
    LogManager::Except(
        std::out_of_range(fmt::format("Append {} exception: bundle {} does not exist!", appended, name)));
}

} // namespace

void BundleDependencies::AddDependency(std::string_view dep)
{
    // The first addition creates the entry and later ones raise its count: adding "a", "b", "a"
    // leaves a=2 and b=1, and GetDependenciesList gives "a", "b".
    ++m_Dependencies[dep];
}

void BundleDependencies::AddDependencies(std::span<const std::string> deps)
{
    for (const std::string& dep : deps)
        AddDependency(dep);
}

std::vector<std::string> BundleDependencies::GetDependenciesList() const
{
    std::vector<std::string> names;
    for (const auto& [name, count] : m_Dependencies)
        names.push_back(name);
    return names;
}

BundleInfo::BundleInfo(std::string name, std::string hash, BundleDependencies abDeps,
                       std::vector<std::string> assets)
    : m_Dependencies(std::move(abDeps)), m_Name(std::move(name)), m_Hash(std::move(hash)),
      m_Assets(std::move(assets))
{
}

void BundleManifest::RegisterResource(std::string_view key, std::string_view resName,
                                      std::string_view bundleName)
{
    if (key.empty() || resName.empty() || bundleName.empty())
        return;
    m_KeyToResource[key] = resName;
    m_KeyToBundle[key] = bundleName;
    // Registering a key again redirects the key, but the earlier resource keeps its entry here:
    // after "a.txt" moves from "x/a.txt" to "y/a.txt", "x/a.txt" still resolves to its old bundle.
    m_ResourceToBundle[resName] = bundleName;
}

void BundleManifest::AddBundle(std::string_view name, std::string_view hash, BundleDependencies abDeps,
                               std::vector<std::string> assets)
{
    // The whole entry is replaced, so dependencies appended to an earlier bundle of this name are
    // lost.
    m_InfoList.insert_or_assign(
        name, BundleInfo(std::string(name), std::string(hash), std::move(abDeps), std::move(assets)));
}

void BundleManifest::AddBundle(std::string_view name, std::string_view hash,
                               const std::vector<std::string>& deps, std::vector<std::string> assets)
{
    AddBundle(name, hash, BundleDependencies(deps), std::move(assets));
}

void BundleManifest::AppendDependency(std::string_view name, std::string_view dep)
{
    if (BundleInfo* bundle = m_InfoList.TryGet(name))
        bundle->GetDependencies().AddDependency(dep);
    else
        ReportUnknownBundle("dependency", name);
}

void BundleManifest::AppendDependencies(std::string_view name, std::span<const std::string> deps)
{
    if (BundleInfo* bundle = m_InfoList.TryGet(name))
        bundle->GetDependencies().AddDependencies(deps);
    else
        ReportUnknownBundle("dependencies", name);
}

const BundleDependencies* BundleManifest::GetDependencies(std::string_view name) const
{
    const BundleInfo* bundle = m_InfoList.TryGet(name);
    // The pointer leads into the stored entry, so do not hold it across a call that adds bundles.
    return bundle ? &bundle->GetDependencies() : nullptr;
}

std::optional<std::string> BundleManifest::GetResourceBundleName(std::string_view resName) const
{
    return Find(m_ResourceToBundle, resName);
}

std::vector<std::string> BundleManifest::GetDependenciesNames(std::string_view bundleName) const
{
    // An unknown bundle gives the same empty list as one without dependencies; GetDependencies
    // tells the two apart by its null.
    const BundleDependencies* dependencies = GetDependencies(ToLower(bundleName));
    return dependencies ? dependencies->GetDependenciesList() : std::vector<std::string>();
}

std::optional<std::string> BundleManifest::GetKeyResourceName(std::string_view key) const
{
    return Find(m_KeyToResource, ToLower(key));
}

std::optional<std::string> BundleManifest::GetKeyBundleName(std::string_view key) const
{
    return Find(m_KeyToBundle, ToLower(key));
}

void BundleManifest::Log() const
{
    LogManager::Debug("-----BundleManifest Log-----");
    for (const auto& [name, bundle] : m_InfoList)
    {
        LogManager::FormatDebug("Bundle: {0}", name);
        LogManager::FormatDebug("Hash: {0}", bundle.GetHash());
        LogManager::Debug("--Assets:");
        for (const std::string& asset : bundle.GetAssets())
            LogManager::FormatDebug("----asset: {0}", asset);
        LogManager::Debug("--Deps:");
        for (const auto& [dep, count] : bundle.GetDependencies().GetDependencies())
            LogManager::FormatDebug("----dep: {0} count={1}", dep, count);
    }
}

} // namespace Orvane
