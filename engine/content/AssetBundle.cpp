#include "engine/content/AssetBundle.h"

#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/content/AssetStore.h"
#include "engine/content/BundleArchive.h"
#include "engine/content/CatalogFormat.h"

namespace Orvane::Engine
{
namespace
{

struct State
{
    std::vector<std::shared_ptr<AssetBundle>> loaded;
};

} // namespace

class AssetBundle::Request final : public ValueOperation<std::shared_ptr<AssetBundle>>
{
public:
    explicit Request(const std::string& path) : ValueOperation(path) {}

private:
    void Begin() override
    {
        LogFailure();
        const auto open = [this](const std::stop_token&) {
            m_Archive = std::make_shared<BundleArchive>(Name());
        };
        AfterJob(JobLane::Reading, open, [this] { m_Value = Register(std::exchange(m_Archive, nullptr)); });
    }

    std::shared_ptr<const BundleArchive> m_Archive;
};

AssetBundle::AssetBundle(const std::shared_ptr<const BundleArchive>& archive)
    : m_Store(std::make_shared<AssetStore>([archive](const std::string& path) { return archive->Read(path); },
                                           &Resolve))
{
    for (const std::string& path : archive->Names())
    {
        const std::filesystem::path folded = ToLower(path);
        for (const std::string& name : std::set<std::string>{folded, folded.filename(), folded.stem()})
            m_PathsByName.emplace(name, path);
        if (folded.extension() == mc_SceneExtension)
            m_ScenePaths.push_back(path);
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path)
{
    return Register(std::make_shared<BundleArchive>(path));
}

BundleRequest AssetBundle::LoadFromFileAsync(const std::string& path)
{
    return BundleRequest(Operation::Start<Request>(path));
}

Ref<Object> AssetBundle::LoadAsset(std::string_view name, const Type& type)
{
    return m_Store->LoadFirst(Match(name), type);
}

AssetRequest AssetBundle::LoadAssetAsync(std::string_view name, const Type& type)
{
    return m_Store->LoadAsync(Match(name), type);
}

std::vector<Ref<Object>> AssetBundle::LoadAssetWithSubAssets(std::string_view name, const Type& type)
{
    return m_Store->Load(Match(name), type);
}

AssetRequest AssetBundle::LoadAssetWithSubAssetsAsync(std::string_view name, const Type& type)
{
    return LoadAssetAsync(name, type);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    m_Store->Close(unloadAllLoadedObjects);
    std::erase_if(Immortal<State>().loaded, [this](const auto& bundle) { return bundle.get() == this; });
}

std::shared_ptr<AssetBundle> AssetBundle::Register(const std::shared_ptr<const BundleArchive>& archive)
{
    return Immortal<State>().loaded.emplace_back(new AssetBundle(archive));
}

Ref<Object> AssetBundle::Resolve(std::string_view address, const Type& type)
{
    for (const auto& bundle : Immortal<State>().loaded)
    {
        if (std::ranges::count(bundle->Match(address), address) > 0)
            return bundle->m_Store->LoadFirst({std::string(address)}, type);
    }
    return nullptr;
}

std::vector<std::string> AssetBundle::Match(std::string_view name) const
{
    std::vector<std::string> paths;
    for (auto [entry, end] = m_PathsByName.equal_range(ToLower(name)); entry != end; ++entry)
        paths.push_back(entry->second);
    return paths;
}

} // namespace Orvane::Engine
