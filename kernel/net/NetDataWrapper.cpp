/*
 * Holds the parts of the frame codec that need no message type: the cursor reads, the reads of an
 * id alone, the special value, and the helpers that the templates in the header call. The encoders
 * ask FitsFrame before they allocate, and return null when it refuses. The state shared here
 * between threads is the special value, which is atomic.
 */
#include "kernel/net/NetDataWrapper.h"

#include "kernel/core/log/RepeatedError.h"
#include "kernel/net/NetProtocolManager.h"

#include <atomic>

namespace Orvane
{

using namespace Engine;

namespace
{

std::atomic<std::uint32_t> g_Special = 0;

} // namespace

template <class Value>
Value NetDataWrapper::ReadAt(std::span<const std::uint8_t> data, std::size_t& index)
{
    // Compared by subtraction, after the test of `index`, because `index + sizeof(Value)` could
    // wrap. On a throw `index` has not moved.
    if (index > data.size() || data.size() - index < sizeof(Value))
        throw std::out_of_range("NetDataWrapper read past the end of the bytes!");
    const Value value = Read<Value>(data.data() + index);
    index += sizeof(Value);
    return value;
}

std::uint16_t NetDataWrapper::DecodeU16(std::span<const std::uint8_t> data, std::size_t& index)
{
    return ReadAt<std::uint16_t>(data, index);
}

std::int16_t NetDataWrapper::Decode16(std::span<const std::uint8_t> data, std::size_t& index)
{
    return ReadAt<std::int16_t>(data, index);
}

std::uint32_t NetDataWrapper::DecodeU32(std::span<const std::uint8_t> data, std::size_t& index)
{
    return ReadAt<std::uint32_t>(data, index);
}

std::int32_t NetDataWrapper::Decode32(std::span<const std::uint8_t> data, std::size_t& index)
{
    return ReadAt<std::int32_t>(data, index);
}

std::uint64_t NetDataWrapper::DecodeU64(std::span<const std::uint8_t> data, std::size_t& index)
{
    return ReadAt<std::uint64_t>(data, index);
}

std::int64_t NetDataWrapper::Decode64(std::span<const std::uint8_t> data, std::size_t& index)
{
    return ReadAt<std::int64_t>(data, index);
}

bool NetDataWrapper::DecodeNetID(std::span<const std::uint8_t> bytes, std::uint16_t& netID, bool webSocket)
{
    // Without `webSocket` the id follows the 4 length bytes, so 6 bytes are needed; the value of
    // the length is not checked.
    const std::size_t offset = webSocket ? 0 : 4;
    netID = 0;
    if (bytes.size() < offset + 2)
        return false;
    netID = Read<std::uint16_t>(bytes.data() + offset);
    return true;
}

bool NetDataWrapper::SimpleDecodeNetID(std::span<const std::uint8_t> bytes, std::int32_t& netID)
{
    netID = -1;
    if (bytes.size() < 8)
        return false;
    netID = Read<std::int32_t>(bytes.data() + 4);
    return true;
}

void NetDataWrapper::SetSpecial(std::uint32_t special)
{
    g_Special = special;
}

std::uint32_t NetDataWrapper::GetSpecial()
{
    return g_Special;
}

bool NetDataWrapper::ShowsInfo(int netID)
{
    return LogManager::IsShown(LogManager::LogLevel::INFO) && !NetProtocolManager::IgnoreProtocolLog(netID);
}

void NetDataWrapper::LogInvalidFrame(std::string_view message)
{
    thread_local RepeatedError invalid;
    invalid.Write(message);
}

bool NetDataWrapper::FitsFrame(std::size_t body, std::size_t header)
{
    // `header` counts the 4 length bytes too, so the whole frame stays within a signed 32-bit
    // size: with a header of 6 the longest body is 2147483641 bytes.
    if (body <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - header)
        return true;
    LogManager::Error("NetDataWrapper encode message is too long: " + std::to_string(body));
    return false;
}

} // namespace Orvane
