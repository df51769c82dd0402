/*
 * Draws floats, integers and points from one process-wide generator, seeded from the random device
 * until `Seed` restarts it. Those draws pass through `DrawUpTo`, which locks for one number alone,
 * so another thread may draw between two components of a point. `NextDirection` stands apart and
 * advances only its own `Xorshift`.
 */
#include "engine/math/Random.h"

#include "engine/base/Immortal.h"

#include <mutex>
#include <random>

namespace Orvane::Engine
{

namespace
{

struct State
{
    std::mutex mutex;
    std::mt19937 generator{std::random_device()()};
};

std::int64_t DrawUpTo(std::int64_t last)
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    return std::uniform_int_distribution<std::int64_t>(0, last)(state.generator);
}

template <glm::length_t Size>
FloatVector<Size> InsideUnitBall()
{
    FloatVector<Size> point;
    do
    {
        for (glm::length_t i = 0; i < Size; ++i)
            point[i] = Random::Range(-1.0f, 1.0f);
    } while (LengthSquared(point) > 1.0f);
    return point;
}

} // namespace

Vector3 Xorshift::NextDirection()
{
    // Equal bands of z hold equal areas of the sphere, so even draws of height and angle spread
    // directions evenly.
    const float z = NextFloat(-1.0f, 1.0f);
    const float angle = NextFloat(0.0f, 2.0f * Pi);
    const float radius = std::sqrt(1.0f - z * z);
    return {std::cos(angle) * radius, std::sin(angle) * radius, z};
}

void Random::Seed(std::uint32_t seed)
{
    State& state = Immortal<State>();
    const std::scoped_lock lock(state.mutex);
    state.generator.seed(seed);
}

float Random::Value()
{
    constexpr int Steps = 1 << std::numeric_limits<float>::digits;
    return static_cast<float>(DrawUpTo(Steps)) / Steps;
}

float Random::Range(float min, float max)
{
    return std::lerp(min, max, Value());
}

int Random::Range(int min, int max)
{
    // Limits 5 and 2 give span -3 and offsets 0 to 2, hence 5, 4 or 3. The widest span would
    // overflow an `int`.
    const std::int64_t span = std::int64_t{max} - min;
    if (span == 0)
        return min;
    const std::int64_t offset = DrawUpTo(std::abs(span) - 1);
    return static_cast<int>(span > 0 ? min + offset : min - offset);
}

Vector2 Random::InsideUnitCircle()
{
    return InsideUnitBall<2>();
}

Vector3 Random::InsideUnitSphere()
{
    return InsideUnitBall<3>();
}

Vector3 Random::OnUnitSphere()
{
    return NormalizeSafe(InsideUnitSphere(), Axis::Up);
}

} // namespace Orvane::Engine
