#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/QueryDescription.h"
#include "game/core/lifecycle/PendingCreations.h"
#include "game/traps/TrapComponents.h"

#include <cstdint>
#include <functional>
#include <span>

namespace msg
{
class CreateTraps_S2C;
class DestroyTraps_S2C;
} // namespace msg

namespace Orvane
{

/// The entry through which server messages and the game-logic module add, remove, set off and re-status
/// traps and their targets, and which counts the traps that the server has announced and not withdrawn.
/// Requests go as mailbox entries of the static entity to the trap systems. For the main thread.
class TrapManager
{
public:
    TrapManager() = delete;

    /// What a new trap is made of; every field but `state` goes into its `TrapComponent`.
    struct Parameter
    {
        std::uint32_t ownerID = 0;
        std::uint32_t uniqueID = 0;
        std::int32_t configID = 0;
        TrapStateStep state = TrapStateStep::Await; ///< the server's step, carried for the creator
        TrapTriggerMode triggerMode = TrapTriggerMode::Opponent;
        TrapSolveMode solveMode = TrapSolveMode::None;
        float triggerRadius = 0.0f;
        float solveRadius = 0.0f;
        float triggerDuration = 0.0f;
        float restartInterval = 0.0f;
    };

    /// Makes the trap entities of a message; the summoning of map objects installs it. It gets one ticket of
    /// `Pending` per entry, which it claims right before it makes the entry's entity, and makes none whose
    /// claim fails or whose entry it refuses, claiming that one too.
    using Creator =
        std::function<void(const msg::CreateTraps_S2C&, std::span<const PendingCreations::Ticket>)>;
    /// Gives back the creator that it replaces, so that a test that sets its own puts that one back.
    static Creator SetCreator(Creator creator);

    /// The creations handed to the creator whose traps are not made yet.
    static PendingCreations& Pending();

    static void Initialize() {}
    static void Exit() { Clear(); }

    /// Destroys at once every trap entity not already being removed, forgets the waiting creations and sets
    /// the count to 0.
    static void Clear();

    static int TrapCount();
    static void Increase(int count);
    /// The count never falls below 0.
    static void Decrease(int count);

    /// Hands the message to the creator, each trap in the place of one that still stands under its id, and
    /// counts every entry, made or not.
    static void AddTraps(const msg::CreateTraps_S2C* traps);
    /// Queues the removal of each listed trap, naming the trap that stands under the id so that one made
    /// again under it meanwhile stays, or cancels its creation while it waits to be made; lowers the count by
    /// the number of entries.
    static void RemoveTraps(const msg::DestroyTraps_S2C* traps);
    /// The same for one trap; nothing while the world has no trap system.
    static void RemoveTrap(std::uint32_t uniqueID);
    /// Sets the trap off as if the target had come into its trigger radius; the server is not told.
    static void TriggerTrap(std::int32_t trapConfigID, std::uint32_t trapUniqueID,
                            std::uint32_t targetUniqueID);
    /// Gives a target a new team and spy status, at the target status system's next run.
    static void ChangeTargetStatus(std::uint32_t uniqueID, std::uint8_t influence, TrapTargetStatus status);

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Every trap entity not already being removed, with or without `TrapComponent`.
    static const Engine::QueryDescription& Description();
};

} // namespace Orvane
