/*
 * Supplies pseudo-random draws and ring angles for placing groups. A generator depends only on its
 * seed and index, so the order in which parallel work runs does not change its draws.
 */
#include "game/root/creators/CreatorPlacement.h"

#include "engine/base/Clock.h"

#include <cmath>
#include <limits>

namespace Orvane::CreatorPlacement
{

using namespace Engine;

float XorShift::Next()
{
    // The 23 bits left by the shift fit a float exactly, and the largest result is 8388607 /
    // 8388608, below 1.
    const float value = static_cast<float>(m_State >> 9) / 8388608.0f;
    Step();
    return value;
}

Vector3 XorShift::Direction()
{
    // Separate statements fix the draw order as x, y, z.
    const float x = Next() - 0.5f;
    const float y = Next() - 0.5f;
    const float z = Next() - 0.5f;
    const Vector3 vector(x, y, z);
    const float squared = x * x + y * y + z * z;
    return squared > std::numeric_limits<float>::min() ? vector / std::sqrt(squared) : Vector3(0.0f);
}

void XorShift::Step()
{
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
}

std::uint32_t TimeSeed()
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(Clock::UtcNow().Ticks()));
}

XorShift GeneratorFor(std::uint32_t seed, std::uint32_t index)
{
    return XorShift(seed + index * 167160769u);
}

float RingAngle(int index, int count)
{
    // Index 1 of 4 gives about 1.5708; count must not be 0.
    return static_cast<float>(index) * 6.2831855f / static_cast<float>(count);
}

float Cos(float angle)
{
    return static_cast<float>(std::cos(static_cast<double>(angle)));
}

float Sin(float angle)
{
    return static_cast<float>(std::sin(static_cast<double>(angle)));
}

} // namespace Orvane::CreatorPlacement
