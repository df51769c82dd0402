#include "kernel/boot/upgrade/ManifestUtils.h"

#include "engine/base/Excerpt.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/xml/XmlElement.h"

#include <pugixml.hpp>

#include <sstream>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr char mc_HashKey[] = "Hash:";

/// How much of a text that is no manifest its error line quotes.
constexpr std::size_t mc_LongestQuote = 64;

bool HoldsNoElement(const std::exception& error)
{
    const auto* xml = dynamic_cast<const XmlError*>(&error);
    return xml && xml->holdsNoElement;
}

/// The first descendant of that name, at any depth, in document order.
const XmlElement* FirstDescendant(const XmlElement& element, std::string_view name)
{
    for (const XmlElement& child : element.children)
    {
        if (child.tag == name)
            return &child;
        if (const XmlElement* below = FirstDescendant(child, name))
            return below;
    }
    return nullptr;
}

/// Every descendant of that name, in document order.
void CollectDescendants(const XmlElement& element, std::string_view name,
                        std::vector<const XmlElement*>& found)
{
    for (const XmlElement& child : element.children)
    {
        if (child.tag == name)
            found.push_back(&child);
        CollectDescendants(child, name, found);
    }
}

std::vector<const XmlElement*> Descendants(const XmlElement& element, std::string_view name)
{
    std::vector<const XmlElement*> found;
    CollectDescendants(element, name, found);
    return found;
}

std::string Attribute(const XmlElement& element, const std::string& name)
{
    const auto found = element.attributes.find(name);
    return found == element.attributes.end() ? std::string() : found->second;
}

BundleManifest LoadManifestImpl(const XmlElement& root)
{
    BundleManifest manifest;
    for (const XmlElement* bundle : Descendants(root, "AssetBundle"))
    {
        const std::string name = ToLower(Attribute(*bundle, "name"));
        const std::string hash = Attribute(*bundle, "hash");
        BundleDependencies dependencies;
        if (const XmlElement* deps = FirstDescendant(*bundle, "deps"))
            for (const XmlElement* dep : Descendants(*deps, "dep"))
                dependencies.AddDependency(dep->InnerText());
        std::vector<std::string> assets;
        if (const XmlElement* list = FirstDescendant(*bundle, "assets"))
            for (const XmlElement* asset : Descendants(*list, "asset"))
            {
                const std::string resource = asset->InnerText();
                assets.push_back(resource);
                manifest.RegisterResource(Attribute(*asset, "key"), resource, name);
            }
        manifest.AddBundle(name, hash, std::move(dependencies), std::move(assets));
    }
    return manifest;
}

void CreateManifestNode(pugi::xml_node& root, const std::string& name, const BundleInfo& bundle)
{
    pugi::xml_node node = root.append_child("AssetBundle");
    node.append_attribute("name") = name.c_str();
    node.append_attribute("hash") = bundle.GetHash().c_str();
    pugi::xml_node deps = node.append_child("deps");
    for (const auto& [dependency, count] : bundle.GetDependencies().GetDependencies())
        if (!dependency.empty())
            deps.append_child("dep").text() = dependency.c_str();
    pugi::xml_node assets = node.append_child("assets");
    // The names are written as they are, so that reading the file back gives the same assets; keys are
    // looked up in lower case.
    for (const std::string& asset : bundle.GetAssets())
    {
        pugi::xml_node entry = assets.append_child("asset");
        entry.append_attribute("key") = ToLower(FileUtils::GetFilename(asset)).c_str();
        entry.text() = asset.c_str();
    }
}

} // namespace

std::optional<BundleManifest> ManifestUtils::LoadManifest(std::string_view filename)
{
    if (filename.empty())
    {
        LogManager::Error("ManifestUtils load manifest error, filename is null!");
        return std::nullopt;
    }
    // The bytes go to the reader as they are, so that it can read them as the file's declaration says.
    const std::string content = Files::TryRead(std::string(filename)).value_or("");
    if (content.empty())
    {
        LogManager::FormatError("ManifestUtils load manifest error, file {0} content is null!", filename);
        return std::nullopt;
    }
    try
    {
        return LoadManifestImpl(XmlElement::Parse(content));
    }
    catch (const std::exception& error)
    {
        if (HoldsNoElement(error))
            LogManager::Error("ManifestUtils load manifest file not exist: " + std::string(filename));
        else
            LogManager::Error("ManifestUtils load manifest " + std::string(filename) +
                              " exception: " + error.what());
        return std::nullopt;
    }
}

std::optional<BundleManifest> ManifestUtils::LoadManifestByMemory(std::string_view content)
{
    if (content.empty())
    {
        LogManager::Error("ManifestUtils load manifest by memory error, content is null!");
        return std::nullopt;
    }
    try
    {
        return LoadManifestImpl(XmlElement::Parse(content));
    }
    catch (const std::exception& error)
    {
        // What was sent in place of a manifest may be anything, of any length.
        if (HoldsNoElement(error))
            LogManager::Error(
                fmt::format("ManifestUtils load manifest by memory element not exist: {} ({} bytes)",
                            Excerpt(content, mc_LongestQuote), content.size()));
        else
            LogManager::Error("ManifestUtils load manifest by memory exception: " +
                              std::string(error.what()));
        return std::nullopt;
    }
}

void ManifestUtils::SaveManifest(const BundleManifest* abManifest, std::string_view filename)
{
    if (!abManifest)
    {
        LogManager::Error("ManifestUtils save manifest error, BundleManifest is null!");
        return;
    }
    if (filename.empty())
    {
        LogManager::Error("ManifestUtils save manifest error, filename is null!");
        return;
    }
    try
    {
        pugi::xml_document document;
        pugi::xml_node declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        pugi::xml_node root = document.append_child("AssetBundles");
        for (const auto& [name, bundle] : abManifest->GetBundles())
            CreateManifestNode(root, name, bundle);
        std::ostringstream text;
        document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
        Files::WriteAtomically(std::string(filename), std::move(text).str());
    }
    catch (const std::exception& error)
    {
        LogManager::FormatExcept(error, "ManifestUtils save manifest file( {0} ) exception!", filename);
    }
}

bool ManifestUtils::FindAssetBundleHash(std::string_view bundleFile, std::string& hash)
{
    hash.clear();
    if (bundleFile.empty() || bundleFile.ends_with(SystemConfig::BUNDLE_DETAIL_EXTENSION))
        return false;
    try
    {
        const std::optional<std::string> content =
            Files::TryRead(std::string(bundleFile) + SystemConfig::BUNDLE_DETAIL_EXTENSION);
        if (!content || Trim(*content).empty())
            return false;
        for (const std::string& line : Split(Trim(*content), '\n'))
        {
            const std::string_view trimmed = Trim(line);
            if (trimmed.starts_with(mc_HashKey))
            {
                hash = std::string(Trim(Replace(trimmed, mc_HashKey, "")));
                return true;
            }
        }
    }
    catch (const std::exception& error)
    {
        LogManager::Except(error);
    }
    return false;
}

} // namespace Orvane
