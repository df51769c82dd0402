#pragma once

#include "kernel/core/json/JsonUtils.h"

namespace Orvane
{

/// A store of what must survive a restart. `CoreDatabase` creates and saves them.
class IDatabase
{
public:
    virtual ~IDatabase() = default;

    /// True when a file that is not empty was read.
    virtual bool Load() = 0;
    virtual void Save() = 0;
    virtual void Initialize() = 0;
    virtual void Exit() = 0;
    virtual void Clear() = 0;

    /// Runs when "SystemEvent.FirstGame" is raised, before the store is saved.
    virtual void First() = 0;
};

/// An optional base for the records of stores.
class DatabaseElement
{
protected:
    DatabaseElement() = default;
};

/// The file handling of a store: one text in the cache folder.
class FileDatabase : public IDatabase
{
public:
    bool Load() final;

    /// An empty text is not written, so an earlier file stays.
    void Save() final;

    /// The empty name means no file.
    virtual std::string DataFilename() const { return {}; }
    virtual void ParseData(std::string_view content) = 0;
    virtual std::string PackData() = 0;

    void Initialize() override { Load(); }
    void Exit() override { Save(); }
    void Clear() override {}
    void First() override {}

protected:
    /// The `SetData` of a store whose record is changed in place.
    static void RefuseSetData(std::string_view storeName);

    /// Whether the file goes through `BinaryParser`.
    bool m_Binary = false;
};

/// Base of the store `Database`, which holds one `Record`. By default its file is that record as JSON; a text
/// that does not read is logged and leaves the record as it is.
template <class Database, class Record>
class LocalDatabase : public FileDatabase
{
public:
    using Data = Record;

    virtual Record& GetData() = 0;
    virtual void SetData(Record data) = 0;

    void ParseData(std::string_view content) override
    {
        if (auto data = JsonUtils::Deserialize<std::optional<Record>>(content))
            SetData(std::move(*data));
    }

    std::string PackData() override { return JsonUtils::Serialize(GetData()); }

protected:
    LocalDatabase() = default;
};

} // namespace Orvane
