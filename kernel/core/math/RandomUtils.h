#pragma once

#include "engine/base/OrderedMap.h"
#include "engine/math/Color.h"
#include "engine/math/Random.h"

#include <random>
#include <ranges>
#include <span>
#include <vector>

namespace Orvane
{

/// Random numbers, points and picks for the main thread, from one generator that is seeded from the clock.
/// The offsets and `GetRandomWeightIndex` draw from the engine's `Random` instead, and the forms that take an
/// `Xorshift` from that alone, so parallel loops may use those. Upper limits are left out.
class RandomUtils
{
public:
    using Generator = std::mt19937;

    static constexpr float mc_Factor = 10000.0f;

    static Generator CreateRandom();
    static void GenerateNewRandomGenerator();
    static void GenerateSeedRandomGenerator(int seed);

    static bool GetRandomBoolean() { return GetRandomInt(2) != 0; }
    /// Between 0 and `max`, which may be negative.
    static int GetRandomInt(int max);
    /// Of any size; of either sign unless `positive`.
    static int GetRandomInt(bool positive = true);
    /// `max` unless `min` lies below it.
    static int GetRandomInt(int min, int max);
    static int GetRandomInt(const Engine::Vector2Int& range) { return GetRandomInt(range.x, range.y); }
    static std::uint8_t GetRandomByte();
    static void GetRandomBytes(std::span<std::uint8_t> bytes);

    static float GetRandomFloat();
    static float GetRandomFloat(float max) { return GetRandomFloat() * max; }
    /// The limits may come in either order.
    static float GetRandomFloat(float min, float max);
    static float GetRandomFloat(const Engine::Vector2& range) { return GetRandomFloat(range.x, range.y); }
    /// From -1 to 1.
    static float GetRandomFloatClamped() { return 2.0f * GetRandomFloat() - 1.0f; }

    /// The channels run from 0 to 255, not to 1.
    static Engine::Color GetRandomColor();
    static Engine::Color GetRandomColor(float alpha);

    static Engine::Vector2 GetRandomVector2();
    static Engine::Vector2 GetRandomVector2(float xMax, float yMax = 0.0f);
    static Engine::Vector2 GetRandomVector2(float xMin, float xMax, float yMin, float yMax);
    static Engine::Vector3 GetRandomVector3();
    static Engine::Vector3 GetRandomVector3(float xMax, float yMax = 0.0f, float zMax = 0.0f);
    static Engine::Vector3 GetRandomVector3(float xMin, float xMax, float yMin, float yMax, float zMin,
                                            float zMax);
    /// In the square around the centre.
    static Engine::Vector3 GetRandomYZeroVector3(const Engine::Vector3& center, float radius);
    static Engine::Vector3 GetRandomNormalVector3();

    /// Points at the height `y`, with angles in degrees from +z towards +x. The radius is drawn evenly, so
    /// points gather towards the centre.
    static Engine::Vector3 GetRandomVector3InCircumference(float range, float y = 0.0f);
    static Engine::Vector3 GetRandomVector3InRangeCircle(float range, float y = 0.0f);
    static Engine::Vector3 GetRandomVector3InAnnularFanShaped(float inner, float outer, float angleMin,
                                                              float angleMax, float y = 0.0f);

    /// A unit vector scaled by `offset`; for a rotation, those are Euler angles. A zero offset draws nothing.
    static Engine::Vector3 GetRandomVector3(const Engine::Vector3& offset);
    static Engine::Vector3 GetRandomFloat3(const Engine::Vector3& offset) { return GetRandomVector3(offset); }
    static Engine::Vector3 GetRandomPositionOffset(const Engine::Vector3& offset, bool ignoreZ = true);
    static Engine::Vector3 GetRandomPositionOffset(Engine::Xorshift& random, const Engine::Vector3& offset,
                                                   bool ignoreZ = true);
    static Engine::Quaternion GetRandomRotationOffset(const Engine::Vector3& offset);
    static Engine::Quaternion GetRandomRotationOffset(Engine::Xorshift& random,
                                                      const Engine::Vector3& offset);

    /// A default value for an empty list.
    template <std::ranges::random_access_range List>
    static std::ranges::range_value_t<List> GetRandomElement(const List& elementList)
    {
        const int count = static_cast<int>(std::ranges::size(elementList));
        if (count == 0)
            return {};
        return std::ranges::begin(elementList)[count == 1 ? 0 : GetRandomInt(0, count)];
    }

    static bool GetRandomIntByList(std::span<const int> list, int& result);

    /// Draws `number` distinct indexes below `limit`. Refuses, and leaves `result` alone, unless more than
    /// `condition` indexes would be left over.
    static bool GetRandomIndexes(int number, int limit, std::vector<int>& result, int condition = 5);

    /// A key, by its weight. A lone key always wins; 0 when nothing does.
    static int GetProbabilityInt(const Engine::OrderedMap<int, int>& probability);

    /// An index, by its weight; 0 when the weights add up to nothing.
    static int GetRandomWeightIndex(std::span<const int> weights);

    /// Succeeds with the chance `rate`. `result` is the draw below `mc_Factor`, or 0 or 1 for a sure outcome.
    static bool RateOriginalSuccess(float rate, float& result);
    static bool RateFormulaSuccess(float rate, float& result, float multiply = 1.0f, float addition = 0.0f);
};

} // namespace Orvane
