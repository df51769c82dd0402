#pragma once

#include "engine/base/Enum.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

namespace Orvane
{

class JsonTable;

enum class NetDataType
{
    Unkown = -1,
    None = 0,
    Bool = 1,
    Int8 = 2,
    UInt8 = 3,
    Int16 = 4,
    UInt16 = 5,
    Int32 = 6,
    UInt32 = 7,
    Int64 = 8,
    UInt64 = 9,
    Float = 10,
    Double = 11,
    String = 12,
    Json = 13,
};
ORVANE_ENUM(NetDataType, Unkown, None, Bool, Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64, Float,
            Double, String, Json)

/// One value that a `NetObject` writes or reads back.
using NetValue = std::variant<std::monostate, bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t,
                              std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double,
                              std::string, std::shared_ptr<const JsonTable>>;

/// The codec of one kind of typed value in a hand-built binary message. Numbers are little-endian, floats
/// IEEE 754; texts carry a 16-bit length and UTF-8.
///
/// Read through the kind's `Instance()`, whose type length says how much a fixed-width read takes. `Encode`
/// converts what it is given to the kind, and throws `std::invalid_argument` or `std::out_of_range` for what
/// does not convert; `Decode` throws `std::out_of_range` for a read past the end.
class NetObject
{
public:
    virtual ~NetObject() = default;

    NetDataType NetType() const { return m_NetType; }
    const std::type_info& ValueType() const { return *m_ValueType; }
    const NetValue& DataValue() const { return m_Value; }
    void SetDataValue(NetValue value) { m_Value = std::move(value); }

    /// The bytes that a read takes; 0 for the kinds of variable length.
    int TypeLength() const { return m_Length; }

    virtual std::vector<std::uint8_t> Encode(const NetValue& dataValue) const = 0;

    /// Reads at `index` and moves it past what was read.
    virtual NetValue Decode(std::span<const std::uint8_t> data, std::size_t& index) const = 0;

    /// A 16-bit length, then the data. More than 65535 bytes throw `std::length_error`.
    static std::vector<std::uint8_t> FillDataHeadLength(std::span<const std::uint8_t> data);
    static std::vector<std::uint8_t> CutDataHeadLength(std::span<const std::uint8_t> data,
                                                       std::size_t& index);

protected:
    NetObject(const std::type_info& valueType, NetDataType kind, int typeLength = 0, NetValue value = {})
        : m_NetType(kind), m_ValueType(&valueType), m_Value(std::move(value)), m_Length(typeLength)
    {
    }

    /// Throws unless `length` bytes lie at `index`.
    static void Require(std::span<const std::uint8_t> data, std::size_t index, std::size_t length);

private:
    NetDataType m_NetType;
    const std::type_info* m_ValueType;
    NetValue m_Value;
    int m_Length;
};

/// Converts a value to `T` as a checked conversion does: numbers of other kinds in range, numeric text, and
/// bools as 1 and 0.
template <class T>
T ConvertNetValue(const NetValue& value);

/// The kinds of fixed width.
template <class T, NetDataType Kind>
class NetFixed final : public NetObject
{
public:
    NetFixed() : NetObject(typeid(T), Kind, sizeof(T)) {}
    explicit NetFixed(T dataValue) : NetObject(typeid(T), Kind, 0, dataValue) {}

    static const NetFixed& Instance()
    {
        static const NetFixed instance;
        return instance;
    }

    std::vector<std::uint8_t> Encode(const NetValue& dataValue) const override;
    NetValue Decode(std::span<const std::uint8_t> data, std::size_t& index) const override;
};

using NetBool = NetFixed<bool, NetDataType::Bool>;
using NetInt8 = NetFixed<std::int8_t, NetDataType::Int8>;
using NetUInt8 = NetFixed<std::uint8_t, NetDataType::UInt8>;
using NetInt16 = NetFixed<std::int16_t, NetDataType::Int16>;
using NetUInt16 = NetFixed<std::uint16_t, NetDataType::UInt16>;
using NetInt32 = NetFixed<std::int32_t, NetDataType::Int32>;
using NetUInt32 = NetFixed<std::uint32_t, NetDataType::UInt32>;
using NetInt64 = NetFixed<std::int64_t, NetDataType::Int64>;
using NetUInt64 = NetFixed<std::uint64_t, NetDataType::UInt64>;
using NetFloat = NetFixed<float, NetDataType::Float>;
using NetDouble = NetFixed<double, NetDataType::Double>;

/// Writes nothing and reads nothing.
class NetNone final : public NetObject
{
public:
    NetNone() : NetObject(typeid(std::monostate), NetDataType::None, 1) {}
    static const NetNone& Instance();

    std::vector<std::uint8_t> Encode(const NetValue&) const override { return {}; }
    NetValue Decode(std::span<const std::uint8_t>, std::size_t&) const override { return std::monostate(); }
};

/// A 16-bit length, then UTF-8 without a terminator.
class NetString final : public NetObject
{
public:
    NetString() : NetObject(typeid(std::string), NetDataType::String) {}
    explicit NetString(std::string dataValue)
        : NetObject(typeid(std::string), NetDataType::String, 0, std::move(dataValue))
    {
    }
    static const NetString& Instance();

    /// Texts of more than 65535 bytes throw `std::length_error`.
    std::vector<std::uint8_t> Encode(const NetValue& dataValue) const override;
    NetValue Decode(std::span<const std::uint8_t> data, std::size_t& index) const override;
};

/// A table's compact JSON text, as a `NetString`. An empty text reads as none, any other as a table named
/// "NetJsonTable".
class NetJson final : public NetObject
{
public:
    NetJson() : NetObject(typeid(std::shared_ptr<const JsonTable>), NetDataType::Json) {}
    static const NetJson& Instance();

    /// Anything but a table is logged and gives no bytes.
    std::vector<std::uint8_t> Encode(const NetValue& dataValue) const override;
    NetValue Decode(std::span<const std::uint8_t> data, std::size_t& index) const override;
};

/// 32-bit packing in both byte orders, and a byte dump for the log. A read or write past the end throws
/// `std::out_of_range`.
class NetDataUtils
{
public:
    static void IntToBytesBigEndian(std::int32_t value, std::span<std::uint8_t> bytes, std::size_t offset);
    static std::int32_t BytesToIntBigEndian(std::span<const std::uint8_t> bytes);
    static void IntToBytesLittleEndian(std::int32_t value, std::span<std::uint8_t> bytes, std::size_t offset);
    static std::int32_t BytesToIntLittleEndian(std::span<const std::uint8_t> bytes);

    /// One Debug line, "Bytes[ 0( 7 ), ... ]", for bytes that are there.
    static void Log(std::span<const std::uint8_t> bytes);
};

} // namespace Orvane
