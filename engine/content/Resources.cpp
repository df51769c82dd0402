#include "engine/content/Resources.h"

#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/base/Immortal.h"
#include "engine/base/Text.h"
#include "engine/content/AssetStore.h"

namespace Orvane::Engine
{
namespace
{

namespace fs = std::filesystem;

struct State
{
    std::shared_ptr<AssetStore> store = std::make_shared<AssetStore>(
        [](const std::string& file) { return Files::Read(file); },
        [](std::string_view path, const Type& type) { return Resources::Load(path, type); });
};

AssetStore& Store()
{
    return *Immortal<State>().store;
}

bool IsCalled(const fs::directory_entry& entry, std::string_view name)
{
    return EqualsIgnoreCase(entry.path().filename().native(), name) ||
           (entry.is_regular_file() && EqualsIgnoreCase(entry.path().stem().native(), name));
}

/// The files and folders that a path names. Only listed names are followed, so it cannot lead outside.
std::vector<fs::path> Match(std::string_view path)
{
    std::vector<fs::path> matches = {fs::path(Device::ContentFolder()) / "resources"};
    for (const std::string& name : Split(path, '/', EmptyParts::Skip))
    {
        for (const fs::path& folder : std::exchange(matches, {}))
        {
            std::error_code notAFolder;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, notAFolder))
            {
                if (IsCalled(entry, name))
                    matches.push_back(entry.path());
            }
        }
    }
    return matches;
}

AssetStore::Paths SortedFiles(const std::vector<fs::path>& paths)
{
    AssetStore::Paths files;
    std::ranges::copy_if(paths, std::back_inserter(files),
                         [](const fs::path& path) { return fs::is_regular_file(path); });
    std::ranges::sort(files);
    return files;
}

} // namespace

bool Resources::Exists(std::string_view path)
{
    return !SortedFiles(Match(path)).empty();
}

Ref<Object> Resources::Load(std::string_view path, const Type& type)
{
    return Store().LoadFirst(SortedFiles(Match(path)), type);
}

AssetRequest Resources::LoadAsync(std::string_view path, const Type& type)
{
    return Store().LoadAsync(SortedFiles(Match(path)), type);
}

std::vector<Ref<Object>> Resources::LoadAll(std::string_view path, const Type& type)
{
    std::vector<fs::path> paths;
    for (const fs::path& match : Match(path))
    {
        std::error_code notAFolder;
        paths.push_back(match);
        std::ranges::copy(fs::recursive_directory_iterator(match, notAFolder), std::back_inserter(paths));
    }
    return Store().Load(SortedFiles(paths), type);
}

void Resources::UnloadAsset(Ref<Object> asset)
{
    if (asset)
        Store().Unload(*asset);
}

void Resources::UnloadUnusedAssets()
{
    Store().DropBroken();
}

} // namespace Orvane::Engine
