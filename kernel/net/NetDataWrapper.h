#pragma once

#include "kernel/net/NetArguments.h"
#include "kernel/net/proto/ProtobufUtils.h"

#include <array>
#include <limits>
#include <string_view>

namespace Orvane
{

/// The codec of the byte frames that the connectors carry; docs/protocol.md lays them out. All integers are
/// little-endian.
///
/// A decoder answers none, with an error line, for a frame whose header is short or wrong, and throws
/// `ProtobufError` for a body that runs past the buffer or does not parse; a handler reads the result with
/// `value()`, which throws for none. Info lines are left out for the ids of the protocol log filter. Any
/// thread may use the codec.
class NetDataWrapper
{
public:
    static constexpr std::uint16_t mc_HeartbeatID = 10000;

    static std::array<std::uint8_t, 2> Encode16(std::uint16_t data) { return Bytes<2>(data); }
    static std::array<std::uint8_t, 2> Encode16(std::int16_t data) { return Bytes<2>(data); }
    static std::array<std::uint8_t, 4> Encode32(std::uint32_t data) { return Bytes<4>(data); }
    static std::array<std::uint8_t, 4> Encode32(std::int32_t data) { return Bytes<4>(data); }
    static std::array<std::uint8_t, 8> Encode64(std::uint64_t data) { return Bytes<8>(data); }
    static std::array<std::uint8_t, 8> Encode64(std::int64_t data) { return Bytes<8>(data); }

    /// Read at `index` and move it past what they read. A read past the end throws `std::out_of_range`.
    static std::uint16_t DecodeU16(std::span<const std::uint8_t> data, std::size_t& index);
    static std::int16_t Decode16(std::span<const std::uint8_t> data, std::size_t& index);
    static std::uint32_t DecodeU32(std::span<const std::uint8_t> data, std::size_t& index);
    static std::int32_t Decode32(std::span<const std::uint8_t> data, std::size_t& index);
    static std::uint64_t DecodeU64(std::span<const std::uint8_t> data, std::size_t& index);
    static std::int64_t Decode64(std::span<const std::uint8_t> data, std::size_t& index);

    /// The net frame: length (2 + body), id, body.
    template <class T>
    static NetBytes Encode(std::uint16_t netID, const T& message)
    {
        const std::size_t body = ProtobufUtils::Size(message);
        if (!FitsFrame(body, 6))
            return nullptr;
        std::vector<std::uint8_t> frame(body + 6);
        Write<4>(frame.data(), body + 2);
        Write<2>(frame.data() + 4, netID);
        ProtobufUtils::WriteTo(message, frame.data() + 6);
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper( {0} ) =>> len={1} ( {2}<=>{3} )", netID, body + 2,
                                   body + 6, frame.size());
        return MakeNetBytes(std::move(frame));
    }

    /// The net frame with user id: length (14 + body), id, user id, the special value, body.
    template <class T>
    static NetBytes Encode(std::uint16_t netID, std::uint64_t userID, const T& message)
    {
        const std::size_t body = ProtobufUtils::Size(message);
        if (!FitsFrame(body, 18))
            return nullptr;
        const std::uint32_t special = GetSpecial();
        std::vector<std::uint8_t> frame(body + 18);
        Write<4>(frame.data(), body + 14);
        Write<2>(frame.data() + 4, netID);
        Write<8>(frame.data() + 6, userID);
        Write<4>(frame.data() + 14, special);
        ProtobufUtils::WriteTo(message, frame.data() + 18);
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper( {0}-{1} ) =>> uID={2} len={3} ( {4}<=>{5} )", netID,
                                   special, userID, body + 14, body + 18, frame.size());
        return MakeNetBytes(std::move(frame));
    }

    /// The net frame with error id: length (4 + body), id, error id, body.
    template <class T>
    static NetBytes EncodeHttpToSelf(std::uint16_t netID, std::uint16_t errorID, const T& message)
    {
        const std::size_t body = ProtobufUtils::Size(message);
        if (!FitsFrame(body, 8))
            return nullptr;
        std::vector<std::uint8_t> frame(body + 8);
        Write<4>(frame.data(), body + 4);
        Write<2>(frame.data() + 4, netID);
        Write<2>(frame.data() + 6, errorID);
        ProtobufUtils::WriteTo(message, frame.data() + 8);
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper( {0} ) =>> len={1} ( {2}<=>{3} )", netID, body + 4,
                                   body + 8, frame.size());
        return MakeNetBytes(std::move(frame));
    }

    /// The simple frame: body length, a 32-bit id, body.
    template <class T>
    static NetBytes SimpleEncode(std::int32_t netID, const T& message)
    {
        const std::size_t body = ProtobufUtils::Size(message);
        if (!FitsFrame(body, 8))
            return nullptr;
        std::vector<std::uint8_t> frame(body + 8);
        Write<4>(frame.data(), body);
        Write<4>(frame.data() + 4, static_cast<std::uint32_t>(netID));
        ProtobufUtils::WriteTo(message, frame.data() + 8);
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper simple( {0} ) =>> len={1} ( {2}<=>{3} )", netID, body,
                                   body + 8, frame.size());
        return MakeNetBytes(std::move(frame));
    }

    /// A net frame. Bytes beyond its length are ignored.
    template <class T>
    static std::optional<T> Decode(std::span<const std::uint8_t> bytes, std::uint16_t& netID)
    {
        T message{};
        if (!DecodeInto(message, bytes, netID))
            return std::nullopt;
        return message;
    }

    /// The same into a message that the caller keeps from one frame to the next: it is cleared first, so that
    /// the entries of a large frame reuse the storage of the last one's. False, with the message cleared or
    /// left as it was, where `Decode` gives none.
    template <class T>
    static bool DecodeInto(T& message, std::span<const std::uint8_t> bytes, std::uint16_t& netID)
    {
        netID = 0;
        const std::int32_t length = bytes.size() >= 6 ? Read<std::int32_t>(bytes.data()) : -1;
        if (length < 2)
        {
            LogInvalidFrame("NetDataWrapper decode data is invalid!");
            return false;
        }
        netID = Read<std::uint16_t>(bytes.data() + 4);
        if constexpr (!std::is_same_v<T, ProtobufUtils::Null>)
            message.Clear();
        const int body = length - 2;
        if (body == 0)
        {
            if (ShowsInfo(netID))
                LogManager::FormatInfo("NetDataWrapper( {0} ) <<= ( {1}-Null )", netID, length);
            return true;
        }
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper( {0} ) <<= ( {1}-{2} )", netID, length, body);
        return ProtobufUtils::Decode(message, bytes, 6, body);
    }

    /// A net frame with error id.
    template <class T>
    static std::optional<T> Decode(std::span<const std::uint8_t> bytes, std::uint16_t& netID,
                                   std::uint16_t& errorID)
    {
        netID = 0;
        errorID = 0;
        const std::int32_t length = bytes.size() >= 8 ? Read<std::int32_t>(bytes.data()) : -1;
        if (length < 4)
        {
            LogInvalidFrame("NetDataWrapper decode data is invalid!");
            return std::nullopt;
        }
        netID = Read<std::uint16_t>(bytes.data() + 4);
        errorID = Read<std::uint16_t>(bytes.data() + 6);
        if (length == 4)
        {
            if (ShowsInfo(netID))
                LogManager::FormatInfo("NetDataWrapper( {0}: {1} ) <<= ( {2}-Null )", netID, errorID, length);
            return ProtobufUtils::DecodeNull<T>();
        }
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper( {0}: {1} ) <<= ( {2}-{3} )", netID, errorID, length,
                                   length - 4);
        return ProtobufUtils::Decode<T>(bytes, 8, length - 4);
    }

    /// A net reply frame: id, a 32-bit word, a 32-bit error id, and the rest of the buffer as the body.
    template <class T>
    static std::optional<T> Decode(std::span<const std::uint8_t> bytes, std::uint16_t& netID,
                                   std::uint32_t& errorID)
    {
        netID = 0;
        errorID = 0;
        if (bytes.size() < 10)
        {
            LogInvalidFrame("NetDataWrapper decode data is null!");
            return std::nullopt;
        }
        netID = Read<std::uint16_t>(bytes.data());
        const std::uint32_t word = Read<std::uint32_t>(bytes.data() + 2);
        errorID = Read<std::uint32_t>(bytes.data() + 6);
        const std::size_t body = bytes.size() - 10;
        if (body == 0)
        {
            if (ShowsInfo(netID))
                LogManager::FormatInfo("NetDataWrapper( {0}-{1}-{2} ) <<= ( {3}-Null )", netID, errorID, word,
                                       bytes.size());
            return ProtobufUtils::DecodeNull<T>();
        }
        if (body > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw ProtobufError("NetDataWrapper reply body is too long!");
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper( {0}-{1}-{2} ) <<= ( {3}-{4} )", netID, errorID, word,
                                   bytes.size(), body);
        return ProtobufUtils::Decode<T>(bytes, 10, static_cast<int>(body));
    }

    /// A simple frame; an invalid one gives the id -1.
    template <class T>
    static std::optional<T> SimpleDecode(std::span<const std::uint8_t> bytes, std::int32_t& netID)
    {
        netID = -1;
        const std::int32_t length = bytes.size() >= 8 ? Read<std::int32_t>(bytes.data()) : -1;
        if (length < 0)
        {
            LogInvalidFrame("NetDataWrapper simple decode data is invalid!");
            return std::nullopt;
        }
        netID = Read<std::int32_t>(bytes.data() + 4);
        if (length == 0)
        {
            if (ShowsInfo(netID))
                LogManager::FormatInfo("NetDataWrapper simple( {0} ) <<= ( {1}-Null )", netID, bytes.size());
            return ProtobufUtils::DecodeNull<T>();
        }
        if (ShowsInfo(netID))
            LogManager::FormatInfo("NetDataWrapper simple( {0} ) <<= ( {1}-{2} )", netID, bytes.size(),
                                   length);
        return ProtobufUtils::Decode<T>(bytes, 8, length);
    }

    /// The id alone: at offset 4, or with `webSocket` at offset 0, the form without the length.
    static bool DecodeNetID(std::span<const std::uint8_t> bytes, std::uint16_t& netID, bool webSocket);
    static bool SimpleDecodeNetID(std::span<const std::uint8_t> bytes, std::int32_t& netID);

    /// The value that every net frame with user id carries. 0 until it is set.
    static void SetSpecial(std::uint32_t special);
    static std::uint32_t GetSpecial();

private:
    template <std::size_t Width, class Value>
    static std::array<std::uint8_t, Width> Bytes(Value data)
    {
        std::array<std::uint8_t, Width> bytes;
        Write<Width>(bytes.data(), data);
        return bytes;
    }

    template <std::size_t Width, class Value>
    static void Write(std::uint8_t* target, Value data)
    {
        const auto bits = static_cast<std::uint64_t>(data);
        for (std::size_t i = 0; i < Width; ++i)
            target[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }

    template <class Value>
    static Value Read(const std::uint8_t* source)
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(Value); ++i)
            bits |= static_cast<std::uint64_t>(source[i]) << (8 * i);
        return static_cast<Value>(static_cast<std::make_unsigned_t<Value>>(bits));
    }

    /// Whether an Info line about this id is written.
    static bool ShowsInfo(int netID);
    /// A frame whose header is short or wrong: an error, of which a peer that sends such frames causes one
    /// run of lines on each thread that decodes them.
    static void LogInvalidFrame(std::string_view message);

    /// A body whose frame length would not fit the length field is logged and refused.
    static bool FitsFrame(std::size_t body, std::size_t header);

    template <class Value>
    static Value ReadAt(std::span<const std::uint8_t> data, std::size_t& index);
};

} // namespace Orvane
