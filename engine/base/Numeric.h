#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Orvane::Engine
{

/// Cuts the fraction off. A value beyond the range of `Int` gives the nearer limit, and NaN gives 0.
template <std::integral Int, std::floating_point Float>
constexpr Int Saturate(Float value)
{
    using Limits = std::numeric_limits<Int>;
    if (value != value)
        return 0;
    if (value <= static_cast<Float>(Limits::min()))
        return Limits::min();
    if (value >= static_cast<Float>(Limits::max()))
        return Limits::max();
    return static_cast<Int>(value);
}

/// The nearest whole number; a half goes to the even neighbour.
template <std::floating_point Float>
Float RoundHalfEven(Float value)
{
    return std::nearbyint(value);
}

template <std::integral Int = int, std::floating_point Float>
Int RoundToInt(Float value)
{
    return Saturate<Int>(RoundHalfEven(value));
}

template <std::integral Int = int, std::floating_point Float>
Int FloorToInt(Float value)
{
    return Saturate<Int>(std::floor(value));
}

template <std::integral Int = int, std::floating_point Float>
Int CeilToInt(Float value)
{
    return Saturate<Int>(std::ceil(value));
}

// Two's-complement arithmetic, for hashes, seeds, counters and numbers that come from outside.

template <std::integral Int>
constexpr Int WrappingAdd(Int a, std::type_identity_t<Int> b)
{
    return static_cast<Int>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

template <std::integral Int>
constexpr Int WrappingSubtract(Int a, std::type_identity_t<Int> b)
{
    return static_cast<Int>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

template <std::integral Int>
constexpr Int WrappingMultiply(Int a, std::type_identity_t<Int> b)
{
    return static_cast<Int>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

template <std::integral Int>
constexpr Int WrappingNegate(Int value)
{
    return WrappingSubtract<Int>(0, value);
}

/// The lowest value divided by -1 is itself. `b` must not be 0.
template <std::integral Int>
constexpr Int WrappingDivide(Int a, std::type_identity_t<Int> b)
{
    if constexpr (std::is_signed_v<Int>)
    {
        if (b == -1)
            return WrappingNegate(a);
    }
    return static_cast<Int>(a / b);
}

} // namespace Orvane::Engine
