#pragma once

#include "game/data/BuildingSOConfig.h"
#include "game/ground/field/TrapTargetComponent.h"

#include <cstdint>

namespace Orvane
{

/// Who may set a trap off and who may disarm it. Only a hidden spy counts as a spy; a team of 0 on either
/// side is never admitted. Safe on any thread.
class TrapUtils
{
public:
    TrapUtils() = delete;

    static bool CanTrigger(TrapTriggerMode mode, TrapTargetStatus status, std::uint8_t selfInfluence,
                           std::uint8_t targetInfluence);
    static bool CanSolve(TrapSolveMode mode, TrapTargetStatus status, std::uint8_t selfInfluence,
                         std::uint8_t targetInfluence);
};

} // namespace Orvane
