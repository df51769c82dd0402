#pragma once

#include <cstdint>
#include <vector>

namespace Orvane
{

/// The one source of the unique ids by which entities and effects are addressed. Any thread may draw.
class UniqueIdentifyManager
{
public:
    /// Never 0. After 4294967294 the ids start again at 1.
    static std::uint32_t GenerateID();

    /// None for a count below 1.
    static std::vector<std::uint32_t> GenerateID(int count);

    /// The latest id that was handed out or given to `Refresh`.
    static std::uint32_t CurrentID();

    /// Makes the next id 1, for a full restart of the world.
    static void Reset();

    /// Moves the source past an id that is in use, such as one from a loaded map. It never moves back.
    static void Refresh(std::uint32_t uniqueID);
};

} // namespace Orvane
