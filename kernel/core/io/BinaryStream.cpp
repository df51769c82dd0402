/*
 * Turns numbers and texts into little-endian bytes and back. Numbers are read through ReadText
 * too, which checks the length and moves the position, so one bounds check serves both.
 */
#include "kernel/core/io/BinaryStream.h"

#include "engine/base/Text.h"

#include <climits>
#include <stdexcept>
#include <utility>

namespace Orvane
{

using namespace Engine;

std::string_view BinaryReader::ReadText(std::int64_t length)
{
    // The sizes are compared as signed numbers, and before subspan, whose behaviour past the end
    // is undefined.
    if (length < 0 || length > std::ssize(m_Rest))
        throw std::out_of_range(fmt::format("Cannot read {} bytes where {} remain.", length, m_Rest.size()));
    return AsText(std::exchange(m_Rest, m_Rest.subspan(length)).first(length));
}

std::uint64_t BinaryReader::ReadBits(std::size_t size)
{
    const std::span<const std::uint8_t> bytes = AsBytes(ReadText(static_cast<std::int64_t>(size)));
    std::uint64_t bits = 0;
    // The lowest byte comes first: the bytes 0x34 and 0x12 give 0x1234.
    for (std::size_t i = 0; i < size; ++i)
        bits |= std::uint64_t{bytes[i]} << (i * CHAR_BIT);
    return bits;
}

void BinaryWriter::WriteShortCount(std::size_t count)
{
    if (!std::in_range<std::int16_t>(count))
        throw std::length_error(fmt::format("A length of {} does not fit in 16 bits.", count));
    Write(static_cast<std::int16_t>(count));
}

void BinaryWriter::WriteShortText(std::string_view text)
{
    // The count goes first and throws if the text is too long, so no part of that text is written
    // then.
    WriteShortCount(text.size());
    WriteText(text);
}

void BinaryWriter::WriteBits(std::uint64_t bits, std::size_t size)
{
    // Just the low bytes are kept: -2 as 16 bits gives 0xFE and 0xFF, which a 16-bit signed read
    // turns back into -2.
    for (std::size_t i = 0; i < size; ++i)
        m_Bytes.push_back(static_cast<std::uint8_t>(bits >> (i * CHAR_BIT)));
}

} // namespace Orvane
