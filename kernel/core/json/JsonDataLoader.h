#pragma once

#include "engine/base/Event.h"
#include "kernel/core/json/JsonParsers.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"
#include "kernel/core/runtime/Singleton.h"

namespace Orvane
{

/// Base of the singletons that turn the table "Json/<DataFilename>.json" into records by id. The table loads
/// in the background: until it is there, lookups find nothing and requests with a callback are held back.
/// Main thread only.
template <class Loader, class Record>
class JsonDataLoader : public Singleton<Loader>
{
public:
    using Loaded = Engine::Action<const Record&>;
    using Visitor = Engine::Action<int, const Record&>;

    /// The id of the record with what concerns the whole table.
    static constexpr int mc_CommonID = 0;

    bool IsFilling() const { return m_Filling; }
    int Count() const { return static_cast<int>(m_Datas.size()); }
    std::string GetFilename() const { return DataFilename() + ".json"; }

    bool ExistData(int id) const { return id >= 0 && !m_Filling && m_Datas.contains(id); }

    /// The default value when there is no such record.
    Record GetData(int id) const { return ExistData(id) ? m_Datas.find(id)->second : Record(); }

    bool GetData(int id, Record& data) const
    {
        data = GetData(id);
        return ExistData(id);
    }

    Record GetCommonData() const { return GetData(mc_CommonID); }
    bool GetCommonData(Record& data) const { return GetData(mc_CommonID, data); }

    /// For a missing record an error is logged and `func` is never called.
    void GetDataAsync(int id, Loaded func)
    {
        if (func && id >= 0 && !Serve(id, func))
            LogManager::FormatError("JsonDataLoader can't find the data: {0}", id);
    }

    void GetCommonDataAsync(Loaded func)
    {
        if (func && !Serve(mc_CommonID, func))
            LogManager::Error("JsonDataLoader can't find the common data");
    }

    /// In the order of the table. An exception is logged and ends the walk.
    void ForEach(Visitor func)
    {
        if (func && m_Filling)
            m_AwaitFE.push_back(std::move(func));
        else if (func)
            Visit(func);
    }

    /// Drops the records and the held-back requests. A fill that is under way goes on.
    void Exit()
    {
        ExitImpl();
        m_AwaitFE.clear();
        m_Awaits.clear();
        m_Datas.clear();
    }

protected:
    void InitInstance() override
    {
        FillDatasAsync();
        InitializeImpl();
    }

    /// Runs after the fill has begun, which is after its end only if the table was cached.
    virtual void InitializeImpl() {}
    virtual void ExitImpl() {}

    /// With the empty name the loader never fills.
    virtual std::string DataFilename() const { return {}; }

    /// Stores the record of one row in `m_Datas`. An exception is logged and skips the row.
    virtual void AddData(int /*id*/, const Engine::Json& /*token*/) {}

    /// Whether a row of that id was taken already; a loader that keys its records otherwise says so here.
    virtual bool ExistRow(int id) const { return m_Datas.contains(id); }

    Engine::OrderedMap<int, Record> m_Datas;

private:
    void FillDatasAsync()
    {
        const std::string name = DataFilename();
        JsonAddressParser::GetAsync(name, [this, name](const SharedJsonTable& table) {
            table->ForEach([this](int id, const Engine::Json& token) { AddEntry(id, token); });
            m_Filling = false;
            MainThreadInvoker::Invoke([name] { JsonAddressParser::Remove(name); });
            HandOut();
        });
    }

    void AddEntry(int id, const Engine::Json& token)
    {
        if (id < 0 || ExistRow(id))
            return LogManager::FormatError("JsonDataLoader repeat to add the data( {0} ) or null data!", id);
        try
        {
            AddData(id, token);
        }
        catch (const std::exception& error)
        {
            LogManager::FormatError("JsonDataLoader add the data( {0} ) exception: {1}", id, error.what());
        }
    }

    void HandOut()
    {
        const auto requests = std::exchange(m_Awaits, {});
        const auto visitors = std::exchange(m_AwaitFE, {});
        if (m_Datas.empty())
            return;

        for (const auto& [id, callbacks] : requests)
        {
            if (ExistData(id))
                callbacks.Raise(GetData(id));
            else
                LogManager::FormatError("JsonDataLoader data not found when handle await callback: {0}", id);
        }
        for (const Visitor& visitor : visitors)
        {
            if (!Visit(visitor))
                break;
        }
    }

    /// False when the table is there and lacks the record.
    bool Serve(int id, const Loaded& func)
    {
        if (m_Filling)
            m_Awaits[id].Add(func);
        else if (ExistData(id))
            func(GetData(id));
        else
            return false;
        return true;
    }

    bool Visit(const Visitor& func) const
    {
        try
        {
            // A copy, since `func` may call `Exit`.
            for (const auto& [id, record] : Engine::OrderedMap<int, Record>(m_Datas))
                func(id, record);
            return true;
        }
        catch (const std::exception& error)
        {
            LogManager::FormatError("JsonDataLoader for each data exception: {0}", error.what());
            return false;
        }
    }

    bool m_Filling = true;
    std::vector<Visitor> m_AwaitFE;
    Engine::OrderedMap<int, Engine::Event<const Record&>> m_Awaits;
};

} // namespace Orvane
