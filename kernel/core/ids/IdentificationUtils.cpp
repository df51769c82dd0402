/*
 * Packs two ids into one number and draws random ids from UUIDs. Encoding and decoding share one
 * shift, so they undo each other as long as both get the same major id and bit.
 */
#include "kernel/core/ids/IdentificationUtils.h"

#include "engine/base/DateTime.h"

#include <boost/uuid/random_generator.hpp>
#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr std::uint32_t mc_IDBits = 32;

/// A UUID's first three fields are 32, 16 and 16 bits wide; these are their bytes, last field first.
constexpr int mc_IntIDBytes[] = {6, 7, 4, 5, 0, 1, 2, 3};

std::uint32_t ShiftMajor(std::uint32_t majorID, int bit)
{
    // C++ leaves a shift by 32 or more undefined, hence the modulo. The cast comes first, so a
    // negative bit also lands in 0 to 31: -16 becomes 16.
    return majorID << (static_cast<std::uint32_t>(bit) % mc_IDBits);
}

} // namespace

std::uint32_t IdentificationUtils::EncodeRelativeID(std::uint32_t majorID, std::uint32_t minorID, int bit)
{
    return minorID + ShiftMajor(majorID, bit);
}

std::uint32_t IdentificationUtils::DecodeRelativeID(std::uint32_t majorID, std::uint32_t relativeID, int bit)
{
    // Major 3 and minor 5 at bit 16 encode to 196613, and taking 196608 away gives 5 again.
    return relativeID - ShiftMajor(majorID, bit);
}

std::int64_t IdentificationUtils::GenerateIntID()
{
    const boost::uuids::uuid uuid = boost::uuids::random_generator()();
    std::uint64_t id = 0;
    for (const int index : mc_IntIDBytes)
        id = id << CHAR_BIT | uuid.data[index];
    return static_cast<std::int64_t>(id);
}

std::string IdentificationUtils::GenerateStringID()
{
    std::uint64_t product = 1;
    // The added 1 keeps a zero byte from wiping out the product.
    for (const std::uint8_t byte : boost::uuids::random_generator()())
        product *= byte + 1u;
    return fmt::format("{:x}", product - static_cast<std::uint64_t>(DateTime::Now().Ticks()));
}

} // namespace Orvane
