#include "engine/content/StreamingAssets.h"

#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <filesystem>

namespace Orvane::Engine
{

namespace fs = std::filesystem;

std::string StreamingAssets::Folder()
{
    return Device::StreamingAssetsFolder() + "/";
}

std::string StreamingAssets::PathOf(std::string_view path)
{
    return Folder().append(TrimStart(path, "/"));
}

bool StreamingAssets::FileExists(std::string_view path)
{
    std::error_code error;
    return fs::is_regular_file(PathOf(path), error);
}

bool StreamingAssets::FolderExists(std::string_view path)
{
    std::error_code error;
    return fs::is_directory(PathOf(path), error);
}

std::string StreamingAssets::Read(std::string_view path)
{
    return Files::Read(PathOf(path));
}

std::vector<std::string> StreamingAssets::ListFiles(std::string_view folder)
{
    const std::size_t rootLength = Folder().size();
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(PathOf(folder)))
    {
        if (entry.is_regular_file())
            paths.push_back(entry.path().string().substr(rootLength));
    }
    std::ranges::sort(paths);
    return paths;
}

} // namespace Orvane::Engine
