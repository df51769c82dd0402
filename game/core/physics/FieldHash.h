#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace Orvane
{

/// Combines the hashes of a record's fields in their order, in wrapping arithmetic. A float hashes by its
/// bits, with both zeros alike and every NaN as infinity.
class FieldHash
{
public:
    FieldHash& Add(std::uint32_t value)
    {
        m_Hash = m_Hash * mc_Factor + value;
        return *this;
    }
    FieldHash& Add(std::int32_t value) { return Add(static_cast<std::uint32_t>(value)); }
    FieldHash& Add(float value) { return Add(Of(value)); }
    FieldHash& Add(const Engine::Vector3& value) { return Add(Of(value)); }
    FieldHash& Add(Engine::Entity value) { return Add(static_cast<std::uint32_t>(value.index)); }

    std::int32_t Value() const { return static_cast<std::int32_t>(m_Hash); }

    static std::uint32_t Of(float value)
    {
        if (value == 0.0f)
            return 0;
        if (value != value)
            return std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
        return std::bit_cast<std::uint32_t>(value);
    }

    static std::uint32_t Of(const Engine::Vector3& value)
    {
        return Of(value.x) ^ (Of(value.y) << 2) ^
               static_cast<std::uint32_t>(std::bit_cast<std::int32_t>(Of(value.z)) >> 2);
    }

private:
    static constexpr std::uint32_t mc_Factor = 23;

    std::uint32_t m_Hash = 17;
};

} // namespace Orvane
