/*
 * Draws random numbers, colours, vectors and rotations, and picks from plain or weighted lists.
 * The numbers, and the colours and vectors built from them, come from one shared generator, so
 * reseeding it restarts their sequence, and an added or skipped draw shifts the results after it.
 * The methods that take a `Xorshift` advance that one instead, while the offset vectors without
 * one and the weighted indexes draw from `Random`.
 */
#include "kernel/core/math/RandomUtils.h"

#include "engine/base/Clock.h"
#include "engine/base/Immortal.h"
#include "engine/math/Rotation.h"
#include "kernel/core/pools/ListPool.h"

#include <numeric>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int LargestInt = std::numeric_limits<int>::max();
constexpr float FullTurn = 360.0f;

struct State
{
    RandomUtils::Generator generator = RandomUtils::CreateRandom();
};

float AnyByte()
{
    return RandomUtils::GetRandomByte();
}

float AnyInteger()
{
    return static_cast<float>(RandomUtils::GetRandomInt(false));
}

float AnyFloat()
{
    // Drawn in its own statement, since the order of two calls within one product is unspecified
    // and a seed would not fix the result.
    const float scale = AnyInteger();
    return RandomUtils::GetRandomFloat() * scale;
}

Vector3 Flattened(const Vector3& vector, bool ignoreZ)
{
    return {vector.x, vector.y, ignoreZ ? 0.0f : vector.z};
}

template <std::ranges::range Weights>
int TotalWeight(const Weights& weights)
{
    const std::int64_t sum = std::accumulate(weights.begin(), weights.end(), std::int64_t());
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, LargestInt));
}

/// The position of the first weight at which the running sum exceeds `draw`.
template <std::ranges::range Weights>
auto FindDrawn(const Weights& weights, std::int64_t draw)
{
    // A draw of 5 over the weights 3, 0 and 4 runs through 2, 2 and -2 and picks the third. A
    // weight of 0 is never picked, because it cannot push the draw below 0.
    return std::ranges::find_if(weights, [&](int weight) { return (draw -= weight) < 0; });
}

} // namespace

RandomUtils::Generator RandomUtils::CreateRandom()
{
    const std::int64_t ticks = Clock::Now().Ticks();
    // Folds the upper half of the ticks into the lower one. Two generators made within the same
    // tick get the same seed.
    return Generator(static_cast<std::uint32_t>(ticks >> 32 | ticks));
}

void RandomUtils::GenerateNewRandomGenerator()
{
    Immortal<State>().generator = CreateRandom();
}

void RandomUtils::GenerateSeedRandomGenerator(int seed)
{
    Immortal<State>().generator.seed(static_cast<std::uint32_t>(seed));
}

int RandomUtils::GetRandomInt(int max)
{
    if (max == 0)
        return 0;
    // `true` selects the bool overload, which draws from 0 up. A negative `max` gives results from
    // `max + 1` to 0: 17 with -5 leaves 2 and returns -2.
    const int remainder = GetRandomInt(true) % max;
    return max > 0 ? remainder : -remainder;
}

int RandomUtils::GetRandomInt(bool positive)
{
    const int sign = !positive && GetRandomBoolean() ? -1 : 1;
    return sign * GetRandomInt(0, LargestInt);
}

int RandomUtils::GetRandomInt(int min, int max)
{
    // The distribution includes both ends, hence `max - 1`. An empty or reversed range returns
    // `max` without a draw.
    return min < max ? std::uniform_int_distribution(min, max - 1)(Immortal<State>().generator) : max;
}

std::uint8_t RandomUtils::GetRandomByte()
{
    return static_cast<std::uint8_t>(Immortal<State>().generator());
}

void RandomUtils::GetRandomBytes(std::span<std::uint8_t> bytes)
{
    std::ranges::generate(bytes, GetRandomByte);
}

float RandomUtils::GetRandomFloat()
{
    // 2 to the power of 24, the precision of a float, so the quotient is exact and 1 is never
    // reached.
    constexpr int Steps = 1 << std::numeric_limits<float>::digits;
    return static_cast<float>(GetRandomInt(0, Steps)) / Steps;
}

float RandomUtils::GetRandomFloat(float min, float max)
{
    return min == max ? max : std::min(min, max) + GetRandomFloat(std::abs(max - min));
}

Color RandomUtils::GetRandomColor()
{
    // Braces evaluate from left to right, which keeps the channels in order for a given seed;
    // parentheses would not.
    return {AnyByte(), AnyByte(), AnyByte(), AnyByte()};
}

Color RandomUtils::GetRandomColor(float alpha)
{
    return {AnyByte(), AnyByte(), AnyByte(), Clamp(alpha, 0.0f, 255.0f)};
}

Vector2 RandomUtils::GetRandomVector2()
{
    return {AnyFloat(), AnyFloat()};
}

Vector2 RandomUtils::GetRandomVector2(float xMax, float yMax)
{
    return {GetRandomFloat(xMax), GetRandomFloat(yMax)};
}

Vector2 RandomUtils::GetRandomVector2(float xMin, float xMax, float yMin, float yMax)
{
    return {GetRandomFloat(xMin, xMax), GetRandomFloat(yMin, yMax)};
}

Vector3 RandomUtils::GetRandomVector3()
{
    return {GetRandomVector2(), AnyFloat()};
}

Vector3 RandomUtils::GetRandomVector3(float xMax, float yMax, float zMax)
{
    return {GetRandomVector2(xMax, yMax), GetRandomFloat(zMax)};
}

Vector3 RandomUtils::GetRandomVector3(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
{
    return {GetRandomVector2(xMin, xMax, yMin, yMax), GetRandomFloat(zMin, zMax)};
}

Vector3 RandomUtils::GetRandomYZeroVector3(const Vector3& center, float radius)
{
    return GetRandomVector3(center.x - radius, center.x + radius, 0.0f, 0.0f, center.z - radius,
                            center.z + radius);
}

Vector3 RandomUtils::GetRandomNormalVector3()
{
    return Normalized(Vector3{AnyInteger(), AnyInteger(), AnyInteger()});
}

Vector3 RandomUtils::GetRandomVector3InCircumference(float range, float y)
{
    return GetRandomVector3InAnnularFanShaped(range, range, 0.0f, FullTurn, y);
}

Vector3 RandomUtils::GetRandomVector3InRangeCircle(float range, float y)
{
    return GetRandomVector3InAnnularFanShaped(0.0f, range, 0.0f, FullTurn, y);
}

Vector3 RandomUtils::GetRandomVector3InAnnularFanShaped(float inner, float outer, float angleMin,
                                                        float angleMax, float y)
{
    // The radius is drawn evenly, so points lie denser towards the centre. Angles start at the z
    // axis and turn towards x: 90 degrees gives (radius, y, 0).
    const double radius = GetRandomFloat(inner, outer);
    const double angle = glm::radians<double>(GetRandomFloat(angleMin, angleMax));
    return Vector3(radius * std::sin(angle), y, radius * std::cos(angle));
}

Vector3 RandomUtils::GetRandomVector3(const Vector3& offset)
{
    return NearlyEqual(offset, Vector3()) ? Vector3() : Random::OnUnitSphere() * offset;
}

Vector3 RandomUtils::GetRandomPositionOffset(const Vector3& offset, bool ignoreZ)
{
    return Flattened(GetRandomVector3(offset), ignoreZ);
}

Vector3 RandomUtils::GetRandomPositionOffset(Xorshift& random, const Vector3& offset, bool ignoreZ)
{
    return offset == Vector3() ? Vector3() : Flattened(random.NextDirection() * offset, ignoreZ);
}

Quaternion RandomUtils::GetRandomRotationOffset(const Vector3& offset)
{
    return FromEuler(GetRandomVector3(offset));
}

Quaternion RandomUtils::GetRandomRotationOffset(Xorshift& random, const Vector3& offset)
{
    return FromEuler(GetRandomPositionOffset(random, offset, false));
}

bool RandomUtils::GetRandomIntByList(std::span<const int> list, int& result)
{
    result = GetRandomElement(list);
    return !list.empty();
}

bool RandomUtils::GetRandomIndexes(int number, int limit, std::vector<int>& result, int condition)
{
    // A refusal leaves `result` as it was. `number` must stay below `limit`, and more than
    // `condition` indexes have to be left over.
    if (number <= 0 || number >= limit || limit - number <= condition)
        return false;

    const ScratchList<int> left;
    left->resize(limit);
    std::iota(left->begin(), left->end(), 0);
    result.clear();
    while (std::ssize(result) < number)
    {
        // The last entry fills the gap, so no index comes twice: from 0, 1, 2, 3 a draw at
        // position 1 yields 1 and leaves 0, 3, 2.
        int& drawn = (*left)[GetRandomInt(0, static_cast<int>(left->size()))];
        result.push_back(std::exchange(drawn, left->back()));
        left->pop_back();
    }
    return true;
}

int RandomUtils::GetProbabilityInt(const OrderedMap<int, int>& probability)
{
    if (probability.size() == 1)
        return probability.front().first;
    const auto weights = probability | std::views::values;
    const auto drawn = FindDrawn(weights, GetRandomInt(0, TotalWeight(weights)));
    // Without entries, or with nothing but zero weights, the search runs to the end and the answer
    // is 0, which may also be a real key. `base` leads from the weight back to its map entry.
    return drawn == weights.end() ? 0 : drawn.base()->first;
}

int RandomUtils::GetRandomWeightIndex(std::span<const int> weights)
{
    const int total = TotalWeight(weights);
    // An empty list gives 0 as well, so check for that before using the result as an index.
    if (weights.size() < 2 || total == 0)
        return 0;
    return static_cast<int>(FindDrawn(weights, Random::Range(0, total)) - weights.begin());
}

bool RandomUtils::RateOriginalSuccess(float rate, float& result)
{
    // Sure outcomes need no draw, and `result` is then 0 or 1. Otherwise it is the draw itself, on
    // a scale up to `mc_Factor`.
    if (rate >= 1.0f || rate <= 0.0f)
    {
        result = Clamp01(rate);
        return rate >= 1.0f;
    }
    result = GetRandomFloat(0.0f, mc_Factor);
    return result < rate * mc_Factor;
}

bool RandomUtils::RateFormulaSuccess(float rate, float& result, float multiply, float addition)
{
    // The multiplier acts before the addition: 0.2 with 2 and 0.1 is a rate of 0.5.
    return RateOriginalSuccess(rate * multiply + addition, result);
}

} // namespace Orvane
