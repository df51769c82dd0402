/*
 * Turns a set of source files into zipped bundles with a catalog, or into an application's whole
 * content folder, and writes the result to disk. Packing works on file sets in memory, so an error
 * in the content stops it before anything is written. PackBundles splits the source by its first
 * folder, has the references examined over all bundles together, and then describes each archive
 * in the catalog. PackApplication uses it for the bundle part and passes resources and streaming
 * files through unchanged.
 */
#include "tools/Packer.h"

#include "engine/base/Digest.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Text.h"
#include "engine/content/CatalogFormat.h"
#include "tools/References.h"
#include "tools/ZipWriter.h"

#include <boost/crc.hpp>

namespace Orvane::Tools
{

using namespace Engine;

using namespace Engine;

// What "pack.json" may set; without that file these defaults hold.
struct PackSettings
{
    std::string catalog = std::filesystem::path(mc_DefaultCatalog).filename();
    std::string url;
    bool hashedNames = false;

    /// For each label, the bundles and the addresses that carry it.
    std::map<std::string, std::vector<std::string>> labels;

    ORVANE_TYPE(PackSettings, void, catalog, url, hashedNames, labels)
};

namespace
{

namespace fs = std::filesystem;

constexpr const char* SettingsFile = "pack.json";
constexpr std::size_t HashDigitsInName = 16;
const std::string ResourcesFolder = "resources/";
const std::string StreamingFolder = "streaming/";
const std::string BundlesFolder = "bundles/";

void Add(FileSet& files, const std::string& path, std::string bytes)
{
    // emplace leaves an existing entry alone and reports it, so a duplicate is an error here and
    // does not silently replace the first file.
    if (!files.emplace(path, std::move(bytes)).second)
        throw std::runtime_error(path + " occurs twice");
}

void AddAll(FileSet& files, const std::string& folder, const FileSet& added)
{
    for (const auto& [path, bytes] : added)
        Add(files, folder + path, bytes);
}

FileSet Below(const FileSet& files, const std::string& folder)
{
    FileSet below;
    for (const auto& [path, bytes] : files)
    {
        if (path.starts_with(folder))
            below[path.substr(folder.size())] = bytes;
    }
    return below;
}

std::vector<std::string> VisibleFiles(const fs::path& folder)
{
    std::vector<std::string> paths;
    if (!fs::is_directory(folder))
        return paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    {
        std::string path = entry.path().lexically_relative(folder);
        // The slash put in front lets one search find a hidden name at any depth: both
        // ".git/config" and "ui/.cache" contain "/." then.
        if (entry.is_regular_file() && !Contains("/" + path, "/."))
            paths.push_back(std::move(path));
    }
    return paths;
}

std::map<std::string, FileSet> SplitIntoBundles(const FileSet& source)
{
    std::map<std::string, FileSet> bundles;
    for (const auto& [path, bytes] : source)
    {
        // Cuts at the first slash only: "main/SO/Grid.asset" is the asset "SO/Grid.asset" in the
        // bundle "main". The settings file is the one file allowed outside a folder.
        if (const std::size_t slash = path.find('/'); slash != std::string::npos)
            bundles[path.substr(0, slash)][path.substr(slash + 1)] = bytes;
        else if (path != SettingsFile)
            throw std::runtime_error(path + " lies in no bundle's folder");
    }
    return bundles;
}

CatalogDocument::Bundle DescribeBundle(const std::string& name, const std::string& bytes,
                                       const PackSettings& settings)
{
    boost::crc_32_type crc;
    crc.process_bytes(bytes.data(), bytes.size());
    const std::string hash = Digest::Sha256Hex(bytes);
    // The hash is that of the finished archive, so a hashed name changes whenever the archive
    // does. The bundle "main" becomes "main_", 16 hex digits and ".bundle", after the url.
    const std::string version = settings.hashedNames ? '_' + hash.substr(0, HashDigitsInName) : "";
    return {settings.url + name + version + ".bundle", {name, hash, crc.checksum(), std::ssize(bytes)}};
}

void ApplyLabel(CatalogDocument& catalog, const std::string& label, const std::string& member)
{
    bool found = false;
    for (CatalogDocument::Asset& asset : catalog.assets)
    {
        // A member may be an asset's address or a bundle's name, and the latter labels all assets
        // in the bundle.
        if (asset.address != member && catalog.bundles[asset.bundle].options.bundleName != member)
            continue;
        found = true;
        // An asset can be reached twice, by its address and through its bundle, but carries the
        // label once.
        if (std::ranges::count(asset.labels, label) == 0)
            asset.labels.push_back(label);
    }
    if (!found)
        throw std::runtime_error(fmt::format("The label {} names {}, which does not exist", label, member));
}

/// The built-in resources are found without regard to case.
void CheckResources(const FileSet& resources)
{
    // Holds only the lowered paths, so that "Icon.png" and "icon.png" collide in Add.
    FileSet folded;
    for (const auto& [path, bytes] : resources)
        Add(folded, ToLower(path), "");
    Examine(resources);
}

} // namespace

FileSet ReadFolders(std::span<const fs::path> folders)
{
    FileSet files;
    for (const fs::path& folder : folders)
    {
        for (const std::string& path : VisibleFiles(folder))
            Add(files, path, Files::Read(folder / path));
    }
    return files;
}

FileSet PackBundles(const FileSet& source)
{
    const auto settings = source.contains(SettingsFile)
                              ? FromJson<PackSettings>(source.at(SettingsFile), SettingsFile)
                              : PackSettings();
    const std::map<std::string, FileSet> bundles = SplitIntoBundles(source);
    FileSet assets;
    // Addresses carry no bundle name, so the same address in two bundles is an error here. Joining
    // all files also lets an asset refer to one in another bundle.
    for (const auto& [name, files] : bundles)
        AddAll(assets, "", files);
    const auto facts = Examine(assets);

    FileSet packed;
    CatalogDocument catalog;
    for (const auto& [name, files] : bundles)
    {
        for (const auto& [address, bytes] : files)
        {
            const auto& [dataType, references] = facts.at(address);
            // The bundle is appended only after its assets, so the present size is the index that
            // it will get: 0 for the first bundle.
            catalog.assets.push_back({address, catalog.bundles.size(), dataType, {}, references});
        }
        std::string archive = Zip(files);
        catalog.bundles.push_back(DescribeBundle(name, archive, settings));
        // The catalog keeps the url in front of the name, while the file is stored under the name
        // alone.
        Add(packed, catalog.bundles.back().internalId.substr(settings.url.size()), std::move(archive));
    }
    // Labels come last, because ApplyLabel looks up assets and their bundles in the complete
    // catalog.
    for (const auto& [label, members] : settings.labels)
    {
        for (const std::string& member : members)
            ApplyLabel(catalog, label, member);
    }
    Add(packed, settings.catalog, catalog.ToText());
    return packed;
}

FileSet PackApplication(const FileSet& source)
{
    const FileSet resources = Below(source, ResourcesFolder);
    CheckResources(resources);

    FileSet packed;
    AddAll(packed, ResourcesFolder, resources);
    AddAll(packed, StreamingFolder, Below(source, StreamingFolder));
    // Without bundle sources no catalog is written. Otherwise the packed bundles go to
    // "streaming/bundles/", and a streaming file at the same path is an error.
    if (const FileSet bundles = Below(source, BundlesFolder); !bundles.empty())
        AddAll(packed, StreamingFolder + BundlesFolder, PackBundles(bundles));
    return packed;
}

void WriteFiles(const FileSet& files, const fs::path& folder)
{
    for (const auto& [path, bytes] : files)
    {
        const fs::path file = folder / path;
        // Files that already hold the right bytes are not written again.
        if (Files::TryRead(file) != bytes)
            Files::WriteAtomically(file, bytes);
    }
}

void WriteApplication(const FileSet& files, const fs::path& folder)
{
    for (const std::string& part : {ResourcesFolder, StreamingFolder})
    {
        // VisibleFiles returns a finished list, so removing files does not disturb a running
        // iteration. Stale files go before the new ones are written, since one may stand where a
        // folder is needed now. Hidden files and emptied folders stay.
        for (const std::string& path : VisibleFiles(folder / part))
        {
            if (!files.contains(part + path))
                fs::remove(folder / part / path);
        }
    }
    WriteFiles(files, folder);
}

} // namespace Orvane::Tools
