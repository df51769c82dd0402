#include "sample/module/FieldMinecarts.h"

#include "engine/ecs/Transforms.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/elements/StateControl.h"
#include "game/field/MineManager.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/grid/PathComponents.h"
#include "game/ground/grid/PathMoveTag.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/ground/targets/TargetComponent.h"
#include "game/sync/EntityTransformManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GlobalSOConfig.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The minecart that stands under a unique id, whose removal is not asked for yet.
Entity StandingMinecart(EntityManager& entities, std::uint32_t uniqueID)
{
    const Entity entity = MineManager::StandingMinecart(uniqueID);
    return entity && entities.Has<LocalTransform>(entity) ? entity : Entity{};
}

/// How often a minecart that this client runs is checked for a transform to send, as when it is made.
float CheckInterval()
{
    const GlobalSOConfig* const table = DataSOManager::Get<GlobalSOConfig>();
    const GlobalSOData* const row = table ? table->Common() : nullptr;
    return row ? row->checkTransformInterval : GlobalSOData{}.checkTransformInterval;
}

/// Stops what the state machine left it doing, and lets it begin at its first state if it is handed back.
void Halt(EntityManager& entities, Entity minecart)
{
    const StateControlComponent state = entities.Get<StateControlComponent>(minecart);
    const TargetComponent target = entities.Get<TargetComponent>(minecart);
    // The mine that it mined is free again for whoever runs a minecart here next.
    if (state.currentState == static_cast<std::int32_t>(MinecartState::Mining) &&
        entities.Exists(target.entity))
        entities.SetEnabled<MineLockTag>(target.entity, false);
    entities.SetEnabled<MineFindTag>(minecart, false);
    entities.SetEnabled<PathFindTag>(minecart, false);
    entities.SetEnabled<PathMoveTag>(minecart, false);
    entities.SetEnabled<MoveTargetTag>(minecart, false);
    MovableComponent movable = entities.Get<MovableComponent>(minecart);
    movable.movable = false;
    entities.Set(minecart, movable);
    entities.Set(minecart, StateControlComponent{StateProcess::Change, -1, -1,
                                                 static_cast<std::int32_t>(MinecartState::Idle)});
}

/// Stops running the minecart: it follows the transforms that reach it from now on.
void Follow(EntityManager& entities, Entity minecart)
{
    Halt(entities, minecart);
    entities.Remove(minecart, ComponentType::Of<TransformCheckComponent>());
    const LocalTransform transform = entities.Get<LocalTransform>(minecart);
    EntityTransformManager::BornAgent(entities, minecart, transform.position, transform.rotation,
                                      transform.scale);
}

/// A minecart that the server hands on is as the server makes one: empty. What this client's copy carried was
/// mined under an earlier connection, perhaps to an earlier server, and the server that hands it on now takes
/// only the loads that it has seen mined.
void Empty(EntityManager& entities, Entity minecart)
{
    MinecartComponent cart = entities.Get<MinecartComponent>(minecart);
    cart.currentCapacity = 0;
    cart.miningAccumulator = 0.0f;
    entities.Set(minecart, cart);
}

/// Puts a minecart where the server holds it, which believes its moves from there on, at the speed of its
/// level: after a restart, or a stretch that the server drove it, that may be far from where it stands here.
void Place(EntityManager& entities, Entity minecart, const msg::NetVector3& position)
{
    LocalTransform transform = entities.Get<LocalTransform>(minecart);
    const Vector3 place(position.x(), position.y(), position.z());
    if (!Sample::FieldLayout::IsNearTheField(place, 0.0f))
        return LogManager::FormatWarning(
            "FieldMinecarts ignores a minecart's place off the field ( {0}, {1}, {2} )", place.x, place.y,
            place.z);
    transform.position = place;
    entities.Set(minecart, transform);
}

void HandOver(EntityManager& entities, Entity minecart, const msg::NetMsgMinecart& handed)
{
    const std::uint32_t uniqueID = handed.uniqueid();
    const std::uint32_t runner = handed.ownerid();
    Empty(entities, minecart);
    const bool follows = entities.Has<TransformAgentTag>(minecart);
    if (PlayerSelfDatabase::IsPlayer(runner))
    {
        // It begins again where the server holds it, to fill up anew.
        Place(entities, minecart, handed.position());
        if (!follows)
        {
            Halt(entities, minecart);
            return;
        }
        entities.Remove(minecart, ComponentType::Of<TransformAgentTag>());
        entities.Remove(minecart, ComponentType::Of<TransformSyncComponent>());
        EntityTransformManager::BornCheck(entities, minecart, CheckInterval());
        LogManager::FormatInfo("FieldMinecarts runs the minecart {0}", uniqueID);
        return;
    }
    if (follows)
        return;
    Follow(entities, minecart);
    LogManager::FormatInfo("FieldMinecarts follows the minecart {0}, which user {1} runs", uniqueID, runner);
}

} // namespace

void FieldMinecarts::Take(const msg::CreateMinecarts_S2C& message)
{
    if (message.minecarts_size() == 0 || !EntityWorldManager::Initialized())
    {
        MineManager::AddMinecarts(&message);
        return;
    }
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    msg::CreateMinecarts_S2C created;
    for (const msg::NetMsgMinecart& minecart : message.minecarts())
    {
        const Entity standing = StandingMinecart(entities, minecart.uniqueid());
        if (standing == Entity{})
            *created.add_minecarts() = minecart;
        else
            HandOver(entities, standing, minecart);
    }
    if (created.minecarts_size() > 0)
        MineManager::AddMinecarts(&created);
}

void FieldMinecarts::LetGo()
{
    if (!EntityWorldManager::Initialized())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    std::vector<Entity> running;
    Query<const MinecartComponent, const LocalTransform, Without<TransformAgentTag>>(entities).ForEach(
        [&](Entity minecart, const MinecartComponent&, const LocalTransform&) {
            running.push_back(minecart);
        });
    for (const Entity minecart : running)
        Follow(entities, minecart);
}

void FieldMinecarts::Clear()
{
    if (!EntityWorldManager::Initialized())
        return;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    std::vector<Entity> standing;
    Query<const MinecartComponent, const LocalTransform>(entities).ForEach(
        [&](Entity minecart, const MinecartComponent&, const LocalTransform&) {
            standing.push_back(minecart);
        });
    for (const Entity minecart : standing)
        MineManager::RemoveMinecart(IdentifyManager::Identify{.entity = minecart});
}

} // namespace Orvane
