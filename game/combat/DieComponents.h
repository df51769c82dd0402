#pragma once

#include <cstdint>

namespace Orvane
{

/// How an entity dies and comes back: its death and revival animations and the seconds until either ends.
struct Die2DComponent
{
    bool addEffect = false;
    std::uint8_t deathAnim = 0;
    /// 0: it does not revive.
    std::uint8_t reviveAnim = 0;
    float removeTime = 0.0f;
    /// Seconds since the death was carried out.
    float time = 0.0f;
};

} // namespace Orvane
