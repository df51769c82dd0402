#pragma once

#include "engine/ecs/EntityManager.h"

#include <cstdint>

namespace Orvane
{

/// Taking the capture flags: the player who stays inside a flag's ring for `mc_OccupySeconds` takes it for
/// their team, and the flag turns to that team's colour. Leaving the ring before then starts the count anew.
/// Flags are the module's own and no message carries them, so each client keeps its own. Main thread only.
class FieldFlags
{
public:
    static constexpr float mc_OccupySeconds = 3.0f;

    FieldFlags() = delete;

    /// Listens to the flags' occupation events.
    static void Start();
    static void Stop();

    /// Counts the time the player has stood in a flag's ring, and takes the flag once it is up.
    static void Tick(Engine::EntityManager& entities, float seconds);
};

} // namespace Orvane
