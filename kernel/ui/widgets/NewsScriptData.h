#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Asset.h"
#include "kernel/data/tables/tbtxttagSOConfig.h"

#include <optional>

namespace Orvane
{

/// One column of the news screen.
struct ColumnData
{
    /// After a refresh, the row's `index`.
    int id = 0;
    std::string color;
    std::string name;
    int dir = 0;
    Engine::Ref<Engine::Sprite> icon;
    Engine::Ref<Engine::Sprite> bg;
    /// The id of the row that made the entry, which later refreshes match its pictures by; not stored.
    std::optional<int> rowID;

    ORVANE_TYPE(ColumnData, void, id, color, name, dir, icon, bg)
};

/// The columns of the news screen: names, colours and directions from the column table, pictures from the
/// designers, which survive each refresh.
class NewsScriptData final : public Engine::Asset
{
public:
    std::vector<ColumnData> ColumnSprites;

    /// Rebuilds the columns when the table has arrived.
    void LoadData();

private:
    void ApplyData(const tbtxttagSOConfig& config);

    ORVANE_TYPE(NewsScriptData, Engine::Asset, ColumnSprites)
};

} // namespace Orvane
