#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/Singleton.h"

#include <stdexcept>

namespace Orvane
{

/// The base of a singleton that keeps records under ids of 0 or more; 0 is the record that is common to all.
///
/// `Data` is a value or a `shared_ptr`, and its default value stands for no record. Not synchronised.
template <class Manager, class Data>
class NetDataManager : public Singleton<Manager>
{
public:
    static constexpr int mc_CommonID = 0;

    void Initialize() {}
    void Exit() { Clear(); }

    void Clear()
    {
        m_Datas.clear();
        ++m_Version;
    }

    bool ExistData(int id) const { return m_Datas.contains(id); }

    /// A negative or repeated id logs an error and changes nothing.
    void AddData(int id, Data data)
    {
        if (id < 0 || ExistData(id))
            return LogManager::FormatError("NetDataManager repeat to add the data( {0} ) or invalid!", id);
        m_Datas.try_emplace(id, std::move(data));
        ++m_Version;
    }

    bool GetData(int id, Data& data) const
    {
        data = GetData(id);
        return ExistData(id);
    }

    Data GetData(int id) const
    {
        const auto found = m_Datas.find(id);
        return found != m_Datas.end() ? found->second : Data{};
    }

    bool GetCommonData(Data& data) const { return GetData(mc_CommonID, data); }
    Data GetCommonData() const { return GetData(mc_CommonID); }

    /// Visits the records in the order of adding. If `func` throws, adds or clears, that is logged and ends
    /// it.
    void ForEach(const Engine::Action<int, Data>& func) const
    {
        try
        {
            const unsigned version = m_Version;
            for (const auto& [id, data] : m_Datas)
            {
                func(id, data);
                if (m_Version != version)
                    throw std::logic_error("The records were changed during the walk.");
            }
        }
        catch (...)
        {
            LogManager::Error("NetDataManager for each data exception: " +
                              Engine::DescribeCurrentException());
        }
    }

protected:
    Engine::OrderedMap<int, Data> m_Datas;

private:
    unsigned m_Version = 0;
};

} // namespace Orvane
