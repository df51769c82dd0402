/*
 * Enciphers and deciphers byte buffers with AES-128 under one process-wide key. Both directions
 * check the requested size against the input, work out an output length in whole blocks and hand
 * over to Run, which copies the input into a zero-filled output and transforms that copy in place.
 * The key sits in a single CipherState, filled at construction from the build's setting. Run,
 * SetKey and HasKey each hold the state's lock, so a key cannot change in the middle of a run.
 */
#include "kernel/net/cipher/NetEncryptUtils.h"

#include "engine/base/Immortal.h"
#include "kernel/core/log/LogManager.h"

#include <array>
#include <memory>
#include <mutex>
#include <openssl/evp.h>

namespace Orvane
{

using namespace Engine;

namespace
{

using Key = std::array<std::uint8_t, NetEncryptUtils::mc_BlockSize>;
using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

struct CipherState
{
    std::mutex lock;
    bool hasKey = false;
    Key key{};

    // A build setting shorter than one block is refused here without a log entry, and hasKey stays
    // false until SetKey brings a longer text.
    CipherState() { Store(ORVANE_NET_CIPHER_KEY); }

    bool Store(std::string_view text)
    {
        // The length is checked before a byte is written, so a refused text leaves the earlier key
        // in use.
        if (text.size() < key.size())
            return false;
        for (std::size_t index = 0; index < key.size(); ++index)
            key[index] = static_cast<std::uint8_t>(text[index]);
        hasKey = true;
        return true;
    }
};

CipherState& State()
{
    return Immortal<CipherState>();
}

bool IsUsable(std::span<const std::uint8_t> input, int size, std::string_view operation)
{
    if (size < 0 || static_cast<std::size_t>(size) > input.size())
    {
        LogManager::FormatError("NetEncryptUtils {0} size( {1} ) is outside the input( {2} )!", operation,
                                size, input.size());
        return false;
    }
    return true;
}

/// Runs whole blocks through the cipher in ECB mode without padding.
void Transform(const Key& key, bool encipher, std::span<std::uint8_t> blocks)
{
    const Context context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int written = 0;
    const bool done = context &&
                      EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr,
                                        encipher ? 1 : 0) == 1 &&
                      EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1 &&
                      EVP_CipherUpdate(context.get(), blocks.data(), &written, blocks.data(),
                                       static_cast<int>(blocks.size())) == 1;
    if (!done || written != static_cast<int>(blocks.size()))
        throw std::runtime_error("The block cipher failed.");
}

int Run(std::span<const std::uint8_t> input, int length, int copied, bool encipher,
        std::vector<std::uint8_t>& output)
{
    CipherState& state = State();
    const std::lock_guard guard(state.lock);
    if (!state.hasKey)
    {
        LogManager::Error("NetEncryptUtils has no key of 16 characters or more!");
        output.clear();
        return 0;
    }
    // The zeros beyond `copied` are the padding: 20 bytes in an output of 32 leave 12 zeros at the
    // end.
    output.assign(static_cast<std::size_t>(length), 0);
    std::copy_n(input.begin(), copied, output.begin());
    Transform(state.key, encipher, output);
    return length;
}

} // namespace

bool NetEncryptUtils::SetKey(std::string_view key)
{
    CipherState& state = State();
    const std::lock_guard guard(state.lock);
    if (state.Store(key))
        return true;
    LogManager::FormatError("NetEncryptUtils key setting is shorter than {0} characters!", mc_BlockSize);
    return false;
}

bool NetEncryptUtils::HasKey()
{
    CipherState& state = State();
    const std::lock_guard guard(state.lock);
    return state.hasKey;
}

int NetEncryptUtils::BM53Cipher(std::span<const std::uint8_t> input, int size,
                                std::vector<std::uint8_t>& output)
{
    // `input` must not view `output`, whose contents are gone before Run copies.
    output.clear();
    if (!IsUsable(input, size, "cipher"))
        return 0;
    // One block is added even to whole blocks: 5 bytes give 16, and 16 give 32.
    const int length = size / mc_BlockSize * mc_BlockSize + mc_BlockSize;
    return Run(input, length, size, true, output);
}

int NetEncryptUtils::BM53InvCipher(std::span<const std::uint8_t> input, int size,
                                   std::vector<std::uint8_t>& output)
{
    output.clear();
    if (!IsUsable(input, size, "inverse cipher"))
        return 0;
    // Rounds down: 35 gives 32, and the last 3 bytes are left out.
    const int length = size / mc_BlockSize * mc_BlockSize;
    return Run(input, length, length, false, output);
}

} // namespace Orvane
