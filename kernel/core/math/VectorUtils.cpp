/*
 * Packs directions and normals into single floats and turns vectors into separated text and back.
 * The packing works in two steps, through a pair of numbers that are then joined as fields of one
 * code, and decoding takes the same steps backwards. All text passes through the templates `Write`
 * and `Read`, with `Scale` applied before writing and after reading.
 */
#include "kernel/core/math/VectorUtils.h"

#include "engine/base/Text.h"

#include <stdexcept>

namespace Orvane
{

using namespace Engine;

namespace
{

// Multiplying by a count of values lifts a number above the lower field, while the largest value
// stretches 0 to 1 over a field's codes.
constexpr float NibbleValues = 16.0f;
constexpr float LargestNibble = 15.0f;
constexpr float FiveBitValues = 32.0f;
constexpr float LargestFiveBits = 31.0f;

// Keeps the division after reading away from zero, and makes writing treat 0 in the same way.
float Scale(float multiple)
{
    return multiple == 0.0f ? 1.0f : multiple;
}

template <glm::length_t Size, class Number>
std::string Write(const glm::vec<Size, Number>& vector)
{
    std::array<std::string, Size> parts;
    // Adding 0 turns a negative zero into a plain one.
    for (glm::length_t i = 0; i < Size; ++i)
        parts[i] = ToText(RoundHalfEven<double>(vector[i]) + 0.0);
    return Join(parts, VectorUtils::mc_Separator);
}

template <class Vector>
Vector Read(std::string_view text)
{
    std::vector<std::string> parts = Split(text, VectorUtils::mc_Separator);
    // Drops surplus parts and adds empty ones for those missing, which then fail to parse. It also
    // makes `parts.size()` in the message the expected count.
    parts.resize(Vector::length());
    Vector vector;
    for (glm::length_t i = 0; i < Vector::length(); ++i)
    {
        const auto number = ParseNumber<typename Vector::value_type>(parts[i]);
        if (!number)
            throw std::invalid_argument(
                fmt::format("\"{}\" is not a vector of {} numbers.", text, parts.size()));
        vector[i] = *number;
    }
    return vector;
}

} // namespace

Vector2 VectorUtils::EncodeFloat2(const Vector3& f3)
{
    const float angle = std::acos(Normalized(Vector2(f3)).x);
    // The arc cosine covers only half a turn, so the sign of z supplies the other half. The result
    // runs from 0 to 1: a quarter turn with negative z gives 0.25.
    const float around = ((f3.z < 0.0f ? -angle : angle) / Pi + 1.0f) * 0.5f;
    // y must lie within -1 to 1 for the arc cosine; 1 gives code 0 and -1 gives 15.
    return {RoundHalfEven(around * LargestNibble), RoundHalfEven(std::acos(f3.y) / Pi * LargestNibble)};
}

float VectorUtils::EncodeFloat(const Vector2& f2)
{
    // x is the low nibble and y the high one: 3 and 2 make 35 / 255, and 15 and 15 make 1.
    return (f2.x + NibbleValues * f2.y) / 255.0f;
}

Vector2 VectorUtils::DecodeFloat2(float f1)
{
    // The scale is 256 against the encoder's 255, so 35 / 255 comes back as about 35.14. The floor
    // removes the excess from the high part, while the low part keeps it as 3.14.
    const float code = f1 * 256.0f;
    return Vector2(std::fmod(code, NibbleValues), std::floor(code / NibbleValues)) / LargestNibble;
}

Vector3 VectorUtils::DecodeFloat3(const Vector2& f2)
{
    const float angle = f2.x * (2.0f * Pi) - Pi;
    const float height = -2.0f * (f2.y - 0.5f);
    // The radius shrinks linearly with height, not along a circle, hence the normalizing below.
    // The input (0.5, 0.5) gives (0, 0, -1).
    const float radius = 1.0f - std::abs(height);
    return Normalized(Vector3(std::sin(angle) * radius, height, std::cos(angle + Pi) * radius));
}

float VectorUtils::EncodeNormalFloat(const Vector3& f3)
{
    // z must be above -1, where the divisor becomes 0. The normal (0, 0, 1) lands in the middle,
    // at 15.5 for both parts.
    const Vector2 code = (Vector2(f3) / std::sqrt(8.0f * f3.z + 8.0f) + 0.5f) * LargestFiveBits;
    // Only x is floored, since its fraction would spill into the lower field; y keeps its own.
    return (code.y + std::floor(code.x) * FiveBitValues) / 1023.0f;
}

Vector2 VectorUtils::DecodeNormalFloat2(float f1)
{
    const float code = f1 * 1024.0f;
    const float high = std::floor(code / FiveBitValues);
    return Vector2(high, code - FiveBitValues * high) / (LargestFiveBits + 0.5f);
}

Vector3 VectorUtils::DecodeNormalFloat3(const Vector2& f2)
{
    const Vector2 planar = 4.0f * f2 - 2.0f;
    const float squared = LengthSquared(planar);
    // The root needs `squared` to be at most 4, so `f2` has to lie within 0.5 of (0.5, 0.5). That
    // centre decodes to (0, 0, 1).
    const Vector3 normal(planar * std::sqrt(1.0f - squared / 4.0f), 1.0f - squared / 2.0f);
    // The formula gives unit length by itself, so this only trims rounding above 1.
    return LengthSquared(normal) > 1.0f ? Normalized(normal) : normal;
}

std::string VectorUtils::ConvertString(const Vector2Int& val)
{
    return Write(val);
}

std::string VectorUtils::ConvertString(const Vector3Int& val)
{
    return Write(val);
}

std::string VectorUtils::ConvertStringByMultiple(const Vector2& val, float multiple)
{
    return Write(val * Scale(multiple));
}

std::string VectorUtils::ConvertStringByMultiple(const Vector3& val, float multiple)
{
    return Write(val * Scale(multiple));
}

Vector2 VectorUtils::ConvertVector2(std::string_view val)
{
    return Read<Vector2>(val);
}

Vector3 VectorUtils::ConvertVector3(std::string_view val)
{
    return Read<Vector3>(val);
}

Vector2Int VectorUtils::ConvertVector2Int(std::string_view val)
{
    return Read<Vector2Int>(val);
}

Vector3Int VectorUtils::ConvertVector3Int(std::string_view val)
{
    return Read<Vector3Int>(val);
}

// Needs the multiple that the text was written with: "1250" with 1000 gives 1.25.
Vector2 VectorUtils::ConvertVector2ByMultiple(std::string_view val, float multiple)
{
    return ConvertVector2(val) / Scale(multiple);
}

Vector3 VectorUtils::ConvertVector3ByMultiple(std::string_view val, float multiple)
{
    return ConvertVector3(val) / Scale(multiple);
}

} // namespace Orvane
