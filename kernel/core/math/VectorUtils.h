#pragma once

#include "engine/math/Vector.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace Orvane
{

/// Vectors as compact codes for shaders, and as whole numbers in text. Shaders and stored texts depend on
/// every scale and rounding here; the decoders are not exact inverses of the encoders.
class VectorUtils
{
public:
    static constexpr std::string_view mc_Separator = ",";
    static constexpr float mc_DefaultMultiple = 1000.0f;

    /// A direction as two angles of 0 to 15, and those as the nibbles of one byte scaled to 0 to 1.
    static Engine::Vector2 EncodeFloat2(const Engine::Vector3& f3);
    static float EncodeFloat(const Engine::Vector2& f2);
    static float EncodeFloat(const Engine::Vector3& f3) { return EncodeFloat(EncodeFloat2(f3)); }
    static Engine::Vector2 DecodeFloat2(float f1);
    static Engine::Vector3 DecodeFloat3(const Engine::Vector2& f2);
    static Engine::Vector3 DecodeFloat3(float f1) { return DecodeFloat3(DecodeFloat2(f1)); }

    /// A unit normal as ten bits scaled to 0 to 1.
    static float EncodeNormalFloat(const Engine::Vector3& f3);
    static Engine::Vector2 DecodeNormalFloat2(float f1);
    static Engine::Vector3 DecodeNormalFloat3(const Engine::Vector2& f2);
    static Engine::Vector3 DecodeNormalFloat3(float f1) { return DecodeNormalFloat3(DecodeNormalFloat2(f1)); }

    /// A float's bit pattern, with both zeros alike, and a vector's from those of its parts: hashes of
    /// records that are compared by value.
    static std::uint32_t Hash(float value)
    {
        return value == 0.0f ? 0u : std::bit_cast<std::uint32_t>(value);
    }
    static std::uint32_t Hash(const Engine::Vector3& vector)
    {
        return Hash(vector.x) ^ (Hash(vector.y) << 2) ^
               static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(Hash(vector.z)) >> 2);
    }

    static float Determinant(const Engine::Vector2& f1, const Engine::Vector2& f2)
    {
        return f1.x * f2.y - f1.y * f2.x;
    }
    static float Length(const Engine::Vector2& f2) { return Engine::Length(f2); }
    static float LengthSq(const Engine::Vector2& f2) { return Engine::LengthSquared(f2); }

    /// "1250,-500". A multiple of 0 counts as 1.
    static std::string ConvertString(const Engine::Vector2& val)
    {
        return ConvertStringByMultiple(val, 1.0f);
    }
    static std::string ConvertString(const Engine::Vector3& val)
    {
        return ConvertStringByMultiple(val, 1.0f);
    }
    static std::string ConvertString(const Engine::Vector2Int& val);
    static std::string ConvertString(const Engine::Vector3Int& val);
    static std::string ConvertStringByMultiple(const Engine::Vector2& val,
                                               float multiple = mc_DefaultMultiple);
    static std::string ConvertStringByMultiple(const Engine::Vector3& val,
                                               float multiple = mc_DefaultMultiple);

    /// Further parts are ignored; a missing or unreadable one throws `std::invalid_argument`.
    static Engine::Vector2 ConvertVector2(std::string_view val);
    static Engine::Vector3 ConvertVector3(std::string_view val);
    static Engine::Vector2Int ConvertVector2Int(std::string_view val);
    static Engine::Vector3Int ConvertVector3Int(std::string_view val);
    static Engine::Vector2 ConvertVector2ByMultiple(std::string_view val,
                                                    float multiple = mc_DefaultMultiple);
    static Engine::Vector3 ConvertVector3ByMultiple(std::string_view val,
                                                    float multiple = mc_DefaultMultiple);
};

} // namespace Orvane
