#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Orvane
{

/// Scrambles one stream of bytes by adding the units of a key in turn. It hides nothing from a determined
/// reader. An empty key changes nothing.
class BinaryEncryption
{
public:
    explicit BinaryEncryption(std::vector<std::int16_t> key) : m_EncryptKey(std::move(key)) {}

    std::uint8_t Encode(std::uint8_t inputByte) { return static_cast<std::uint8_t>(inputByte + NextUnit()); }
    std::uint8_t Decode(std::uint8_t inputByte) { return static_cast<std::uint8_t>(inputByte - NextUnit()); }

    /// Starts again at the first unit.
    void Reset() { m_OffsetKey = 0; }

private:
    int NextUnit() { return m_EncryptKey.empty() ? 0 : m_EncryptKey[m_OffsetKey++ % m_EncryptKey.size()]; }

    std::vector<std::int16_t> m_EncryptKey;
    std::size_t m_OffsetKey = 0;
};

} // namespace Orvane
