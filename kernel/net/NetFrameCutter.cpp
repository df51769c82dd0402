/*
 * Collects stream bytes in one cache and hands out each frame as a copy once its last byte is
 * there. A length that has been read is remembered between calls, so a frame may arrive over many
 * of them.
 */
#include "kernel/net/NetFrameCutter.h"

namespace Orvane
{

using namespace Engine;

bool NetFrameCutter::Append(std::span<const std::uint8_t> bytes,
                            FunctionRef<void(NetBytes frame, std::size_t residue)> frame)
{
    m_Cache.insert(m_Cache.end(), bytes.begin(), bytes.end());
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t left = m_Cache.size() - start;
        if (m_LastDataLength == -1)
        {
            if (left < 4)
                break;
            std::uint32_t bits = 0;
            for (std::size_t i = 0; i < 4; ++i)
                bits |= static_cast<std::uint32_t>(m_Cache[start + i]) << (8 * i);
            const auto length = static_cast<std::int32_t>(bits);
            if (length < 0 || length > m_MaxLength)
            {
                // Frames cut earlier in this call have already been handed on.
                Clear();
                return false;
            }
            m_LastDataLength = length;
        }
        // The bytes 02 00 00 00 10 27 give length 2 and total 6.
        const std::size_t total = static_cast<std::size_t>(m_LastDataLength) + 4;
        if (left < total)
            break;
        const auto first = m_Cache.begin() + static_cast<std::ptrdiff_t>(start);
        start += total;
        m_LastDataLength = -1;
        frame(MakeNetBytes({first, first + static_cast<std::ptrdiff_t>(total)}), m_Cache.size() - start);
    }
    // Erasing once after the loop moves the unfinished tail a single time, not once per frame.
    m_Cache.erase(m_Cache.begin(), m_Cache.begin() + static_cast<std::ptrdiff_t>(start));
    return true;
}

void NetFrameCutter::Clear()
{
    m_Cache.clear();
    m_LastDataLength = -1;
}

} // namespace Orvane
