#include "engine/content/AssetImporter.h"

#include "engine/base/Immortal.h"
#include "engine/content/CatalogFormat.h"
#include "engine/content/TextAsset.h"

#include <nlohmann/json.hpp>

namespace Orvane::Engine
{
namespace
{

using SharedImporter = std::shared_ptr<const AssetImporter>;

AssetImporter::Finish DecodeText(std::string bytes)
{
    return [bytes = std::move(bytes)](ImportContext& context) mutable {
        context.Add(Asset::Create<TextAsset>(std::move(bytes)));
    };
}

/// The importer of a kind of JSON document that `read` turns into a `T`.
template <class T>
SharedImporter DocumentImporter(Ref<T> (*read)(const Json&, std::string_view, const AssetResolver&))
{
    const auto decode = [read](const std::string& bytes) -> AssetImporter::Finish {
        return [read, document = ParseJson(bytes)](ImportContext& context) {
            context.Add(read(document, context.Path(), context.Resolver()));
        };
    };
    return std::make_shared<AssetImporter>(AssetImporter{{&TypeOf<T>}, decode});
}

struct Table
{
    std::mutex lock;
    SharedImporter text = std::make_shared<AssetImporter>(AssetImporter{{&TypeOf<TextAsset>}, &DecodeText});
    std::unordered_map<std::string, SharedImporter> byExtension = {
        {std::string(mc_TemplateExtension), DocumentImporter(&ReadTemplate)},
        {std::string(mc_SceneExtension), DocumentImporter(&ReadScene)},
        {std::string(mc_DataAssetExtension), DocumentImporter(&ReadDataAsset)},
    };
};

} // namespace

ImportContext::ImportContext(std::string path, AssetResolver resolver)
    : m_Path(std::move(path)), m_Resolver(std::move(resolver))
{
}

std::string ImportContext::Name() const
{
    const std::string_view fileName = std::string_view(m_Path).substr(m_Path.rfind('/') + 1);
    return std::string(fileName.substr(0, fileName.rfind('.')));
}

void ImportContext::Add(Ref<Object> object)
{
    if (object->Name().empty())
        object->SetName(Name());
    m_Objects.push_back(object);
}

Object& ImportContext::Resolve(std::string_view address, const Type& type) const
{
    if (address.starts_with(mc_ReferenceMark))
        address.remove_prefix(1);
    const Ref<Object> found = m_Resolver(std::string(address), type);
    if (!found)
        throw JsonError(fmt::format("there is no {} at \"{}\"", type.name, address));
    return *found;
}

AssetResolver ImportContext::Resolver() const
{
    return [this](const std::string& address, const Type& type) { return &Resolve(address, type); };
}

JsonOptions ImportContext::JsonReading() const
{
    JsonOptions options;
    options.resolve = [this](const std::string& address, const Type& type) {
        return &Resolve(address, type);
    };
    return options;
}

bool AssetImporter::Yields(const Type& type) const
{
    return std::ranges::any_of(types, [&](TypeGetter yielded) { return yielded().Is(type); });
}

void AssetImporters::Register(std::initializer_list<std::string_view> extensions, AssetImporter importer)
{
    const auto shared = std::make_shared<const AssetImporter>(std::move(importer));
    auto& table = Immortal<Table>();
    const std::scoped_lock lock(table.lock);
    for (const std::string_view extension : extensions)
        table.byExtension[ToLower(extension)] = shared;
}

SharedImporter AssetImporters::For(std::string_view path)
{
    const std::string extension = ToLower(path.substr(std::min(path.rfind('.'), path.size())));
    auto& table = Immortal<Table>();
    const std::scoped_lock lock(table.lock);
    const auto found = table.byExtension.find(extension);
    return found == table.byExtension.end() ? table.text : found->second;
}

} // namespace Orvane::Engine
