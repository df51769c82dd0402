/*
 * Holds the error exits of the header's templates: invalid input and failed streams are logged,
 * while bad ranges and unparsable bytes throw.
 */
#include "kernel/net/proto/ProtobufUtils.h"

namespace Orvane
{

void ProtobufUtils::LogInvalidDecode()
{
    LogManager::Error("ProtobufUtils decode parameter is invalid!");
}

void ProtobufUtils::LogInvalidEncode()
{
    LogManager::Error("ProtobufUtils encode message or stream is null!");
}

void ProtobufUtils::RequireRange(std::size_t size, std::size_t index, int length)
{
    // The first test keeps `size - index` from wrapping. With size 10, index 8 and length 3, 3 > 2
    // throws.
    if (index > size || static_cast<std::size_t>(length) > size - index)
        throw ProtobufError("ProtobufUtils decode range runs past the end of the bytes!");
}

void ProtobufUtils::FailParse(const std::string& typeName)
{
    throw ProtobufError("ProtobufUtils failed to parse " + typeName + "!");
}

} // namespace Orvane
