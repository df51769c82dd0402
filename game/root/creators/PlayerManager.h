#pragma once

#include "engine/base/Action.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/QueryDescription.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Vector.h"
#include "game/combat/DieManager.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/PlayerTag.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvane
{

/// Makes and serves player entities: their health, body, attack and defence, damage over time and hit
/// handling from the player table, whether an entity is a player, where the player is, and its death. The
/// pick, shoot, creation and skill operations belong to the game logic and do nothing here. Main thread
/// only.
class PlayerManager
{
public:
    PlayerManager() = delete;

    static void Initialize() {}
    static void Exit() {}

    /// Players that are not being removed.
    static const Engine::QueryDescription& PlayerDesc();

    /// Whether the entity exists and is a player.
    static bool IsPlayer(Engine::Entity entity);

    /// Gives the entity of side `influence` the player's features from the first row of the player table;
    /// nothing while the table has no row. It adds neither `PlayerTag` nor an id.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, std::uint8_t influence);

    /// Hands a dead player to the death handling.
    static void PlayerDie(const std::shared_ptr<EntityDieManager::DeadElement>& element);

    /// The position of the first living player; (0, 0, 0) and false when there is none.
    static bool TryGetPosition(Engine::Vector3& position);

    static void BornPick(Engine::EntityWriterRef /*writer*/, Engine::Entity /*entity*/) {}
    static void BornShoot(Engine::EntityWriterRef /*writer*/, Engine::Entity /*entity*/,
                          std::uint32_t /*ownerID*/, std::uint8_t /*influence*/)
    {
    }
    /// The callback is never called here.
    static void CreatePlayer(std::int32_t /*playerID*/, const Engine::Action<Engine::Entity>& /*callback*/) {}
    static void FillPlayerSkills(const std::vector<std::int32_t>& /*skillIDs*/) {}
    static void PlayerSkillEnd(std::int32_t /*skillID*/) {}
    static void PlayerSkillPut(std::int32_t /*skillID*/) {}
};

/// Holds the query of the living players and answers where the first of them is; no work per frame.
class PlayerSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// The first player's world position; (0, 0, 0) and false when there is none.
    bool TryGetPosition(Engine::Vector3& position) const;

private:
    void OnUpdate() override {}

    Engine::Query<const PlayerTag, const Engine::LocalToWorld, InPlay> m_Query{*this, Engine::Required};
};

} // namespace Orvane
