/*
 * Checks the codecs that turn typed values into byte vectors and back. Encode returns the bytes,
 * while Decode reads at an index held by the caller and moves it past what it took. Numbers and
 * their conversion checks come first, then length-prefixed text and JSON tables.
 */
#include "kernel/net/NetObject.h"
#include "kernel/core/json/JsonTable.h"
#include "tests/support/KernelTest.h"

#include <stdexcept>

namespace Orvane::Tests
{
namespace
{

using NetObjectTest = KernelTest;
using Bytes = std::vector<std::uint8_t>;

TEST_F(NetObjectTest, ValuesRoundTripAndConvertWithChecks)
{
    EXPECT_EQ(NetInt8::Instance().Encode(-1), Bytes{255});
    std::size_t index = 0;
    EXPECT_EQ(std::get<std::int8_t>(NetInt8::Instance().Decode(Bytes{255}, index)), -1);
    EXPECT_EQ(index, 1u);

    index = 0;
    EXPECT_EQ(std::get<std::int32_t>(NetInt32::Instance().Decode(Bytes{1, 0, 0, 0}, index)), 1);
    EXPECT_EQ(NetDataUtils::BytesToIntBigEndian(Bytes{1, 0, 0, 0}), 16777216);
    EXPECT_EQ(NetDataUtils::BytesToIntLittleEndian(Bytes{1, 0, 0, 0}), 1);

    // The text is trimmed and parsed: 513 is 2 * 256 + 1, so the low byte 1 comes first.
    EXPECT_EQ(NetUInt16::Instance().Encode(std::string(" 513 ")), (Bytes{1, 2}));
    EXPECT_EQ(NetInt32::Instance().Encode(2.5), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(NetBool::Instance().Encode(7), Bytes{1});
    EXPECT_EQ(NetFloat::Instance().Encode(1.0f), (Bytes{0, 0, 0x80, 0x3F}));
    EXPECT_THROW(NetInt8::Instance().Encode(300), std::out_of_range);
    EXPECT_THROW(NetInt32::Instance().Encode(std::string("ten")), std::invalid_argument);
    EXPECT_THROW(NetUInt32::Instance().Encode(-1), std::out_of_range);

    // From index 2 just two of the four bytes needed remain.
    index = 2;
    EXPECT_THROW(NetInt32::Instance().Decode(Bytes{1, 2, 3, 4}, index), std::out_of_range);
    index = 0;
    EXPECT_THROW(NetInt32(5).Decode(Bytes{1, 2, 3, 4}, index), std::logic_error);
    EXPECT_THROW(NetDataUtils::BytesToIntLittleEndian(Bytes{1, 2}), std::out_of_range);

    // Decoding none reads nothing, so an index beyond the empty buffer is accepted and left alone.
    index = 3;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(NetNone::Instance().Decode(Bytes{}, index)));
    EXPECT_EQ(index, 3u);
}

TEST_F(NetObjectTest, TextsCarryTheirLengthAndRefuseWhatDoesNotFit)
{
    EXPECT_EQ(NetString::Instance().Encode(std::string()), (Bytes{0, 0}));
    const Bytes encoded = NetString::Instance().Encode(std::string("路a"));
    // Two length bytes, three UTF-8 bytes for the first character and one for the letter.
    EXPECT_EQ(encoded.size(), 6u);
    std::size_t index = 0;
    EXPECT_EQ(std::get<std::string>(NetString::Instance().Decode(encoded, index)), "路a");
    // 65535 is the largest length that the two-byte prefix can hold.
    EXPECT_THROW(NetString::Instance().Encode(std::string(65536, 'x')), std::length_error);
    EXPECT_EQ(NetString::Instance().Encode(std::string(65535, 'x')).size(), 65537u);
    index = 0;
    EXPECT_THROW(NetString::Instance().Decode(Bytes{5, 0, 'a'}, index), std::out_of_range);

    index = 0;
    // A zero length yields no table, yet its prefix is still consumed.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(NetJson::Instance().Decode(Bytes{0, 0}, index)));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(NetJson::Instance().Encode(5).empty());
    EXPECT_EQ(m_Console.Count("NetJson encode data only support: JsonTable!"), 1);

    const auto table = std::make_shared<const JsonTable>("Rows", R"([{"id":1,"name":"a"}])");
    const Bytes json = NetJson::Instance().Encode(table);
    index = 0;
    const auto read = std::get<std::shared_ptr<const JsonTable>>(NetJson::Instance().Decode(json, index));
    // The bytes do not carry the name "Rows"; a decoded table gets a fixed one.
    EXPECT_EQ(read->Name(), "NetJsonTable");
    EXPECT_EQ(read->ToString(), table->ToString());
}

} // namespace
} // namespace Orvane::Tests
