#pragma once

#include "engine/math/Vector.h"

#include <bit>
#include <cstdint>

namespace Orvane::Engine
{

/// The generator of entity code: 32 bits of state, and the same draws on every client.
/// A seed of 0 stays 0, and then every draw is the lowest value.
class Xorshift
{
public:
    constexpr explicit Xorshift(std::uint32_t seed = 1) : m_State(seed) { NextUInt(); }

    /// A generator of its own for one entity, from the seed that all entities share in a frame.
    static constexpr Xorshift ForIndex(std::uint32_t seed, int index)
    {
        return Xorshift(seed + static_cast<std::uint32_t>(index) * mc_IndexSpread);
    }

    static constexpr std::uint32_t SeedFromTime(double elapsedSeconds)
    {
        return static_cast<std::uint32_t>(Saturate<std::int64_t>(elapsedSeconds * 10000.0));
    }

    constexpr std::uint32_t State() const { return m_State; }

    /// Returns the state, and advances it.
    constexpr std::uint32_t NextUInt()
    {
        const std::uint32_t drawn = m_State;
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return drawn;
    }

    // Upper limits are exclusive.

    constexpr float NextFloat() { return std::bit_cast<float>(NextUInt() >> 9 | mc_BitsOfOne) - 1.0f; }
    constexpr float NextFloat(float min, float max) { return min + (max - min) * NextFloat(); }

    constexpr int NextInt(int count)
    {
        return static_cast<int>(std::uint64_t{NextUInt()} * static_cast<std::uint32_t>(count) >> 32);
    }

    constexpr int NextInt(int min, int max) { return WrappingAdd(min, NextInt(WrappingSubtract(max, min))); }

    /// A unit vector, from two draws.
    Vector3 NextDirection();

    static constexpr std::uint32_t mc_IndexSpread = 167160769;

private:
    static constexpr std::uint32_t mc_BitsOfOne = 0x3F800000;

    std::uint32_t m_State;
};

/// The engine's shared generator, which starts differently in every run. Any thread may use it.
class Random
{
public:
    /// Makes the draws that follow repeatable.
    static void Seed(std::uint32_t seed);

    /// From 0 to 1, both included.
    static float Value();

    /// Both limits are included, in either order.
    static float Range(float min, float max);

    /// `max` is left out, also when it lies below `min`; equal limits give that value.
    static int Range(int min, int max);

    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
};

} // namespace Orvane::Engine
