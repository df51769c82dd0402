/*
 * Keeps a set of refused permission names and mirrors it to a text file, writing only when the set
 * really changes. PackData and ParseData are the two directions of that format and have to stay in
 * step.
 */
#include "kernel/services/PermissionDatabase.h"

#include "engine/base/Text.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"

#include <ranges>

namespace Orvane
{

using namespace Engine;

bool PermissionData::Add(const std::string& permission)
{
    return !permission.empty() && m_Denied.insert(permission).second;
}

bool PermissionData::Remove(const std::string& permission)
{
    return !permission.empty() && m_Denied.erase(permission) > 0;
}

bool PermissionData::Contains(const std::string& permission) const
{
    return !permission.empty() && m_Denied.contains(permission);
}

void PermissionData::ForEach(const Action<const std::string&>& func) const
{
    for (const std::string& permission : m_Denied)
        func(permission);
}

void PermissionDatabase::AddPermission(const std::string& permission)
{
    // Add is false for an empty name or one already held, so neither causes a write.
    if (m_Data.Add(permission))
        Save();
}

void PermissionDatabase::RemovePermission(const std::string& permission)
{
    if (!m_Data.Remove(permission))
        return;
    if (!m_Data.Empty())
        return Save();

    // An empty text is never saved, which would bring the last refusal back at the next start.
    FileUtils::SaveText(SystemConfig::CacheFolder() + DataFilename(), "");
}

void PermissionDatabase::ParseData(std::string_view content)
{
    if (content.empty())
        return;

    m_Data.Clear();
    // The newline after the last name leaves an empty piece: "A\nB\n" splits into A, B and an
    // empty text, which Add refuses.
    for (const auto line : content | std::views::split('\n'))
        m_Data.Add(std::string(Trim(std::string_view(line.begin(), line.end()))));
}

std::string PermissionDatabase::PackData()
{
    std::string content;
    m_Data.ForEach([&content](const std::string& permission) { content += permission + "\n"; });
    return content;
}

} // namespace Orvane
