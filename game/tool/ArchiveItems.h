#pragma once

#include "engine/math/Vector.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// The items of one record of an archive line: the parts between "_", trimmed, empty ones dropped. Each read
/// names the item it wants; the first item that is not a number of the wanted kind, or a float that is not
/// finite, marks the whole record as bad, and the caller then skips it.
class ArchiveItems
{
public:
    /// The text must outlive the reader.
    explicit ArchiveItems(std::string_view text);

    std::size_t Count() const { return m_Items.size(); }
    bool IsBad() const { return m_Bad; }

    int Int(std::size_t index);
    std::uint32_t UInt(std::size_t index);
    std::uint64_t UInt64(std::size_t index);
    float Float(std::size_t index);

    /// "x,y", in parentheses or not; each part goes to the nearest integer.
    Engine::Vector2Int Cell(std::size_t index);
    /// "x,y,z", in parentheses or not.
    Engine::Vector3 Direction(std::size_t index);

    /// A cell or direction text in the same forms, for the JSON caches; false when it does not read.
    static bool ReadCell(std::string_view text, Engine::Vector2Int& cell);
    static bool ReadDirection(std::string_view text, Engine::Vector3& direction);

private:
    template <class T>
    T Number(std::size_t index);

    std::vector<std::string_view> m_Items;
    bool m_Bad = false;
};

} // namespace Orvane
