#include "kernel/ui/widgets/NewsScriptData.h"

#include "engine/base/Console.h"
#include "kernel/data/DataSOManager.h"

#include <map>

namespace Orvane
{

using namespace Engine;

void NewsScriptData::LoadData()
{
    // The loader logs a table that cannot be loaded, and then does not call back.
    DataSOManager::AsyncGet<tbtxttagSOConfig>(
        DataFunc<tbtxttagSOConfig>(this, [this](const tbtxttagSOConfig& config) { ApplyData(config); }));
}

void NewsScriptData::ApplyData(const tbtxttagSOConfig& config)
{
    // Entries of the asset are known by their id; those of an earlier refresh by the row that made them.
    std::map<int, const ColumnData*> earlier;
    for (const ColumnData& column : ColumnSprites)
        earlier.try_emplace(column.rowID.value_or(column.id), &column);

    int highest = -1;
    config.ForEach([&](int position, const tbtxttagSOData*) { highest = std::max(highest, position); });
    if (highest < 0)
    {
        ColumnSprites.clear();
        Console::Warning("[NewsScriptData] tbtxttagSOConfig 没有数据！");
        return;
    }

    std::vector<ColumnData> columns(static_cast<std::size_t>(highest) + 1);
    config.ForEach([&](int position, const tbtxttagSOData* row) {
        if (position < 0 || position >= int(columns.size()))
            return Console::Warning(fmt::format("[NewsScriptData] 索引越界：index={}", position));
        if (!row)
            return;
        ColumnData& column = columns[static_cast<std::size_t>(position)];
        column.id = row->index;
        column.name = row->name;
        column.color = row->line;
        column.dir = row->direction;
        column.rowID = row->id;
        if (const auto found = earlier.find(row->id); found != earlier.end())
        {
            column.icon = found->second->icon;
            column.bg = found->second->bg;
        }
    });
    ColumnSprites = std::move(columns);
}

} // namespace Orvane
