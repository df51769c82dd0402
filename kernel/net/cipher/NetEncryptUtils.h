#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Enciphers the bodies of the command protocol: AES-128 in ECB mode, each 16-byte block on its own, over the
/// data extended with zero bytes to whole blocks, always by at least one byte. Both ends share one key.
///
/// The key is a deployment setting: an 18-character text whose first 16 characters, one byte each, are the
/// key bytes. The build gives its value (`ORVANE_NET_CIPHER_KEY`), and `SetKey` may replace it at run time.
/// The key never reaches the log. Any thread may call these operations.
class NetEncryptUtils
{
public:
    static constexpr int mc_BlockSize = 16;
    static constexpr int mc_KeyLength = 18;

    /// Replaces the key setting. A text shorter than 16 characters is refused with a logged error.
    static bool SetKey(std::string_view key);
    static bool HasKey();

    /// Enciphers the first `size` bytes of `input` into (size / 16) · 16 + 16 bytes, which it also returns. A
    /// negative `size`, one beyond the input, or a missing key logs an error and gives 0 with no output.
    static int BM53Cipher(std::span<const std::uint8_t> input, int size, std::vector<std::uint8_t>& output);

    /// Deciphers the first (size / 16) · 16 bytes; a trailing partial block is ignored. The zero bytes added
    /// by `BM53Cipher` stay in place. Refuses the same arguments as `BM53Cipher`.
    static int BM53InvCipher(std::span<const std::uint8_t> input, int size,
                             std::vector<std::uint8_t>& output);
};

} // namespace Orvane
