#pragma once

#include "engine/base/Type.h"

#include <nlohmann/json_fwd.hpp>

namespace Orvane::inline Data
{

/// One of several source tables of a row class, with the subclass that its rows become.
struct DataSOJson
{
    const Engine::Type* soType = nullptr;
    std::string jsonFile;
};

/// Base of every row of a configuration table.
struct DataSOBase
{
    int id = -1;
    std::string key = "Unkown";
    std::string title = "Unkown";

    /// What an editor calls the row. It is not stored.
    std::string_view assetName;

    virtual ~DataSOBase() = default;

    virtual int ID() const { return id; }

    /// For an import: the JSON table, or tables, that rows of this class come from.
    virtual std::string_view JsonFilename() const { return {}; }
    virtual std::vector<DataSOJson> JsonFiles() const { return {}; }

    /// For an import: sets each field from the text of the member with its name, as `StringConverter` reads
    /// it. A `ConversionError` leaves the fields before it set.
    void LoadData(const nlohmann::ordered_json& token);

    /// Whether the value of that field is kept out of the log.
    virtual bool IsSecret(std::string_view /*field*/) const { return false; }

    ORVANE_TYPE(DataSOBase, void, id, key, title)
};

} // namespace Orvane::inline Data

namespace Orvane::Serialization
{

/// Marks a field that the data-asset writer stores even where the engine stores it too. The type registry
/// stores every declared field, so here it only documents the intent of a table's author.
struct ConfigSerializeAttribute : Engine::Attribute
{
};

} // namespace Orvane::Serialization
