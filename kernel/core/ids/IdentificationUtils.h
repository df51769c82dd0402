#pragma once

#include <cstdint>
#include <string>

namespace Orvane
{

/// Packed and random ids. Any thread may use them.
class IdentificationUtils
{
public:
    static constexpr int mc_MinorBits = 16;

    /// `minorID` plus `majorID` shifted left by `bit` modulo 32. The sum wraps.
    static std::uint32_t EncodeRelativeID(std::uint32_t majorID, std::uint32_t minorID,
                                          int bit = mc_MinorBits);

    /// The minor id that `EncodeRelativeID` was given.
    static std::uint32_t DecodeRelativeID(std::uint32_t majorID, std::uint32_t relativeID,
                                          int bit = mc_MinorBits);

    /// Sixty random bits below the four bits 0100, and so always positive.
    static std::int64_t GenerateIntID();

    /// Up to sixteen lower-case hexadecimal digits, from chance and the time of day.
    static std::string GenerateStringID();
};

} // namespace Orvane
