#pragma once

#include "engine/ecs/EntityManager.h"

#include <cstdint>

namespace Orvane
{

/// Taking the capture flags: the player who stays inside a flag's ring for `mc_OccupySeconds` takes it for
/// their team, and the flag turns to that team's colour; it stays open, and a player of another team takes it
/// from them in the same way. Leaving the ring before then starts the count anew.
/// Against a server the take is the server's to decide: the client reports it, and every client takes the
/// flag when the server confirms it, the taker's too; in local mode the field is the player's alone, and the
/// flag is taken at once. Main thread only.
class FieldFlags
{
public:
    static constexpr float mc_OccupySeconds = 3.0f;

    FieldFlags() = delete;

    /// Listens to the flags' occupation events.
    static void Start();
    static void Stop();

    /// Counts the time the player has stood in a flag's ring, and takes the flag, or asks the server for it,
    /// once it is up; gives the flags that the server confirmed to their teams.
    static void Tick(Engine::EntityManager& entities, float seconds);

    /// The server confirms that `team` holds the flag: it is given to that team as soon as it stands.
    static void Confirm(std::uint32_t flagUniqueID, std::uint8_t team);

    /// How far the player has come in taking the flag, from 0 to 1; 0 while it is not being taken.
    static float Progress(std::uint32_t flagUniqueID);
};

} // namespace Orvane
