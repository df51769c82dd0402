/*
 * Holds the map editor's settings in one record and writes them out on change. A setter passes its
 * member to Store, which assigns and then calls Save, and that asks PackData for the text. At
 * start the inherited Initialize loads the file and ParseData fills the record.
 */
#pragma once

#include "engine/base/Action.h"
#include "kernel/data/local/LocalDatabase.h"
#include "kernel/data/local/ToolMode.h"

namespace Orvane
{

struct ToolSettings
{
    // These initial values stay in force for a key that the file does not have.
    ToolMode mode = ToolMode::SceneBlock;
    int gridID = 1;
    int mapID = 1001;
    std::string resURL; ///< The content server; empty for none.
    std::vector<std::string> catalogs;

    /// Back to the defaults, but with the map id 0.
    void Clear();

    /// The catalogs that are not empty.
    void ForEach(const Engine::Action<const std::string&>& func) const;
};

/// Keeps the map editor's settings between runs. Every setter saves at once.
class ToolDatabase final : public LocalDatabase<ToolDatabase, ToolSettings>
{
public:
    ToolMode GetMode() const { return m_Data.mode; }
    void SetMode(ToolMode mode) { Store(m_Data.mode, mode); }

    int GetGrid() const { return m_Data.gridID; }
    void SetGrid(int gridID) { Store(m_Data.gridID, gridID); }

    int GetMapID() const { return m_Data.mapID; }
    void SetMapID(int mapID) { Store(m_Data.mapID, mapID); }

    const std::string& GetResURL() const { return m_Data.resURL; }
    void SetResURL(std::string url) { Store(m_Data.resURL, std::move(url)); }

    // Gives out the live list; a change made through it is not written until something calls Save,
    // unlike AddCatalog.
    std::vector<std::string>& GetCatalogs() { return m_Data.catalogs; }
    void AddCatalog(std::string catalog);
    void ForEachCatalogs(const Engine::Action<const std::string&>& func) const { m_Data.ForEach(func); }

    std::string DataFilename() const override { return "ToolArchive.txt"; }
    void ParseData(std::string_view content) override;
    std::string PackData() override;
    void Clear() override { m_Data.Clear(); }
    ToolSettings& GetData() override { return m_Data; }
    // The base ParseData would deliver its record here, which is why this store has its own
    // ParseData.
    void SetData(ToolSettings) override { RefuseSetData("ToolDatabase"); }

private:
    // T is deduced from both arguments, so setting and value must have exactly the same type.
    // Saves even when the value is unchanged.
    template <class T>
    void Store(T& setting, T value)
    {
        setting = std::move(value);
        Save();
    }

    void ParseSetting(std::string_view key, std::string_view value);

    ToolSettings m_Data;
};

} // namespace Orvane
