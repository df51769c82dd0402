/*
 * Gives an entity the features of a player and answers questions about players that are in the
 * world. Born reads the common row of the player table and passes its numbers, through one writer,
 * to the managers that own health, body, damage and hits. The position query goes on to
 * PlayerSystem, whose own query finds the living players, and a death is handed to
 * EntityDieManager unchanged.
 */
#include "game/root/creators/PlayerManager.h"

#include "game/combat/DamageManager.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HitManager.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/PlayerSOConfig.h"
#include "game/movement/StatusManagers.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

const QueryDescription& PlayerManager::PlayerDesc()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const QueryDescription desc{.any = {ComponentType::Of<PlayerTag>()},
                                       .none = {ComponentType::Of<RemoveTag>()}};
    return desc;
}

bool PlayerManager::IsPlayer(Entity entity)
{
    // Existence is tested first, so the tag is never looked up on an entity that is gone.
    return EntityCommonSystem::ExistEntity(entity) && EntityCommonSystem::ExistTag<PlayerTag>(entity);
}

void PlayerManager::Born(EntityWriterRef writer, Entity entity, std::uint8_t influence)
{
    const PlayerSOConfig* const table = DataSOManager::Get<PlayerSOConfig>();
    const PlayerSOData* row = nullptr;
    // Everything is checked before the first write, so an entity gets either the whole set of
    // features or none of them.
    if (!table || !table->TryCommon(row) || !row)
        return;
    ReleaseManager::Born(writer, entity);
    HealthManager::Born(writer, entity,
                        {.fullShow = 0,
                         .limit = row->healthLimit,
                         .heal = row->healthHeal,
                         .barID = -1,
                         .barColor = 0,
                         .offsetY = 0.0f,
                         .offsetBar = Vector3(0.0f)});
    // The body is the only feature that depends on the side: influence becomes its collision
    // filter. Scale 1 and the identity rotation leave the size and centre as the table has them.
    StatefulUtils::CollisionDest(writer, entity,
                                 {.mode = row->colliderMode,
                                  .scale = 1.0f,
                                  .radius = row->sphereRadius,
                                  .size = row->cubeSize,
                                  .center = row->colliderCenter,
                                  .rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                  .filter = StatefulUtils::ConvertTeamFilter(influence)},
                                 0);
    DamageManager::Born(writer, entity,
                        {.origin = DamageOrigin::Unknown,
                         .configID = 0,
                         .classifyID = -1,
                         .atk = row->damageAtk,
                         .def = row->damageDef,
                         .increase = row->damageIncrease,
                         .reduce = row->damageReduce,
                         .crit = row->damageCrit,
                         .critDef = row->damageCritDef,
                         .critDamage = row->damageCritDamage});
    SustainedManager::Born(writer, entity, {.audioID = -1, .effectID = -1, .effectPos = Vector3(0.0f)});
    HitManager::Born(writer, entity, 1.0f);
}

void PlayerManager::PlayerDie(const std::shared_ptr<EntityDieManager::DeadElement>& element)
{
    EntityDieManager::Die(element);
}

bool PlayerManager::TryGetPosition(Vector3& position)
{
    // Without the system the answer is the same as without a player, so callers need not know
    // whether the world is up.
    if (const PlayerSystem* const system = EntityWorldManager::TryGetSystem<PlayerSystem>())
        return system->TryGetPosition(position);
    position = Vector3(0.0f);
    return false;
}

bool PlayerSystem::TryGetPosition(Vector3& position) const
{
    bool found = false;
    position = Vector3(0.0f);
    // The loop has no early exit, so the flag makes the later players fall through and keeps the
    // first position.
    m_Query.ForEach([&](const LocalToWorld& world) {
        if (found)
            return;
        position = world.Position();
        found = true;
    });
    return found;
}

} // namespace Orvane
