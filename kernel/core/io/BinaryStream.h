#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Reads little-endian numbers and texts from bytes that outlive it. Reading past the end, or a negative
/// length, throws `std::out_of_range`.
class BinaryReader
{
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : m_Rest(bytes) {}

    template <std::integral T>
    T Read()
    {
        return static_cast<T>(ReadBits(sizeof(T)));
    }

    std::string_view ReadText(std::int64_t length);

    /// A text after its signed 16-bit length.
    std::string_view ReadShortText() { return ReadText(Read<std::int16_t>()); }

private:
    std::uint64_t ReadBits(std::size_t size);

    std::span<const std::uint8_t> m_Rest;
};

/// Writes what `BinaryReader` reads.
class BinaryWriter
{
public:
    template <std::integral T>
    void Write(T value)
    {
        WriteBits(static_cast<std::uint64_t>(value), sizeof(T));
    }

    void WriteText(std::string_view text) { m_Bytes.insert(m_Bytes.end(), text.begin(), text.end()); }

    /// These two throw `std::length_error` above 32767.
    void WriteShortCount(std::size_t count);
    void WriteShortText(std::string_view text);

    const std::vector<std::uint8_t>& Written() const { return m_Bytes; }

private:
    void WriteBits(std::uint64_t bits, std::size_t size);

    std::vector<std::uint8_t> m_Bytes;
};

} // namespace Orvane
