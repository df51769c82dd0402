#include "kernel/net/NetCmdUtils.h"
#include "kernel/net/cipher/NetEncryptUtils.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{
namespace
{

using Bytes = std::vector<std::uint8_t>;
using testing::ElementsAreArray;

class CipherTest : public KernelTest
{
protected:
    CipherTest() { EXPECT_TRUE(NetEncryptUtils::SetKey("0123456789abcdefXY")); }
};

TEST_F(CipherTest, EnciphersACommandBodyWithTheKeySetting)
{
    NetCmdBase cmd;
    cmd.SetCmd(0x8064, 1);
    const Bytes data = {'a', 'b', 'c'};
    const Bytes body = NetCmdUtils::CmdToByte(cmd, data);
    ASSERT_EQ(body, Bytes({0x64, 0x00, 0x01, 0x00, 0x61, 0x62, 0x63}));
    Bytes enciphered;
    ASSERT_EQ(NetEncryptUtils::BM53Cipher(body, static_cast<int>(body.size()), enciphered), 16);
    EXPECT_THAT(enciphered, ElementsAreArray({0x3A, 0x49, 0x27, 0x8D, 0x9D, 0x19, 0x15, 0x7B, 0x70, 0x1D,
                                              0x89, 0xB5, 0x93, 0xF4, 0x8A, 0x2F}));

    Bytes deciphered;
    ASSERT_EQ(NetEncryptUtils::BM53InvCipher(enciphered, 16, deciphered), 16);
    Bytes expected = body;
    expected.resize(16, 0);
    EXPECT_EQ(deciphered, expected);
    EXPECT_EQ(m_Console.Count("0123456789abcdef"), 0);
}

TEST_F(CipherTest, AddsZeroBytesUpToWholeBlocks)
{
    const struct
    {
        int size, enciphered, deciphered;
    } cases[] = {{0, 16, 0}, {15, 16, 0}, {16, 32, 16}, {17, 32, 16}, {33, 48, 32}};
    const Bytes input(40, 0x5A);
    for (const auto& [size, enciphered, deciphered] : cases)
    {
        Bytes output;
        EXPECT_EQ(NetEncryptUtils::BM53Cipher(input, size, output), enciphered) << size;
        EXPECT_EQ(output.size(), static_cast<std::size_t>(enciphered)) << size;
        EXPECT_EQ(NetEncryptUtils::BM53InvCipher(input, size, output), deciphered) << size;
    }
}

TEST_F(CipherTest, EnciphersEachBlockOnItsOwn)
{
    Bytes input(32, 7);
    Bytes output;
    NetEncryptUtils::BM53Cipher(input, 32, output);
    ASSERT_EQ(output.size(), 48u);
    EXPECT_TRUE(std::equal(output.begin(), output.begin() + 16, output.begin() + 16));
}

TEST_F(CipherTest, MatchesThePublishedExample)
{
    const std::string key = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 'X', 'Y'};
    ASSERT_TRUE(NetEncryptUtils::SetKey(key));
    const Bytes plain = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                         0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    Bytes output;
    NetEncryptUtils::BM53Cipher(plain, 16, output);
    EXPECT_THAT(Bytes(output.begin(), output.begin() + 16),
                ElementsAreArray({0x69, 0xC4, 0xE0, 0xD8, 0x6A, 0x7B, 0x04, 0x30, 0xD8, 0xCD, 0xB7, 0x80,
                                  0x70, 0xB4, 0xC5, 0x5A}));
}

TEST_F(CipherTest, RefusesBadSizesAndShortKeys)
{
    const Bytes input(8, 1);
    Bytes output{1};
    EXPECT_EQ(NetEncryptUtils::BM53Cipher(input, -1, output), 0);
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(NetEncryptUtils::BM53Cipher(input, 9, output), 0);
    EXPECT_EQ(NetEncryptUtils::BM53InvCipher(input, 9, output), 0);
    EXPECT_FALSE(NetEncryptUtils::SetKey("tiny-key"));
    EXPECT_EQ(m_Console.Errors().size(), 4u);
    EXPECT_EQ(m_Console.Count("tiny-key"), 0);

    // The earlier key stays.
    EXPECT_EQ(NetEncryptUtils::BM53Cipher(input, 8, output), 16);
}

} // namespace
} // namespace Orvane::Tests
