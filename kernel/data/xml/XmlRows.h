#pragma once

#include "engine/base/Text.h"
#include "kernel/data/xml/XmlElement.h"

namespace Orvane
{

/// The trimmed texts of one row, by column name.
using XmlColumns = Engine::OrderedMap<std::string, std::string>;

template <class Key>
using XmlRows = Engine::OrderedMap<Key, XmlColumns>;

/// Reads a table: every child of the root is a row, whose first child holds its key and whose others are its
/// columns. Of repeated keys and columns the first stays, and the repeat is logged.
struct XmlRowReader
{
    const XmlElement& table;
    std::optional<std::string> source; ///< Names the table in messages; by default its whole text does.
    bool dropsTypeSuffixes = false;    ///< The column "speed_f" is named "speed".
    bool refusesEmptyRows = false;     ///< They throw `XmlError`, where otherwise they are logged.
    bool repeatsAreErrors = false;

    /// `readKey` takes the key's element and gives an optional key; a row without one is skipped.
    template <class Key, class ReadKey>
    void Read(XmlRows<Key>& rows, const ReadKey& readKey) const
    {
        int number = 0;
        for (const XmlElement& row : table.children)
        {
            const std::optional<Key> key =
                HasKey(row, ++number) ? readKey(row.children.front()) : std::optional<Key>();
            if (!key)
                continue;
            if (rows.contains(*key))
                ReportRepeatedKey(Engine::ToText(*key));
            else
                rows[*key] = ReadColumns(row);
        }
    }

    /// Throws `XmlError` unless the element's text is a 32-bit integer.
    static int ReadIntegerKey(const XmlElement& element);

private:
    bool HasKey(const XmlElement& row, int number) const;
    XmlColumns ReadColumns(const XmlElement& row) const;
    void ReportRepeatedKey(std::string_view key) const;
    void ReportRepeat(std::string_view message) const;
    std::string Source() const { return source ? *source : table.ToString(); }
};

} // namespace Orvane
