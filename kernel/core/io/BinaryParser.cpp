/*
 * Loads and saves text files and turns bundle manifests into bytes and back. Loading a manifest
 * from a file fetches the bytes and passes them to the in-memory path, where ReadBundle fills the
 * manifest one bundle at a time; saving sends each bundle through WriteBundle. The two must take
 * their fields in the same order, since the format carries no tags for them. The stream classes
 * throw on bad lengths, and the manifest methods catch that, log it and report failure.
 */
#include "kernel/core/io/BinaryParser.h"

#include "engine/base/Text.h"
#include "kernel/core/io/BinaryStream.h"
#include "kernel/core/io/CodeUtils.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void ReadBundle(BinaryReader& reader, BundleManifest& manifest)
{
    // The name and hash are views into the input bytes, not copies, so those bytes must stay in
    // place until the bundle has been added.
    const std::string_view name = reader.ReadShortText();
    const std::string_view hash = reader.ReadShortText();
    // Both counts stand before both lists, so they are read together here. A negative count reads
    // as an empty list, because its loop does not start.
    const int dependencyCount = reader.Read<std::int16_t>();
    const int resourceCount = reader.Read<std::int16_t>();

    BundleDependencies dependencies;
    for (int i = 0; i < dependencyCount; ++i)
        dependencies.AddDependency(reader.ReadShortText());

    std::vector<std::string> paths;
    for (int i = 0; i < resourceCount; ++i)
    {
        const std::string_view key = reader.ReadShortText();
        // The path is stored first, and the reference to the stored string serves the
        // registration. That reference holds only until the list grows again.
        manifest.RegisterResource(key, paths.emplace_back(reader.ReadShortText()), name);
    }
    manifest.AddBundle(name, hash, std::move(dependencies), std::move(paths));
}

void WriteBundle(BinaryWriter& writer, const BundleInfo& bundle)
{
    // Fetched once, so that the count written below matches the entries that follow it.
    const std::vector<std::string> dependencies = bundle.GetDependencies().GetDependenciesList();
    writer.WriteShortText(bundle.GetName());
    writer.WriteShortText(bundle.GetHash());
    writer.WriteShortCount(dependencies.size());
    writer.WriteShortCount(bundle.GetAssets().size());
    for (const std::string& dependency : dependencies)
        writer.WriteShortText(dependency);
    for (const std::string& path : bundle.GetAssets())
    {
        // The key is made anew from the path's file name in lower case, not taken from what the
        // manifest has registered.
        writer.WriteShortText(ToLower(FileUtils::GetFilename(path)));
        writer.WriteShortText(path);
    }
}

bool WriteManifest(const BundleManifest& manifest, std::string_view filename)
{
    // The whole manifest is built in memory before the file is touched. A text or count over 32767
    // throws on the way, and the file is then not written at all.
    BinaryWriter writer;
    writer.Write(static_cast<std::int32_t>(manifest.GetBundles().size()));
    for (const auto& [name, bundle] : manifest.GetBundles())
        WriteBundle(writer, bundle);

    if (!FileUtils::SaveBytes(filename, writer.Written()))
        return false;
    LogManager::FormatInfo("BinaryParser save manifest( {0} ) length={1}", filename, writer.Written().size());
    return true;
}

} // namespace

std::optional<std::string> BinaryParser::LoadFile(std::string_view filename)
{
    try
    {
        if (filename.empty())
            LogManager::Error("BinaryParser load file name is null!");
        else if (const auto bytes = FileUtils::LoadFileBytes(filename))
            return CodeUtils::FromUTF8Bytes(*bytes);
        else
            LogManager::FormatError("BinaryParser load file does not exist: {0}", filename);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("BinaryParser load file exception: {0} {1}", filename, error.what());
    }
    return std::nullopt;
}

bool BinaryParser::SaveFile(std::string_view filename, std::string_view content)
{
    if (filename.empty() || content.empty())
    {
        LogManager::Error("BinaryParser save file name or content is null!");
        return false;
    }
    if (!FileUtils::SaveText(filename, content))
        return false;
    LogManager::FormatInfo("BinaryParser save file( {0} ) length={1}", filename, content.size());
    return true;
}

std::optional<BundleManifest> BinaryParser::LoadManifest(std::string_view filename)
{
    try
    {
        if (filename.empty())
            LogManager::Error("BinaryParser load manifest error, file name is null!");
        else if (const auto bytes = FileUtils::LoadFileBytes(filename))
            return LoadManifestByMemory(*bytes);
        else
            LogManager::FormatError("BinaryParser load manifest error, file does not exist: {0}", filename);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("BinaryParser load file exception: {0} {1}", filename, error.what());
    }
    return std::nullopt;
}

std::optional<BundleManifest> BinaryParser::LoadManifestByMemory(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
    {
        LogManager::Error("BinaryParser load manifest by memory error, content is null!");
        return std::nullopt;
    }

    LogManager::FormatInfo("BinaryParser load manifest: length={0}", bytes.size());
    try
    {
        BinaryReader reader(bytes);
        BundleManifest manifest;
        // A truncated input throws inside ReadBundle, and the bundles read so far are dropped with
        // the local manifest. A count of 0 or less skips the loop and ends in the error below.
        for (auto left = reader.Read<std::int32_t>(); left > 0; --left)
            ReadBundle(reader, manifest);
        if (!manifest.GetBundles().empty())
            return manifest;
        LogManager::Error("BinaryParser load manifest by memory error, bundles count is 0!");
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("BinaryParser load manifest by memory exception: {0}", error.what());
    }
    return std::nullopt;
}

bool BinaryParser::SaveManifest(const BundleManifest* abManifest, std::string_view filename)
{
    try
    {
        // An empty manifest is refused here just as LoadManifestByMemory refuses one, so a save
        // does not produce a file without bundles.
        if (filename.empty())
            LogManager::Error("BinaryParser save manifest error, file name is null!");
        else if (!abManifest)
            LogManager::Error("BinaryParser save manifest error, BundleManifest is null!");
        else if (abManifest->GetBundles().empty())
            LogManager::Error("BinaryParser save manifest error, bundles count is 0!");
        else
            return WriteManifest(*abManifest, filename);
    }
    catch (const std::exception& error)
    {
        LogManager::FormatError("BinaryParser save manifest exception: {0} {1}", filename, error.what());
    }
    return false;
}

} // namespace Orvane
