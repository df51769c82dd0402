#pragma once

#include "engine/ecs/EntityManager.h"
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "game/weapons/WeaponBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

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

    /// One fish of the school, at `position` and swimming about `pond`.
    static Engine::Entity BornFishAt(Engine::EntityManager& entities, const Engine::Vector3& position,
                                     const Engine::Vector3& pond);

    /// Unregisters the behaviours and the frame service.
    static void Exit();

    /// Asks the server for the first block of bullet ids, once the connector is up.
    static void Connected();

    /// Gives a unit of the field its classify id and its body.
    static void MarkUnit(Engine::EntityManager& entities, Engine::Entity unit, std::uint32_t uniqueID);

    /// Makes the unit the local player, with the user id `uniqueID`: arms it and tags the units of the other
    /// team as its opponents.
    static void TakePlayer(Engine::EntityManager& entities, Engine::Entity player, std::uint32_t uniqueID);

    /// The unit is no longer the client's player: what marked it so to the flags, the traps and the buildings
    /// goes.
    static void ReleasePlayer(Engine::EntityManager& entities, Engine::Entity unit);

    /// The connection is lost: the client plays no user until a server names its player again, and reports
    /// nothing in the name of the one it played. The unit stays on screen, steered as before.
    static void LetGo(Engine::EntityManager& entities);

    /// The server gave the client its player and holds it whole: the player's health, which is this client's,
    /// is reported to the server from there whenever it differs from what the server last heard, at most
    /// every `mc_HealthReportInterval`, whatever changed it (a hit, a heal, a fall, standing up again).
    static void PlayerJoined();
    static constexpr float mc_HealthReportInterval = 0.1f;

    /// A unit that another user's weapon fired, replayed by that player's weapon; unit id -100 ends the
    /// attack. The weapon is made on the user's first report.
    static void SyncWeaponUnit(std::uint32_t userID, std::int32_t unitID, std::uint32_t targetID,
                               const Engine::Vector3& position);
    /// Another user's weapon changed.
    static void ChangeWeapon(std::uint32_t userID, std::int32_t weaponID);

private:
    static void CreateSystems();
    static void RegisterBehaviors();
    static void BornFish(Engine::EntityManager& entities);
    static void BornFlags();
    static Engine::Ref<Engine::SceneObject> MakeWeapon(const std::string& name, std::uint32_t userID);
    /// The weapon of another user's player, made on first use; null for the local user or an unknown one.
    static Engine::Ref<WeaponBehaviour> RemoteWeapon(std::uint32_t userID);
    static void AimWeapon(Engine::EntityManager& entities);
    /// From `position` to the nearest of the opponents in the weapon's reach, or zero for none.
    static Engine::Vector3 NearestOpponent(Engine::EntityManager& entities,
                                           const std::vector<Engine::Entity>& opponents,
                                           const Engine::Vector3& position);
    static std::vector<Engine::Entity> OpponentsOf(std::uint32_t userID);
    /// Turns another user's weapon for a shot, and finds the shot's target entity.
    static void FaceShot(WeaponBehaviour& weapon, std::uint32_t userID, WeaponBehaviour::SyncTarget& target);
    /// Turns a weapon towards `offset` from it, over the ground.
    static void Face(Engine::Transform& weapon, Engine::Vector3 offset);
    static void CarryRemoteWeapons(Engine::EntityManager& entities);
    /// Puts the weapon of a user where that user's unit stands.
    static void Carry(Engine::EntityManager& entities, std::uint32_t userID, Engine::Transform& weapon);
    static void ReportHealth(Engine::EntityManager& entities);
    static void Tick();
};

} // namespace Orvane
