/*
 * Moves a store's content between memory and a file in the cache folder, as binary or as text
 * depending on m_Binary. Load hands what it read to ParseData, and Save writes what PackData
 * returns.
 */
#include "kernel/data/local/LocalDatabase.h"

#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/BinaryParser.h"
#include "kernel/core/io/FileUtils.h"
#include "kernel/core/log/LogManager.h"

namespace Orvane
{

bool FileDatabase::Load()
{
    const std::string name = DataFilename();
    const std::string path = SystemConfig::CacheFolder() + name;
    if (name.empty() || !FileUtils::FileExists(path))
        return false;

    // A failed binary read becomes empty text, so it ends like an empty file: false, with
    // ParseData not called.
    const std::string content =
        m_Binary ? BinaryParser::LoadFile(path).value_or("") : FileUtils::LoadFileText(path);
    if (content.empty())
        return false;

    ParseData(content);
    LogManager::Info("LocalDatabase load data file: " + path);
    return true;
}

void FileDatabase::Save()
{
    const std::string name = DataFilename();
    // Without a file name nothing is packed. Empty content ends the save as well, which leaves an
    // earlier file as it was.
    const std::string content = name.empty() ? "" : PackData();
    if (content.empty())
        return;

    const std::string path = SystemConfig::CacheFolder() + name;
    if (m_Binary ? BinaryParser::SaveFile(path, content) : FileUtils::SaveText(path, content))
        LogManager::Info("LocalDatabase save data file: " + path);
}

void FileDatabase::RefuseSetData(std::string_view storeName)
{
    LogManager::FormatError("{0} SetData() is not supported, after you need to use GetData(), set the data.",
                            storeName);
}

} // namespace Orvane
