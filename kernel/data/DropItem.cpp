/*
 * Converts the text form of a drop item into the struct and hooks that parser into
 * `StringConverter`, at most once through `DataSORegister`.
 */
#include "kernel/data/DropItem.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

namespace Orvane::inline Data
{

using namespace Engine;

namespace
{

DropItem ParseDropItem(std::string_view text)
{
    DropItem item;
    const std::vector<std::string> parts = Engine::Split(text, '|');
    // "5|0.25" has two parts, so it gives the defaults: -1, 0.5 and (1,1).
    if (parts.size() < 3)
    {
        LogManager::Error("The length of the drop item should be at least 3");
        return item;
    }

    // An unreadable range becomes (0,0), not the default (1,1).
    if (!StringConverter::ParseVector2Int(parts[2], item.countRange))
        item.countRange = {0, 0};
    item.dropID = Engine::Value(parts[0]).To<int>();
    item.probability = Value(parts[1]).To<float>();
    return item;
}

} // namespace

void DropItem::RegisterParser()
{
    StringConverter::RegisterParser<DropItem>(&ParseDropItem);
}

void DataSORegister::Register()
{
    static bool once = true;
    if (std::exchange(once, false))
        DropItem::RegisterParser();
}

} // namespace Orvane::inline Data
