#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Orvane
{

/// Hands out the unique ids of buildings that the client makes itself, above every stored one.
class BuildingIDGenerator
{
public:
    BuildingIDGenerator() = delete;

    /// The id after this one is 1 again.
    static constexpr std::uint32_t ms_MaxID = 0xFFFFFFFEu;

    /// The next id; draw ids from one thread.
    static std::uint32_t GenerateID();
    /// `count` ids one after the other, or nothing for a count below 1.
    static std::optional<std::vector<std::uint32_t>> GenerateID(int count);

    /// The latest id handed out or refreshed.
    static std::uint32_t CurrentID();

    /// Starts again at 1.
    static void Reset();

    /// Ids made afterwards lie above `uniqueID`; a smaller one changes nothing.
    static void Refresh(std::uint32_t uniqueID);
};

} // namespace Orvane
