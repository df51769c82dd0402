/*
 * Finds out what each asset refers to and refuses a set whose references lead nowhere or in a
 * circle. Examine first gathers the facts of all assets, by parsing those that are JSON documents,
 * and then walks the references from each of them. The facts it returns give the packer the data
 * type and the direct references for the catalog.
 */
#include "tools/References.h"

#include "engine/base/Json.h"
#include "engine/base/Text.h"
#include "engine/content/CatalogFormat.h"

#include <nlohmann/json.hpp>
#include <set>

namespace Orvane::Tools
{

using namespace Engine;

namespace
{

using namespace Engine;

using FactsByAddress = std::map<std::string, AssetFacts>;

constexpr std::string_view MaterialExtension = ".mat";
constexpr std::array DocumentExtensions = {mc_TemplateExtension, mc_SceneExtension, mc_DataAssetExtension,
                                           MaterialExtension};

/// "@ui/Hero.png" is one, and "@everyone" is an ordinary text.
bool IsReference(const std::string& text)
{
    // The extension includes its dot, so a size above 1 asks for at least one character after it:
    // "@wait." is an ordinary text.
    return text.starts_with(mc_ReferenceMark) && std::filesystem::path(text).extension().string().size() > 1;
}

void CollectReferences(const Json& value, std::set<std::string>& references)
{
    if (value.is_structured())
    {
        // Iterating over a JSON object yields its values, so a key is never taken for a reference.
        for (const Json& element : value)
            CollectReferences(element, references);
    }
    else if (value.is_string() && IsReference(value.get_ref<const std::string&>()))
    {
        references.insert(value.get<std::string>().substr(1));
    }
}

AssetFacts FactsOf(const std::string& address, const std::string& bytes)
{
    const auto hasExtension = [&](std::string_view extension) {
        return EndsWithIgnoreCase(address, extension);
    };
    // Other files, such as images, are not parsed and have neither a data type nor references.
    if (std::ranges::none_of(DocumentExtensions, hasExtension))
        return {};

    const Json document = ParseJson(bytes, address);
    std::set<std::string> references;
    CollectReferences(document, references);

    // Coming from a set, the references are sorted and free of duplicates, however often the
    // document repeats one.
    AssetFacts facts{"", {references.begin(), references.end()}};
    if (hasExtension(mc_DataAssetExtension))
    {
        const auto tag = document.find(mc_TypeTag);
        if (tag == document.end() || !tag->is_string())
            throw std::runtime_error(fmt::format("{} names no {}", address, mc_TypeTag));
        facts.dataType = tag->get<std::string>();
    }
    return facts;
}

/// Follows the references depth first. `trail` leads to `address`, and `sound` is what needs no second look.
void CheckReferences(const FactsByAddress& all, const std::string& address, std::vector<std::string>& trail,
                     std::set<std::string>& sound)
{
    if (sound.contains(address))
        return;
    // The trail is not empty here: Examine starts only from addresses in `all`, so a missing one
    // was reached through another asset.
    if (!all.contains(address))
        throw std::runtime_error(fmt::format("{} refers to {}, which does not exist", trail.back(), address));
    // An address still on the trail is being followed right now. If A refers to B and B to A, the
    // trail is A, B and the message reads "A -> B -> A".
    if (std::ranges::count(trail, address) > 0)
        throw std::runtime_error(
            fmt::format("The references go round: {} -> {}", Join(trail, " -> "), address));

    trail.push_back(address);
    for (const std::string& reference : all.at(address).references)
        CheckReferences(all, reference, trail, sound);
    trail.pop_back();
    // Marked only once everything below it has passed, so an asset that many others share is
    // followed once.
    sound.insert(address);
}

} // namespace

FactsByAddress Examine(const FileSet& assets)
{
    FactsByAddress all;
    for (const auto& [address, bytes] : assets)
        all[address] = FactsOf(address, bytes);

    // Starts after all facts are known, as a reference may point to an asset later in the order.
    // `sound` is shared by all the walks.
    std::vector<std::string> trail;
    std::set<std::string> sound;
    for (const auto& [address, facts] : all)
        CheckReferences(all, address, trail, sound);
    return all;
}

} // namespace Orvane::Tools
