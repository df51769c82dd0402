#include "engine/render/InstanceRepeats.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Orvane::Engine
{
namespace
{

/// Folds the 64-bit words of `bytes` into `hash`.
std::uint64_t Mix(std::uint64_t hash, const void* bytes, std::size_t size)
{
    for (std::size_t offset = 0; offset + sizeof(std::uint64_t) <= size; offset += sizeof(std::uint64_t))
    {
        std::uint64_t word = 0;
        std::memcpy(&word, static_cast<const char*>(bytes) + offset, sizeof word);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 32;
    }
    return hash;
}

/// Over every word that the instance's fragments depend on: instances on one spot that differ only in an
/// input, as units of a crowd in different frames of their animation do, must not all fall in one chain.
std::uint64_t HashOf(std::span<const Matrix4> matrices, std::span<const std::span<const Vector4>> inputs,
                     std::size_t index)
{
    std::uint64_t hash = Mix(0, &matrices[index], sizeof(Matrix4));
    for (const std::span<const Vector4> input : inputs)
        hash = Mix(hash, &input[index], sizeof(Vector4));
    return hash;
}

/// Whether two values hold the same bits: a negative and a positive zero, which a shader may tell apart,
/// differ, and a NaN equals a NaN of the same bits.
bool SameBits(const Vector4& first, const Vector4& second)
{
    for (int component = 0; component < 4; ++component)
    {
        if (std::bit_cast<std::uint32_t>(first[component]) != std::bit_cast<std::uint32_t>(second[component]))
            return false;
    }
    return true;
}

bool SameBits(const Matrix4& first, const Matrix4& second)
{
    for (int column = 0; column < 4; ++column)
    {
        if (!SameBits(first[column], second[column]))
            return false;
    }
    return true;
}

bool AreEqual(std::span<const Matrix4> matrices, std::span<const std::span<const Vector4>> inputs,
              std::size_t first, std::size_t second)
{
    if (!SameBits(matrices[first], matrices[second]))
        return false;
    return std::ranges::all_of(
        inputs, [&](std::span<const Vector4> input) { return SameBits(input[first], input[second]); });
}

} // namespace

std::span<const std::uint32_t> InstanceRepeats::Unrepeated(std::span<const Matrix4> matrices,
                                                           std::span<const std::span<const Vector4>> inputs)
{
    const std::size_t count = matrices.size();
    m_Kept.clear();
    // At most half full.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(2 * count, 16));
    m_Slots.assign(slots, 0);
    const std::size_t mask = slots - 1;
    // From the last: an instance is left out when one after it is the same.
    for (std::size_t index = count; index-- > 0;)
    {
        std::size_t slot = HashOf(matrices, inputs, index) & mask;
        bool repeated = false;
        for (; m_Slots[slot] != 0; slot = (slot + 1) & mask)
        {
            if (AreEqual(matrices, inputs, m_Slots[slot] - 1, index))
            {
                repeated = true;
                break;
            }
        }
        if (repeated)
            continue;
        m_Slots[slot] = static_cast<std::uint32_t>(index + 1);
        m_Kept.push_back(static_cast<std::uint32_t>(index));
    }
    std::ranges::reverse(m_Kept);
    return m_Kept;
}

} // namespace Orvane::Engine
