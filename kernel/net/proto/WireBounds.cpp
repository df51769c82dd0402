/*
 * Computes an upper limit for the encoded size of a protobuf message from its descriptor alone.
 * The walk is mutually recursive: one function sums the fields of a message, the other sizes a
 * single field and goes back to the first for a nested message. The same bounds are handed down
 * unchanged, while the depth tells the body's own fields, at 0, from those further in.
 */
#include "kernel/net/proto/WireBounds.h"

#include <fmt/format.h>
#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace Orvane
{

namespace
{

// Each byte carries seven bits, so 127 takes one byte and 128 takes two; zero still takes one.
std::size_t VarintBytes(std::uint64_t value)
{
    std::size_t bytes = 1;
    for (; value >= 0x80; value >>= 7)
        ++bytes;
    return bytes;
}

/// What a row counts its largest body at.
struct Bounds
{
    int entries = 1;
    std::optional<std::size_t> longestText;
    /// The message whose body is bounded, for the error that a text without a bound gives.
    const google::protobuf::Descriptor* message = nullptr;
};

std::size_t LargestFields(const google::protobuf::Descriptor& message, const Bounds& bounds, int depth);

/// The most bytes that a field takes on the wire with its tag, at its longest value.
std::size_t LargestField(const google::protobuf::FieldDescriptor& field, const Bounds& bounds, int depth)
{
    using google::protobuf::FieldDescriptor;
    constexpr int deepest = 8;
    std::size_t value = 0;
    switch (field.type())
    {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_UINT64:
    case FieldDescriptor::TYPE_SINT64:
    case FieldDescriptor::TYPE_ENUM:
        // A negative number of 32 bits goes as 64.
        value = 10;
        break;
    case FieldDescriptor::TYPE_UINT32:
    // Zigzag keeps a negative number within 32 bits, so five bytes of seven bits are enough.
    case FieldDescriptor::TYPE_SINT32:
        value = 5;
        break;
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
    case FieldDescriptor::TYPE_FLOAT:
        value = 4;
        break;
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
    case FieldDescriptor::TYPE_DOUBLE:
        value = 8;
        break;
    case FieldDescriptor::TYPE_BOOL:
        value = 1;
        break;
    case FieldDescriptor::TYPE_MESSAGE:
        if (depth < deepest)
        {
            const std::size_t body = LargestFields(*field.message_type(), bounds, depth + 1);
            value = VarintBytes(body) + body;
        }
        break;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
        // Nothing in a text's type bounds it: the row says how long the clients' texts are.
        if (!bounds.longestText)
            throw std::logic_error(fmt::format("{} holds the text {} and its row states no longest text",
                                               bounds.message->full_name(), field.full_name()));
        // The length prefix counts too: a text of 200 bytes takes 2 + 200 = 202.
        value = VarintBytes(*bounds.longestText) + *bounds.longestText;
        break;
    default:
        throw std::logic_error(fmt::format("{} holds {}, which no row can bound", bounds.message->full_name(),
                                           field.full_name()));
    }
    // The wire type fills only the low three bits and cannot change the length: field 15 gives
    // 120, one byte, and field 16 gives 128, two.
    const std::size_t tag = VarintBytes(static_cast<std::uint64_t>(field.number()) << 3);
    if (!field.is_repeated())
        return tag + value;
    if (depth > 0)
        throw std::logic_error(fmt::format("{} holds the list {} within one of its fields, where no count of "
                                           "its entries reaches",
                                           bounds.message->full_name(), field.full_name()));
    // A negative count becomes zero here, as the cast would turn it into a huge size.
    const auto count = static_cast<std::size_t>(std::max(bounds.entries, 0));
    // A packed list has one tag and one length for all its entries: three floats in field 1 take 1
    // + 1 + 12 = 14 bytes, against 3 * (1 + 4) = 15 unpacked.
    if (field.is_packed())
        return tag + VarintBytes(count * value) + count * value;
    return count * (tag + value);
}

std::size_t LargestFields(const google::protobuf::Descriptor& message, const Bounds& bounds, int depth)
{
    // Members of a oneof are all added, though only one can be set, so the sum may exceed what a
    // real body reaches.
    std::size_t bytes = 0;
    for (int index = 0; index < message.field_count(); ++index)
        bytes += LargestField(*message.field(index), bounds, depth);
    return bytes;
}

} // namespace

std::size_t WireBounds::LargestBody(const google::protobuf::Descriptor& message, int entries,
                                    std::optional<std::size_t> longestText)
{
    return LargestFields(message, {.entries = entries, .longestText = longestText, .message = &message}, 0);
}

} // namespace Orvane
