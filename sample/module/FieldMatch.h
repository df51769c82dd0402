#pragma once

#include "engine/ecs/EntityManager.h"

#include <cstdint>

namespace Orvane
{

/// What turns the sample field into a match: the systems of the play field that no member list creates,
/// the concrete building, trap and produced-item behaviours, the per-frame service of the queued creators,
/// the tags that tell friend from opponent, and a school of fish. Main thread only.
class FieldMatch
{
public:
    static constexpr int mc_Fish = 24;
    /// Seconds between two new goals of the fish school.
    static constexpr float mc_FishRetarget = 4.0f;

    FieldMatch() = delete;

    /// Once, when the field opens; again does nothing until `Exit`.
    static void Prepare(Engine::EntityManager& entities);

    /// Unregisters the behaviours and the frame service.
    static void Exit();

    /// Asks the server for the first block of bullet ids, once the connector is up.
    static void Connected();

    /// Gives a unit of the field its classify id and, for the other team, the opponent tag.
    static void MarkUnit(Engine::EntityManager& entities, Engine::Entity unit, std::uint32_t uniqueID);

private:
    static void CreateSystems();
    static void RegisterBehaviors();
    static void BornFish(Engine::EntityManager& entities);
    static void BornFlags();
    static void ArmPlayer(Engine::Entity player, std::uint32_t uniqueID);
    static void AimWeapon(Engine::EntityManager& entities);
    static void Tick();
};

} // namespace Orvane
