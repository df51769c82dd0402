#pragma once

#include "kernel/data/DataSOManager.h"
#include "tests/support/TestContent.h"

namespace Orvane::Tests
{

/// Test content with configuration tables, which `DataSOManager` then loads as it does in the app.
///
///     TestTables().Table<GridSOConfig>(R"([{"id": 1, "width": 40}])").Install(m_Content.Path());
///
/// `Get` works at once; `AsyncGet` needs `PumpUntil`, unless a `Get` came first.
class TestTables : public TestContent
{
public:
    /// `rows` is a JSON array. `members` are the table's own, as in `"rangeLayer": 2`.
    template <std::derived_from<IDataSO> T>
    TestTables& Table(std::string_view rows, std::string_view members = {})
    {
        const Engine::Type& type = Engine::TypeOf<T>();
        Add(DataSOManager::ConvertKey(type),
            fmt::format(R"({{"$type": "{}", "datas": {}{}{}}})", type.fullName, rows,
                        members.empty() ? "" : ", ", members));
        return *this;
    }
};

} // namespace Orvane::Tests
