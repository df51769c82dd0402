/*
 * Decides from a mode, the two teams and the target's spy status whether a trap admits a target.
 * Both public tests turn their enumeration into a number and share one rule, which keeps no state.
 */
#include "game/traps/TrapUtils.h"

namespace Orvane
{

namespace
{

/// The rule of a mode value that the two enumerations share (1 to 7), and of `ALL` (8).
bool Admits(std::int32_t mode, TrapTargetStatus status, std::uint8_t self, std::uint8_t target)
{
    // Comes before the modes, so even mode 8 refuses a side without a team.
    if (self == 0 || target == 0)
        return false;
    const bool same = self == target;
    const bool spy = status == TrapTargetStatus::SpyHide;
    switch (mode)
    {
    case 1:
        return same && !spy;
    case 2:
        return !same && !spy;
    case 3:
        return same && spy;
    case 4:
        return !same && spy;
    case 5:
        return same;
    case 6:
        return !same;
    case 7:
        return spy;
    case 8:
        return true;
    default:
        // Mode 0 and unknown values admit nobody.
        return false;
    }
}

} // namespace

bool TrapUtils::CanTrigger(TrapTriggerMode mode, TrapTargetStatus status, std::uint8_t selfInfluence,
                           std::uint8_t targetInfluence)
{
    return Admits(static_cast<std::int32_t>(mode), status, selfInfluence, targetInfluence);
}

bool TrapUtils::CanSolve(TrapSolveMode mode, TrapTargetStatus status, std::uint8_t selfInfluence,
                         std::uint8_t targetInfluence)
{
    // Solving knows no `ALL`.
    const auto value = static_cast<std::int32_t>(mode);
    // The bound must stay: without it, a value of 8 would reach the rule that admits everyone.
    return value <= 7 && Admits(value, status, selfInfluence, targetInfluence);
}

} // namespace Orvane
