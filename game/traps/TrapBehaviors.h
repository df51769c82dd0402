#pragma once

#include "engine/ecs/Entity.h"
#include "game/data/BuildingSOConfig.h"
#include "game/ground/buildings/TrapEventBufElements.h"
#include "kernel/events/behaviors/OnceBehavior.h"

#include <cstdint>

namespace Orvane
{

/// What a trap of one kind does when it is set off or when someone comes to disarm it. A kind overrides
/// only the calls it needs; it is registered under its `TrapBehavior` value in `TrapBehaviorFactory`.
class TrapBehaviorBase : public OnceBehavior<TrapBehavior, const TrapSOData&, std::uint32_t, std::uint32_t>
{
public:
    explicit TrapBehaviorBase(TrapBehavior id) : OnceBehavior(id) {}

    /// Someone admitted came into the solve radius.
    void Behavior(const TrapSOData& /*trapData*/, std::uint32_t /*trapUniqueID*/,
                  std::uint32_t /*targetUniqueID*/) override
    {
    }

    /// Someone admitted set the trap off.
    void Trigger(const TrapSOData& /*trapData*/, std::uint32_t /*trapUniqueID*/,
                 std::uint32_t /*targetUniqueID*/) override
    {
    }
};

using TrapBehaviorFactory =
    OnceBehaviorFactory<TrapBehavior,
                        OnceBehavior<TrapBehavior, const TrapSOData&, std::uint32_t, std::uint32_t>>;

/// Turns one trap event into the call of its kind's behaviour and the event of the user interface.
class TrapBehaviorManager
{
public:
    TrapBehaviorManager() = delete;

    /// Nothing for a configuration id of 0 or less, or one without a row in the trap table. A trigger
    /// raises "TrapEvent.SolveExit" and then the behaviour's `Trigger`; entering the solve radius calls its
    /// `Behavior`; leaving it raises "TrapEvent.SolveExit". A behaviour that throws is logged.
    static void Behavior(TrapEventType eventType, std::int32_t trapConfigID, std::uint32_t trapUniqueID,
                         std::uint32_t targetUniqueID, Engine::Entity targetEntity);
};

} // namespace Orvane
