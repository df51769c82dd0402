/*
 * Turns the map editor's settings into "Key:value" lines and back. Reading replaces only the
 * settings that have a usable line, but it rebuilds the catalog list from nothing, since ResCat
 * lines are appended one by one.
 */
#include "kernel/data/local/ToolDatabase.h"

#include "engine/base/Text.h"

namespace Orvane
{

using namespace Engine;

void ToolSettings::Clear()
{
    *this = {};
    // Needed after the reset, which has just put the member default 1001 here.
    mapID = 0;
}

void ToolSettings::ForEach(const Action<const std::string&>& func) const
{
    for (const std::string& catalog : std::vector(catalogs))
    {
        if (func && !catalog.empty())
            func(catalog);
    }
}

void ToolDatabase::AddCatalog(std::string catalog)
{
    if (catalog.empty())
        return;
    m_Data.catalogs.push_back(std::move(catalog));
    Save();
}

void ToolDatabase::ParseData(std::string_view content)
{
    m_Data.catalogs.clear();
    for (const std::string_view line : Split(content, '\n'))
    {
        // Cuts at the first colon only, so "ResURL:host:80" gives the value "host:80".
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos)
            ParseSetting(TrimStart(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

void ToolDatabase::ParseSetting(std::string_view key, std::string_view value)
{
    // Parsed once for the numeric keys. If it fails, "Mode:abc" matches no branch and the mode
    // keeps its value.
    const std::optional<int> number = ParseNumber<int>(value);
    if (key == "Mode" && number)
        m_Data.mode = static_cast<ToolMode>(*number);
    else if (key == "GridID" && number)
        m_Data.gridID = *number;
    else if (key == "MapID" && number)
        m_Data.mapID = *number;
    else if (key == "ResURL")
        m_Data.resURL = value;
    else if (key == "ResCat" && !value.empty())
        m_Data.catalogs.emplace_back(value);
}

std::string ToolDatabase::PackData()
{
    // This text is never empty, so cleared settings do reach the file when saved.
    std::string text = fmt::format("Mode:{}\nGridID:{}\nMapID:{}\nResURL:{}", static_cast<int>(m_Data.mode),
                                   m_Data.gridID, m_Data.mapID, m_Data.resURL);
    m_Data.ForEach([&](const std::string& catalog) { text += "\nResCat:" + catalog; });
    return text;
}

} // namespace Orvane
