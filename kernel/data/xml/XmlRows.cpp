#include "kernel/data/xml/XmlRows.h"

#include "kernel/core/log/LogManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

std::string_view WithoutTypeSuffix(std::string_view tag)
{
    for (const std::string_view suffix : {"_i", "_s", "_f", "_l", "_m"})
    {
        if (tag.size() > suffix.size() && tag.ends_with(suffix))
            return tag.substr(0, tag.size() - suffix.size());
    }
    return tag;
}

} // namespace

int XmlRowReader::ReadIntegerKey(const XmlElement& element)
{
    const std::string text = element.RequiredText();
    if (const auto key = ParseNumber<int>(text))
        return *key;
    throw XmlError(fmt::format("The key '{}' is no integer.", text));
}

bool XmlRowReader::HasKey(const XmlElement& row, int number) const
{
    if (!row.children.empty())
        return true;
    if (refusesEmptyRows)
        throw XmlError(fmt::format("Row {} has no key.", number));
    LogManager::FormatWarning("Empty row in row NO.{0} of {1}", number, Source());
    return false;
}

XmlColumns XmlRowReader::ReadColumns(const XmlElement& row) const
{
    XmlColumns columns;
    for (std::size_t index = 1; index < row.children.size(); ++index)
    {
        const XmlElement& column = row.children[index];
        const std::string_view name = dropsTypeSuffixes ? WithoutTypeSuffix(column.tag) : column.tag;
        if (!columns.try_emplace(name, Trim(column.text.value_or(""))).second)
            ReportRepeat(fmt::format("Key {0} already exist, index {1} of {2}.", column.tag, index,
                                     column.ToString()));
    }
    return columns;
}

void XmlRowReader::ReportRepeatedKey(std::string_view key) const
{
    ReportRepeat(fmt::format("Key {0} already exist, in {1}.", key, Source()));
}

void XmlRowReader::ReportRepeat(std::string_view message) const
{
    if (repeatsAreErrors)
        LogManager::Error(message);
    else
        LogManager::Warning(message);
}

} // namespace Orvane
