/*
 * Decrypts the input under a fixed key, first with its true length and then with a length that may
 * disagree with it.
 */
#include "kernel/net/cipher/NetEncryptUtils.h"
#include "tests/fuzz/targets/Fuzz.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orvane::Fuzz::Quiet();
    // A constant key makes a saved input repeat the same run.
    Orvane::NetEncryptUtils::SetKey("0123456789abcdefgh");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvane;
    return Fuzz::Feed([&] {
        std::vector<std::uint8_t> output;
        const int length = static_cast<int>(size);
        NetEncryptUtils::BM53InvCipher(Fuzz::Bytes(data, size), length, output);
        // The first byte picks a size that need not match the input.
        if (size > 0)
            NetEncryptUtils::BM53InvCipher(Fuzz::Bytes(data, size), data[0] * 16 - 1, output);
    });
}
