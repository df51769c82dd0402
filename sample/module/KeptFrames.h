#pragma once

#include "kernel/core/log/LogManager.h"
#include "kernel/net/proto/ProtobufUtils.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace Orvane::Sample
{

/// Decodes the body of a net frame (its length, its id, the body) into `message`, which the caller keeps from
/// one frame of its kind to the next: the message is cleared first, and its entries reuse the storage of the
/// last frame's rather than each being made anew. False, with an error logged, for a frame too short to hold
/// its length; a body that does not parse throws `ProtobufError`, as decoding a new message does.
template <class Message>
bool DecodeFrameInto(Message& message, std::span<const std::uint8_t> frame)
{
    constexpr std::size_t header = 6;
    std::int32_t length = -1;
    if (frame.size() >= header)
    {
        std::uint32_t word = 0;
        for (std::size_t at = 0; at < 4; ++at)
            word |= static_cast<std::uint32_t>(frame[at]) << (8 * at);
        length = static_cast<std::int32_t>(word);
    }
    if (length < 2)
    {
        LogManager::Error("NetDataWrapper decode data is invalid!");
        return false;
    }
    message.Clear();
    if (length > 2)
        ProtobufUtils::Decode(message, frame, header, length - 2);
    return true;
}

} // namespace Orvane::Sample
