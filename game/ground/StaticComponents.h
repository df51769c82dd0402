#pragma once

#include "engine/math/Vector.h"
#include "kernel/core/math/AxisPair.h"

#include <cstdint>

namespace Orvane
{

/// The world's parameters of this frame, on the static entity.
struct StaticParamComponent
{
    bool worldInitialized = false;
    bool worldPause = false;
    bool gridDirty = false;
    bool ignoreLayer = false;
    bool playerSkill = false;
    AxisPair axis = AxisPair::XY;
    int screenWidth = 0;
    int screenHeight = 0;
    std::uint32_t userID = 0;
    Engine::Vector3 screenCenter{0.0f};
};

/// The last steering direction that was not zero.
struct StaticSteerComponent
{
    Engine::Vector3 direction{0.0f};
};

} // namespace Orvane
