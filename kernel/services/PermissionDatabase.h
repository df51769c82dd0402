#pragma once

#include "engine/base/Action.h"
#include "engine/base/OrderedSet.h"
#include "kernel/data/local/LocalDatabase.h"

namespace Orvane
{

/// The permissions that the user refused, by their exact names. An empty name is never kept or found.
class PermissionData
{
public:
    bool Add(const std::string& permission);
    bool Remove(const std::string& permission);
    bool Contains(const std::string& permission) const;
    void Clear() { m_Denied.clear(); }
    bool Empty() const { return m_Denied.empty(); }
    void ForEach(const Engine::Action<const std::string&>& func) const;

private:
    Engine::OrderedSet<std::string> m_Denied;
};

/// Remembers refused permissions between runs, one name a line in "PermissionArchive.txt" in the cache
/// folder. Every change is saved at once.
class PermissionDatabase final : public LocalDatabase<PermissionDatabase, PermissionData>
{
public:
    static constexpr std::string_view ms_File = "PermissionArchive.txt";

    void AddPermission(const std::string& permission);
    /// Removing the last name leaves the file empty.
    void RemovePermission(const std::string& permission);
    bool ContainsPermission(const std::string& permission) const { return m_Data.Contains(permission); }

    std::string DataFilename() const override { return std::string(ms_File); }
    /// Trimmed lines that are not empty; an empty text changes nothing.
    void ParseData(std::string_view content) override;
    std::string PackData() override;
    void Clear() override { m_Data.Clear(); }
    PermissionData& GetData() override { return m_Data; }
    void SetData(PermissionData) override { RefuseSetData("PermissionDatabase"); }

private:
    PermissionData m_Data;
};

} // namespace Orvane
