#pragma once

#include "engine/base/OrderedMap.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// The bundles that one bundle needs, each with how often it was added.
class BundleDependencies
{
public:
    BundleDependencies() = default;
    explicit BundleDependencies(std::span<const std::string> deps) { AddDependencies(deps); }

    void AddDependency(std::string_view dep);
    void AddDependencies(std::span<const std::string> deps);

    const Engine::OrderedMap<std::string, int>& GetDependencies() const { return m_Dependencies; }

    /// Each name once, in the order of adding.
    std::vector<std::string> GetDependenciesList() const;

private:
    Engine::OrderedMap<std::string, int> m_Dependencies;
};

/// One bundle of the manifest.
class BundleInfo
{
public:
    BundleInfo(std::string name, std::string hash, BundleDependencies abDeps = {},
               std::vector<std::string> assets = {});

    const std::string& GetName() const { return m_Name; }
    const std::string& GetHash() const { return m_Hash; }
    const std::vector<std::string>& GetAssets() const { return m_Assets; }
    const BundleDependencies& GetDependencies() const { return m_Dependencies; }
    BundleDependencies& GetDependencies() { return m_Dependencies; }
    void SetDependencies(BundleDependencies abDeps) { m_Dependencies = std::move(abDeps); }

private:
    BundleDependencies m_Dependencies;
    std::string m_Name;
    std::string m_Hash;
    std::vector<std::string> m_Assets;
};

/// Which bundles exist, what each depends on, and which holds a resource. A resource's key is its file name
/// in lower case. `BinaryParser` reads and writes the file.
class BundleManifest
{
public:
    /// Does nothing when one of the three is empty; a later call for the same key or resource wins.
    void RegisterResource(std::string_view key, std::string_view resName, std::string_view bundleName);

    /// Replaces a bundle of the same name.
    void AddBundle(std::string_view name, std::string_view hash, BundleDependencies abDeps,
                   std::vector<std::string> assets);
    void AddBundle(std::string_view name, std::string_view hash, const std::vector<std::string>& deps,
                   std::vector<std::string> assets);

    /// An unknown bundle is logged.
    void AppendDependency(std::string_view name, std::string_view dep);
    void AppendDependencies(std::string_view name, std::span<const std::string> deps);

    const Engine::OrderedMap<std::string, BundleInfo>& GetBundles() const { return m_InfoList; }

    /// These two take the name exactly as it is stored.
    const BundleDependencies* GetDependencies(std::string_view name) const;
    std::optional<std::string> GetResourceBundleName(std::string_view resName) const;

    /// These three lower the case of their argument.
    std::vector<std::string> GetDependenciesNames(std::string_view bundleName) const;
    std::optional<std::string> GetKeyResourceName(std::string_view key) const;
    std::optional<std::string> GetKeyBundleName(std::string_view key) const;

    void Log() const;

private:
    Engine::OrderedMap<std::string, BundleInfo> m_InfoList;
    Engine::OrderedMap<std::string, std::string> m_KeyToResource;
    Engine::OrderedMap<std::string, std::string> m_KeyToBundle;
    Engine::OrderedMap<std::string, std::string> m_ResourceToBundle;
};

} // namespace Orvane
