#pragma once

#include "kernel/core/log/LogManager.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <istream>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace Orvane
{

/// Bytes that are no valid encoding of the message asked for, or a body that runs past its buffer.
class ProtobufError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Encodes and decodes the message classes of package `msg`, and `Null`, the message of an empty body.
class ProtobufUtils
{
public:
    /// A message without fields: it writes nothing and reads nothing.
    struct Null
    {
    };
    static constexpr Null NullMessage{};

    template <class T>
    static constexpr bool IsMessage =
        std::is_same_v<T, Null> || std::is_base_of_v<google::protobuf::MessageLite, T>;

    template <class T>
    requires IsMessage<T>
    static std::size_t Size(const T& message)
    {
        if constexpr (std::is_same_v<T, Null>)
            return 0;
        else
            return message.ByteSizeLong();
    }

    /// Writes exactly the `Size` that was asked last for this message.
    template <class T>
    requires IsMessage<T>
    static void WriteTo(const T& message, std::uint8_t* target)
    {
        if constexpr (!std::is_same_v<T, Null>)
            message.SerializeWithCachedSizesToArray(target);
    }

    /// Empty for a message with every field at its default.
    template <class T>
    requires IsMessage<T>
    static std::vector<std::uint8_t> Encode(const T& message)
    {
        std::vector<std::uint8_t> bytes(Size(message));
        WriteTo(message, bytes.data());
        return bytes;
    }

    /// A new message from `length` bytes at `index`. Empty bytes or a length of 0 or less are logged and give
    /// none, so an empty body is decoded with `DecodeNull`. Throws `ProtobufError` when the range lies beyond
    /// the bytes or they do not parse.
    template <class T>
    requires IsMessage<T>
    static std::optional<T> Decode(std::span<const std::uint8_t> bytes, std::size_t index, int length)
    {
        T message{};
        if (!Decode(message, bytes, index, length))
            return std::nullopt;
        return message;
    }

    /// Merges the range into `message`, which keeps what was read before a failure.
    template <class T>
    requires IsMessage<T>
    static bool Decode(T& message, std::span<const std::uint8_t> bytes, std::size_t index, int length)
    {
        if (bytes.empty() || length <= 0)
        {
            LogInvalidDecode();
            return false;
        }
        RequireRange(bytes.size(), index, length);
        if constexpr (!std::is_same_v<T, Null>)
        {
            google::protobuf::io::CodedInputStream input(bytes.data() + index, length);
            if (!message.MergeFromCodedStream(&input) || !input.ConsumedEntireMessage())
                FailParse(message.GetTypeName());
        }
        return true;
    }

    template <class T>
    requires IsMessage<T>
    static T DecodeNull() { return T{}; }

    /// Writes the encoding at the stream's position, with no length prefix. A stream that fails is logged and
    /// answered with false.
    template <class T>
    requires IsMessage<T>
    static bool Encode(const T& message, std::ostream& stream)
    {
        const std::vector<std::uint8_t> bytes = Encode(message);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (stream)
            return true;
        LogInvalidEncode();
        return false;
    }

    /// A new message from what the stream holds from its position on, with the rules of the byte-range form.
    template <class T>
    requires IsMessage<T>
    static std::optional<T> Decode(std::istream& stream)
    {
        T message{};
        if (!Decode(message, stream))
            return std::nullopt;
        return message;
    }

    template <class T>
    requires IsMessage<T>
    static bool Decode(T& message, std::istream& stream)
    {
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), {}};
        if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            throw ProtobufError("ProtobufUtils decode stream is too long!");
        return Decode(message, bytes, 0, static_cast<int>(bytes.size()));
    }

    /// An immutable copy of bytes, or of `count` of them from `offset`, as a message's bytes field holds
    /// them. A range beyond the bytes throws `std::out_of_range`.
    static std::string Copy(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }
    static std::string Copy(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count)
    {
        if (offset > bytes.size() || count > bytes.size() - offset)
            throw std::out_of_range("ProtobufUtils copy range runs past the end of the bytes!");
        const auto part = bytes.subspan(offset, count);
        return {part.begin(), part.end()};
    }

private:
    static void LogInvalidDecode();
    static void LogInvalidEncode();
    static void RequireRange(std::size_t size, std::size_t index, int length);
    [[noreturn]] static void FailParse(const std::string& typeName);
};

} // namespace Orvane
