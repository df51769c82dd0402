#pragma once

#include "engine/base/Action.h"
#include "kernel/data/DataSOBase.h"

namespace Orvane::inline Data
{

/// A configuration table, whatever its rows.
class IDataSO
{
public:
    virtual ~IDataSO() = default;

    virtual std::vector<const DataSOBase*> Datas() const = 0;

    /// The table's label in an editor.
    virtual std::string_view InspectorName() const = 0;

    ORVANE_TYPE(IDataSO, void)
};

/// Base of every configuration table; `DataSOManager` hands them out. The rows of a loaded table stay valid
/// for the rest of the process.
///
/// A lookup scans the rows in order and stops at the first match. It gives null, silently, for a negative id,
/// an empty key, a missing row, and a first match that is no `SubT`.
template <std::derived_from<DataSOBase> TData>
class DataSOConfigBase : public IDataSO
{
public:
    /// A row may be of a subclass, or null.
    std::vector<std::shared_ptr<TData>> datas;

    template <std::derived_from<TData> SubT = TData>
    const SubT* Get(int id) const
    {
        return id >= 0 ? dynamic_cast<const SubT*>(Find(&DataSOBase::id, id)) : nullptr;
    }

    template <std::derived_from<TData> SubT = TData>
    const SubT* Get(std::string_view key) const
    {
        return !key.empty() ? dynamic_cast<const SubT*>(Find(&DataSOBase::key, key)) : nullptr;
    }

    template <std::derived_from<TData> SubT, class IdOrKey>
    bool TryGet(const IdOrKey& idOrKey, const SubT*& data) const
    {
        data = Get<SubT>(idOrKey);
        return data != nullptr;
    }

    /// The first row, which is all that a table of settings has.
    const TData* Common() const { return datas.empty() ? nullptr : datas.front().get(); }

    bool TryCommon(const TData*& data) const
    {
        data = Common();
        return data != nullptr;
    }

    /// Calls `func` with each index and row: also with null rows, and with those that it appends.
    void ForEach(const Engine::Action<int, const TData*>& func) const
    {
        for (std::size_t index = 0; func && index < datas.size(); ++index)
            func(static_cast<int>(index), datas[index].get());
    }

    std::vector<const DataSOBase*> Datas() const override
    {
        std::vector<const DataSOBase*> rows;
        rows.reserve(datas.size());
        for (const auto& row : datas)
            rows.push_back(row.get());
        return rows;
    }

    std::string_view InspectorName() const override { return Engine::TypeOf<TData>().name; }

    /// Appends a new row.
    virtual void AddData() { AddRow<TData>(); }

    /// For an import: fills the table from its source.
    virtual void LoadData() {}

    /// For an import: the class of the row that `token` describes, or null for `TData` itself.
    virtual const Engine::Type* ParseSubtype(const nlohmann::ordered_json& /*token*/) const
    {
        return nullptr;
    }

    void RemoveData(int index)
    {
        if (index >= 0 && index < std::ssize(datas))
            datas.erase(datas.begin() + index);
    }

    /// Removes every row with that id.
    void Remove(int id)
    {
        std::erase_if(datas, [id](const auto& row) { return row && row->id == id; });
    }

protected:
    DataSOConfigBase() = default;

    template <std::derived_from<TData> SubT>
    void AddRow()
    {
        datas.emplace_back(std::make_unique<SubT>())->assetName = Engine::TypeOf<SubT>().name;
    }

    /// The `LoadData` of a table that is filled by hand.
    void ManualHint() const {}

private:
    template <class Field, class Wanted>
    const TData* Find(Field DataSOBase::*field, Wanted wanted) const
    {
        for (const auto& row : datas)
        {
            if (row && (*row).*field == wanted)
                return row.get();
        }
        return nullptr;
    }

    ORVANE_TYPE(DataSOConfigBase, IDataSO, datas)
};

} // namespace Orvane::inline Data
