/*
 * Writes a record of three integers as text with commas and reads it back: "5,10,99" gives the id
 * 5, the number 10 and the limit 99. Input that cannot be read is logged.
 */
#include "kernel/data/CoreRes.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/StringConverter.h"

namespace Orvane
{

using namespace Engine;

std::string CoreRes::Element::ToString() const
{
    return fmt::format("{},{},{}", id, number, limit);
}

void CoreRes::Element::Parse(std::string_view content)
{
    if (content.empty())
        return LogManager::Error("CoreRes parse content is null!");

    const std::vector<std::string> items = StringConverter::ParseList(content, ',');
    // Items after the third are ignored.
    if (items.size() < 3)
        return LogManager::FormatError("The length of the coreRes content parsing is too short: {0}",
                                       items.size());

    const auto readID = ParseNumber<int>(items[0]);
    const auto readNumber = ParseNumber<int>(items[1]);
    const auto readLimit = ParseNumber<int>(items[2]);
    if (!readID || !readNumber || !readLimit)
        return LogManager::FormatError("CoreRes parse content is not three integers: {0}", content);

    // Assigned only once all three have been read, so a failed parse leaves the element as it was.
    id = *readID;
    number = *readNumber;
    limit = *readLimit;
}

} // namespace Orvane
