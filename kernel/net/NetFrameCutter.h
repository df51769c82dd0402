#pragma once

#include "engine/base/FunctionRef.h"
#include "kernel/net/NetArguments.h"

#include <span>

namespace Orvane
{

/// Cuts a byte stream into whole net frames: a signed 32-bit little-endian length L, then L bytes. A frame is
/// handed on whole, length field included, however the stream was split. Not synchronised.
class NetFrameCutter
{
public:
    /// A length above `maxLength`, or below 0, stops the cutting.
    explicit NetFrameCutter(std::int32_t maxLength) : m_MaxLength(maxLength) {}

    /// Appends `bytes` and calls `frame` with each frame that is now whole and the bytes left after it. False
    /// for a length field out of range; the cutter is then empty.
    bool Append(std::span<const std::uint8_t> bytes,
                Engine::FunctionRef<void(NetBytes frame, std::size_t residue)> frame);

    void Clear();

    /// The bytes of the frame that is not yet whole.
    std::size_t Residue() const { return m_Cache.size(); }

    /// The length field that was read last, or -1 when the field is not yet whole.
    std::int32_t LastDataLength() const { return m_LastDataLength; }

private:
    std::int32_t m_MaxLength;
    std::int32_t m_LastDataLength = -1;
    std::vector<std::uint8_t> m_Cache;
};

} // namespace Orvane
