/*
 * Splits one archive record into string views and turns them into numbers, cells and directions by
 * index. Typed reads go through Number, while Cell and Direction share their text readers with the
 * JSON caches, and those rest on ReadComponents. A failed read returns zeros and sets the bad
 * flag, which nothing here clears, so a caller can read every field first and check IsBad once at
 * the end.
 */
#include "game/tool/ArchiveItems.h"

#include "engine/base/Numeric.h"
#include "engine/base/Text.h"

#include <algorithm>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The finite numbers of a text of exactly `count` parts separated by ",", with optional parentheses.
bool ReadComponents(std::string_view text, std::size_t count, double* components)
{
    text = Trim(text);
    if (text.starts_with('(') && text.ends_with(')') && text.size() >= 2)
        text = text.substr(1, text.size() - 2);
    for (std::size_t index = 0; index < count; ++index)
    {
        const std::size_t stop = text.find(',');
        // A missing comma is allowed at the last part and nowhere else. With a count of 2, "4"
        // fails at index 0 and "4,5,6" fails at index 1.
        if ((stop == std::string_view::npos) != (index + 1 == count))
            return false;
        const std::optional<double> value = ParseNumber<double>(text.substr(0, stop));
        if (!value || !std::isfinite(*value))
            return false;
        components[index] = *value;
        text.remove_prefix(stop == std::string_view::npos ? text.size() : stop + 1);
    }
    return true;
}

} // namespace

ArchiveItems::ArchiveItems(std::string_view text)
{
    m_Items.reserve(static_cast<std::size_t>(std::ranges::count(text, '_')) + 1);
    while (true)
    {
        const std::size_t stop = text.find('_');
        // Dropping an empty part shifts the later ones down: "7__3" gives 7 at index 0 and 3 at
        // index 1.
        if (const std::string_view item = Trim(text.substr(0, stop)); !item.empty())
            m_Items.push_back(item);
        if (stop == std::string_view::npos)
            break;
        text.remove_prefix(stop + 1);
    }
}

template <class T>
T ArchiveItems::Number(std::size_t index)
{
    const std::optional<T> value = index < m_Items.size() ? ParseNumber<T>(m_Items[index]) : std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
    {
        if (value && std::isfinite(*value))
            return *value;
    }
    else if (value)
        return *value;
    m_Bad = true;
    return T();
}

int ArchiveItems::Int(std::size_t index)
{
    return Number<int>(index);
}

std::uint32_t ArchiveItems::UInt(std::size_t index)
{
    return Number<std::uint32_t>(index);
}

std::uint64_t ArchiveItems::UInt64(std::size_t index)
{
    return Number<std::uint64_t>(index);
}

float ArchiveItems::Float(std::size_t index)
{
    return Number<float>(index);
}

Vector2Int ArchiveItems::Cell(std::size_t index)
{
    Vector2Int cell(0);
    // ReadCell writes its output only on success, so a failed read returns (0, 0).
    if (index >= m_Items.size() || !ReadCell(m_Items[index], cell))
        m_Bad = true;
    return cell;
}

Vector3 ArchiveItems::Direction(std::size_t index)
{
    Vector3 direction(0.0f);
    if (index >= m_Items.size() || !ReadDirection(m_Items[index], direction))
        m_Bad = true;
    return direction;
}

bool ArchiveItems::ReadCell(std::string_view text, Vector2Int& cell)
{
    double components[2] = {};
    if (!ReadComponents(text, 2, components))
        return false;
    cell = Vector2Int(RoundToInt(components[0]), RoundToInt(components[1]));
    return true;
}

bool ArchiveItems::ReadDirection(std::string_view text, Vector3& direction)
{
    double components[3] = {};
    if (!ReadComponents(text, 3, components))
        return false;
    const Vector3 read(static_cast<float>(components[0]), static_cast<float>(components[1]),
                       static_cast<float>(components[2]));
    // The parts were finite as doubles, but one such as 1e300 does not fit a float, so the
    // narrowed values are checked again.
    if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z))
        return false;
    direction = read;
    return true;
}

} // namespace Orvane
