#include "sample/module/FieldMatch.h"

#include "engine/ecs/World.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildingBehaviorManager.h"
#include "game/buildings/BuildingManager.h"
#include "game/bullets/BulletBehaviorUnitSystems.h"
#include "game/bullets/BulletCollisionSystems.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSendBufElement.h"
#include "game/combat/HealthSystems.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/draw/bars/HealthUIManager.h"
#include "game/draw/render/DrawCheckSystem.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/effects/EffectBorrowSystems.h"
#include "game/effects/EffectManager.h"
#include "game/field/FlagManager.h"
#include "game/field/ItemManager.h"
#include "game/field/MineAdjustSystems.h"
#include "game/flocking/BoidManager.h"
#include "game/flocking/BoidSystems.h"
#include "game/ground/DieTag.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/field/TrapTargetComponent.h"
#include "game/ground/targets/TargetComponent.h"
#include "game/movement/MoveSystems.h"
#include "game/movement/SkillSystems.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/StatusSystems.h"
#include "game/root/access/EntityCommonManager.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/root/summon/SummonManager.h"
#include "game/scene/ProduceBehaviors.h"
#include "game/targets/InspectionSystem.h"
#include "game/targets/PlayerTargetFindSystem.h"
#include "game/targets/QuadrantFindSystems.h"
#include "game/targets/QuadrantMatchingSystem.h"
#include "game/targets/QuadrantSystem.h"
#include "game/traps/TrapBehaviors.h"
#include "game/traps/TrapManager.h"
#include "game/traps/TrapSystems.h"
#include "game/weapons/WeaponBehaviour.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldFlags.h"
#include "sample/module/FieldGrid.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/FieldLooks.h"
#include "sample/module/FieldMap.h"
#include "sample/module/FieldMarks.h"
#include "sample/module/FieldReplays.h"
#include "sample/module/FieldSchool.h"
#include "sample/module/SampleField.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace Orvane
{

using namespace Engine;

namespace
{

using Sample::FieldContent;
using Sample::FieldLayout;

/// A turret fires while an opponent stands in its view, and stops when the last one leaves.
class TurretBehavior final : public BuildingBehaviorBase
{
public:
    TurretBehavior() : BuildingBehaviorBase(BuildingBehavior::Attack) {}

    void Begin(const BuildingSOData&, const BuildingLevelSOData&, std::uint32_t buildingUniqueID,
               std::uint32_t, Entity, Vector3) override
    {
        EventDispatcher::TriggerEvent(Events::BuildingEvent::AttackFire, buildingUniqueID);
    }

    void End(const BuildingSOData&, const BuildingLevelSOData&, std::uint32_t buildingUniqueID, std::uint32_t,
             Entity, Vector3) override
    {
        EventDispatcher::TriggerEvent(Events::BuildingEvent::AttackStop, buildingUniqueID);
    }
};

/// Slows the one who set the trap off by the row's rate, for the row's time.
class SlowTrapBehavior final : public TrapBehaviorBase
{
public:
    SlowTrapBehavior() : TrapBehaviorBase(TrapBehavior::SpeedChange) {}

    void Trigger(const TrapSOData& trapData, std::uint32_t, std::uint32_t targetUniqueID) override
    {
        Entity target;
        Vector3 position{0.0f};
        if (!EntityCommonManager::QueryEntity(targetUniqueID, target, position))
            return;
        SpeedManager::Adjust(target, {.adjustMode = SpeedAdjustMode::DecelRate,
                                      .adjustValid = SpeedAdjustValid::Time,
                                      .adjustValue = trapData.speedRate,
                                      .duration = trapData.speedDuration});
        EffectManager::EffectBorrow(FieldContent::mc_HitEffect, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
};

/// Shows where a spy was caught.
class SpyTrapBehavior final : public TrapBehaviorBase
{
public:
    SpyTrapBehavior() : TrapBehaviorBase(TrapBehavior::Animation) {}

    void Trigger(const TrapSOData&, std::uint32_t, std::uint32_t targetUniqueID) override
    {
        Entity target;
        Vector3 position{0.0f};
        if (EntityCommonManager::QueryEntity(targetUniqueID, target, position))
            EffectManager::EffectBorrow(FieldContent::mc_DeathEffect, position,
                                        Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
};

/// Heals the target by the item row's value.
class HealBehavior final : public ProduceBehaviorBase
{
public:
    HealBehavior() : ProduceBehaviorBase(ProduceItemBehavior::Heal) {}

    void Behavior(ProduceItemSOData itemData, Entity targetEntity) override
    {
        if (itemData.behaviorValue > 0)
            HealthManager::AdjustHealth(targetEntity, HealthAdjustType::Heal, itemData.behaviorValue);
    }
    void Trigger(ProduceItemSOData itemData, Entity targetEntity) override
    {
        Behavior(itemData, targetEntity);
    }
};

struct State
{
    bool prepared = false;
    bool askingForBulletIDs = false;
    std::shared_ptr<TurretBehavior> turret;
    std::shared_ptr<SlowTrapBehavior> slowTrap;
    std::shared_ptr<SpyTrapBehavior> spyTrap;
    std::shared_ptr<HealBehavior> heal;
    std::vector<Entity> fish;
    /// Every unit, that of the unique id n + 1 at index n (null where there is none), and those of the other
    /// team than the player's.
    std::vector<Entity> units;
    std::vector<Entity> opponents;
    Entity player;
    Ref<SceneObject> weapon;
    /// The weapons of the other clients' players, by their user ids, which are their units' unique ids.
    std::map<std::uint32_t, Ref<SceneObject>> remoteWeapons;
    float fishClock = 0.0f;
    Xorshift random{0x5eedf15u};
    /// The player's health as the server last heard it, negative before the server gave a player; and the
    /// time since the last report.
    std::int32_t heldHealth = -1;
    float healthClock = 0.0f;
};

State& MatchState()
{
    static State state;
    return state;
}

constexpr float mc_UnitRadius = 0.5f;
constexpr float mc_WeaponReach = 8.0f;
/// Just above the ground, under the units' bodies.
constexpr float mc_FishHeight = 0.1f;

Vector3 FishGoal(Xorshift& random)
{
    const float reach = 5.0f;
    return Vector3(random.NextFloat(-reach, reach), mc_FishHeight, random.NextFloat(-reach, reach));
}

} // namespace

void FieldMatch::Prepare(EntityManager& entities)
{
    State& state = MatchState();
    if (state.prepared)
        return;
    state.prepared = true;
    CreateSystems();
    FieldLooks::Prepare(entities);
    RegisterBehaviors();
    EntityNoDrawCreator::Initialize();
    BornFish(entities);
    FieldSchoolSystem::Start();
    BornFlags();
    FieldFlags::Start();
    if (const Ref<DriverAssistant> assistant = DriverAssistant::Instance())
        assistant->RegisterFunc(Action<>(&FieldMatch::Tick), {});
}

void FieldMatch::Exit()
{
    State& state = MatchState();
    if (!state.prepared)
        return;
    if (state.weapon)
        Destroy(state.weapon);
    for (const auto& [userID, weapon] : state.remoteWeapons)
    {
        if (weapon)
            Destroy(weapon);
    }
    PlayerSelfDatabase::ResetEntity();
    if (const Ref<DriverAssistant> assistant = DriverAssistant::Instance())
        assistant->UnregisterFunc();
    BuildingBehaviors::Factory::Instance().UnregisterBehavior(state.turret);
    TrapBehaviorFactory::Instance().UnregisterBehavior(state.slowTrap);
    TrapBehaviorFactory::Instance().UnregisterBehavior(state.spyTrap);
    ProduceBehaviorFactory::Instance().UnregisterBehavior(state.heal);
    if (state.askingForBulletIDs)
        BulletIdentifyManager::Exit();
    FieldFlags::Stop();
    // The traps' count and waiting creations are the field's; the creator drops what still waits.
    TrapManager::Exit();
    EntityNoDrawCreator::Exit();
    FieldLooks::Exit();
    state = {};
}

void FieldMatch::Connected()
{
    State& state = MatchState();
    if (!state.prepared || state.askingForBulletIDs)
        return;
    state.askingForBulletIDs = true;
    BulletIdentifyManager::Initialize();
}

void FieldMatch::MarkUnit(EntityManager& entities, Entity unit, std::uint32_t uniqueID)
{
    const std::uint8_t team = FieldLayout::TeamOf(uniqueID);
    entities.Add(unit, ClassifyComponent{static_cast<std::int32_t>(team)});
    // A body that the other team's bullets strike.
    StatefulUtils::CollisionDest(entities, unit,
                                 {.mode = CollisionMode::Sphere,
                                  .radius = mc_UnitRadius,
                                  .center = Vector3(0.0f, FieldLayout::mc_BodyHeight, 0.0f),
                                  .filter = StatefulUtils::ConvertTeamFilter(team)},
                                 0);
    FieldLooks::MarkUnit(entities, unit);
    State& state = MatchState();
    if (state.units.size() < uniqueID)
        state.units.resize(uniqueID);
    state.units[uniqueID - 1] = unit;
    // A unit that the server names once the player is taken is an opponent from its first frame on.
    if (entities.Exists(state.player) && team != PlayerSelfDatabase::Influence())
    {
        entities.Add<OpponentTag>(unit);
        state.opponents.push_back(unit);
    }
}

void FieldMatch::TakePlayer(EntityManager& entities, Entity player, std::uint32_t uniqueID)
{
    State& state = MatchState();
    state.player = player;
    const std::uint8_t team = FieldLayout::TeamOf(uniqueID);
    PlayerSelfDatabase::SyncUserID(uniqueID);
    PlayerSelfDatabase::SyncUniqueID(uniqueID);
    PlayerSelfDatabase::SyncInfluence(team);
    PlayerSelfDatabase::SyncEntity(player);
    // What marks a player to the flags and the traps.
    entities.Add(player, PlayerIDComponent{uniqueID});
    entities.Add(player, TrapTargetComponent{});
    state.opponents.clear();
    for (const Entity unit : state.units)
    {
        if (!entities.Exists(unit))
            continue;
        const bool opponent = FieldLayout::TeamOf(entities.Get<UniqueIDComponent>(unit).identify) != team;
        if (opponent)
        {
            entities.Add<OpponentTag>(unit);
            state.opponents.push_back(unit);
        }
        else
            entities.Remove(unit, ComponentType::Of<OpponentTag>());
    }
    // The player's own unit was another client's weapon holder before, on the server's word.
    if (const auto remote = state.remoteWeapons.find(uniqueID); remote != state.remoteWeapons.end())
    {
        if (remote->second)
            Destroy(remote->second);
        state.remoteWeapons.erase(remote);
    }
    if (state.weapon)
        Destroy(state.weapon);
    // The weapon rides with the player and fires from its own position while the fire control is held.
    state.weapon = MakeWeapon("PlayerWeapon", uniqueID);
}

void FieldMatch::ReleasePlayer(EntityManager& entities, Entity unit)
{
    if (!entities.Exists(unit))
        return;
    entities.Remove(unit, ComponentType::Of<PlayerIDComponent>());
    entities.Remove(unit, ComponentType::Of<TrapTargetComponent>());
}

void FieldMatch::LetGo(EntityManager& entities)
{
    State& state = MatchState();
    // The next server may give the client another unit, or this one afresh: nothing is reported in the name
    // of a user until it says which.
    state.heldHealth = -1;
    ReleasePlayer(entities, state.player);
    PlayerSelfDatabase::SyncUserID(0);
    PlayerSelfDatabase::SyncUniqueID(0);
}

Ref<SceneObject> FieldMatch::MakeWeapon(const std::string& name, std::uint32_t userID)
{
    const Ref<SceneObject> holder = SceneObject::Create(name);
    // The holder stands at the unit's feet and turns with its aim; the muzzle rides on it at body height, so
    // that the bullets fly through the bodies that they are fired at.
    const Ref<SceneObject> muzzle = SceneObject::Create("Muzzle");
    muzzle->GetTransform().SetParent(Ref<Transform>(&holder->GetTransform()));
    muzzle->GetTransform().SetLocalPosition(Vector3(0.0f, FieldLayout::mc_BodyHeight, 0.0f));
    const Ref<WeaponBehaviour> weapon = holder->AddComponent<WeaponBehaviour>();
    weapon->m_WeaponID = FieldContent::mc_PlayerWeapon;
    weapon->m_Sockets = {Ref<Transform>(&muzzle->GetTransform())};
    weapon->Signature(userID);
    return holder;
}

void FieldMatch::SyncWeaponUnit(std::uint32_t userID, std::int32_t unitID, std::uint32_t targetID,
                                const Vector3& position)
{
    const Ref<WeaponBehaviour> weapon = RemoteWeapon(userID);
    if (!weapon)
        return;
    WeaponBehaviour::SyncTarget target{.unitID = unitID, .uniqueID = targetID, .position = position};
    if (unitID != WeaponBehaviour::mc_EndUnitID)
        FaceShot(*weapon, userID, target);
    // The user's own weapon takes the shot: no other weapon replays it.
    weapon->AddSyncData(userID, target);
}

void FieldMatch::ChangeWeapon(std::uint32_t userID, std::int32_t weaponID)
{
    const Ref<WeaponBehaviour> weapon = RemoteWeapon(userID);
    if (!weapon)
        return;
    weapon->ChangeWeapon(userID, weaponID);
}

void FieldMatch::FaceShot(WeaponBehaviour& weapon, std::uint32_t userID, WeaponBehaviour::SyncTarget& target)
{
    // The weapon has no turret to turn it: it faces the shot's target itself, and for a shot without one the
    // nearest of the shooter's opponents in reach, as the player's weapon aims (the position that such a shot
    // reports is where the fire control was pressed).
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    Transform& transform = weapon.Owner().GetTransform();
    Carry(entities, userID, transform);
    Vector3 aim = target.position;
    if (target.uniqueID != 0 && EntityCommonManager::QueryEntity(target.uniqueID, target.entity, aim))
        Face(transform, aim - transform.Position());
    else
        Face(transform, NearestOpponent(entities, OpponentsOf(userID), transform.Position()));
}

std::vector<Entity> FieldMatch::OpponentsOf(std::uint32_t userID)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    std::vector<Entity> opponents;
    for (const Entity unit : MatchState().units)
    {
        if (entities.Exists(unit) && FieldLayout::TeamOf(entities.Get<UniqueIDComponent>(unit).identify) !=
                                         FieldLayout::TeamOf(userID))
            opponents.push_back(unit);
    }
    return opponents;
}

Ref<WeaponBehaviour> FieldMatch::RemoteWeapon(std::uint32_t userID)
{
    State& state = MatchState();
    if (!state.prepared)
        return nullptr;
    if (userID == 0 || userID == PlayerSelfDatabase::UserID() || userID > state.units.size())
    {
        LogManager::FormatWarning("FieldMatch ignores the weapon of user {0}", userID);
        return nullptr;
    }
    Ref<SceneObject>& holder = state.remoteWeapons[userID];
    if (!holder)
    {
        LogManager::FormatInfo("FieldMatch arms the player of user {0}", userID);
        holder = MakeWeapon(fmt::format("Weapon{0}", userID), userID);
        holder->GetComponent<WeaponBehaviour>()->SetInfluence(FieldLayout::TeamOf(userID));
    }
    return holder->GetComponent<WeaponBehaviour>();
}

void FieldMatch::AimWeapon(EntityManager& entities)
{
    State& state = MatchState();
    // A player that fell lingers without its transform until its removal is done.
    if (!state.weapon || !entities.Exists(state.player) || !entities.Has<LocalTransform>(state.player))
        return;
    // A fallen player holds its fire until it stands up again.
    const bool fallen = entities.IsEnabled<DieTag>(state.player);
    if (state.weapon->IsActiveSelf() == fallen)
        state.weapon->SetActive(!fallen);
    const Vector3 position = entities.Get<LocalTransform>(state.player).position;
    Transform& transform = state.weapon->GetTransform();
    transform.SetPosition(position);
    // At the nearest opponent in reach; otherwise the aim stays where it was.
    Face(transform, NearestOpponent(entities, state.opponents, position));
}

Vector3 FieldMatch::NearestOpponent(EntityManager& entities, const std::vector<Entity>& opponents,
                                    const Vector3& position)
{
    float nearest = mc_WeaponReach * mc_WeaponReach;
    Vector3 aim(0.0f);
    for (const Entity opponent : opponents)
    {
        if (!entities.Exists(opponent) || !entities.Has<LocalTransform>(opponent) ||
            entities.IsEnabled<DieTag>(opponent))
            continue;
        const Vector3 offset = entities.Get<LocalTransform>(opponent).position - position;
        const float distance = offset.x * offset.x + offset.z * offset.z;
        if (distance < nearest)
        {
            nearest = distance;
            aim = offset;
        }
    }
    return aim;
}

void FieldMatch::Face(Transform& weapon, Vector3 offset)
{
    // Bullets fly along the weapon's forward axis, which the aim turns over the ground.
    offset.y = 0.0f;
    if (offset.x != 0.0f || offset.z != 0.0f)
        weapon.SetRotation(LookRotation(NormalizeSafe(offset), Axis::Up));
}

void FieldMatch::CarryRemoteWeapons(EntityManager& entities)
{
    // The weapons of the other players go where their units are; they aim as their shots say.
    for (const auto& [userID, holder] : MatchState().remoteWeapons)
    {
        if (holder)
            Carry(entities, userID, holder->GetTransform());
    }
}

void FieldMatch::Carry(EntityManager& entities, std::uint32_t userID, Transform& weapon)
{
    const std::vector<Entity>& units = MatchState().units;
    const Entity unit = userID <= units.size() ? units[userID - 1] : Entity{};
    if (entities.Exists(unit) && entities.Has<LocalTransform>(unit))
        weapon.SetPosition(entities.Get<LocalTransform>(unit).position);
}

void FieldMatch::CreateSystems()
{
    World& world = EntityWorldManager::GetWorld();
    // Targets: the quadrants, the queued requests and the matching of finders to targets.
    world.GetOrCreateSystem<QuadrantSystem>();
    world.GetOrCreateSystem<QuadrantFindNearestSystem>();
    world.GetOrCreateSystem<QuadrantFindRandomSystem>();
    world.GetOrCreateSystem<InspectionSystem>();
    world.GetOrCreateSystem<QuadrantInspectionSystem>();
    world.GetOrCreateSystem<QuadrantMatchingSystem>();
    world.GetOrCreateSystem<TargetUniqueMatchingSystem>();
    world.GetOrCreateSystem<PlayerTargetFindSystem>();
    // The kinds of movement, rush, skills and the status effects.
    world.GetOrCreateSystem<MoveLinearSystem>();
    world.GetOrCreateSystem<MoveFlightSystem>();
    world.GetOrCreateSystem<MoveGuideSystem>();
    world.GetOrCreateSystem<MoveBounceSystem>();
    world.GetOrCreateSystem<MoveOrbitSystem>();
    world.GetOrCreateSystem<MoveSinusoidalSystem>();
    world.GetOrCreateSystem<MoveRandomLinearSystem>();
    world.GetOrCreateSystem<MoveRandomPointSystem>();
    world.GetOrCreateSystem<RushSystem>();
    world.GetOrCreateSystem<SkillRefreshSystem>();
    world.GetOrCreateSystem<ChangeSpeedSystem>();
    world.GetOrCreateSystem<StrikeSystem>();
    world.GetOrCreateSystem<DizzinessSystem>();
    world.GetOrCreateSystem<TurnedSystem>();
    world.GetOrCreateSystem<SilenceSystem>();
    // Health: without the dispatch an adjustment has no effect; the bars and the figures follow it.
    world.GetOrCreateSystem<HealthDispatchSystem>();
    world.GetOrCreateSystem<HealthUISystem>();
    world.GetOrCreateSystem<HealthUISyncSystem>();
    // Every frame against the camera's own view, so that a bullet is seen from the frame in which it is
    // fired, also while the camera rests.
    world.GetOrCreateSystem<DrawCheckCameraSystem>();
    world.GetOrCreateSystem<FieldMarkSystem>();
    // Bullets, effects, traps, the mine and the fish.
    world.GetOrCreateSystem<BulletUnitAssignSystem>();
    world.GetOrCreateSystem<BulletBehaviorUnitAdjustSystem>();
    world.GetOrCreateSystem<BulletBehaviorUnitResetSystem>();
    world.GetOrCreateSystem<BulletCollisionSystem>();
    world.GetOrCreateSystem<FieldReplayHitSystem>();
    world.GetOrCreateSystem<EffectBorrowSystem<>>();
    world.GetOrCreateSystem<TrapDeclineSystem>();
    world.GetOrCreateSystem<MineSystem>();
    world.GetOrCreateSystem<FocusBoidSystem>();
    world.GetOrCreateSystem<FocusFastBoidSystem>();
    world.GetOrCreateSystem<ScatterBoidSystem>();
    world.GetOrCreateSystem<ScatterFastBoidSystem>();
}

void FieldMatch::RegisterBehaviors()
{
    State& state = MatchState();
    state.turret = std::make_shared<TurretBehavior>();
    state.slowTrap = std::make_shared<SlowTrapBehavior>();
    state.spyTrap = std::make_shared<SpyTrapBehavior>();
    state.heal = std::make_shared<HealBehavior>();
    BuildingBehaviors::Factory::Instance().RegisterBehavior(state.turret);
    TrapBehaviorFactory::Instance().RegisterBehavior(state.slowTrap);
    TrapBehaviorFactory::Instance().RegisterBehavior(state.spyTrap);
    ProduceBehaviorFactory::Instance().RegisterBehavior(state.heal);
}

void FieldMatch::BornFish(EntityManager& entities)
{
    State& state = MatchState();
    const Vector3 pond(3.0f, mc_FishHeight, 3.0f);
    for (int index = 0; index < mc_Fish; ++index)
    {
        const Vector3 position =
            pond + Vector3(state.random.NextFloat(-2.0f, 2.0f), 0.0f, state.random.NextFloat(-2.0f, 2.0f));
        state.fish.push_back(BornFishAt(entities, position, pond));
    }
}

Entity FieldMatch::BornFishAt(EntityManager& entities, const Vector3& position, const Vector3& pond)
{
    const Entity fish = entities.Create();
    BaseManager::Born(entities, fish);
    BaseManager::BornTransform(entities, fish, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    DrawMeshManager::Born(entities, fish, {FieldContent::mc_FishDraw, Vector3(0.1f, 0.3f, 0.6f)});
    SpeedManager::Born(entities, fish, {2.0f, 4.0f});
    BoidManager::Born(entities, fish,
                      {.boidID = FieldContent::mc_FishSchool, .classify = 0, .initPosition = position});
    entities.Add(fish, TargetComponent{.terminus = pond});
    return fish;
}

void FieldMatch::BornFlags()
{
    static_assert(FieldLayout::mc_Flags.size() == FieldContent::mc_Flags);
    std::array<FlagManager::Flag, FieldContent::mc_Flags> flags{};
    for (std::size_t index = 0; index < flags.size(); ++index)
        flags[index] = {.influence = FieldLayout::mc_Flags[index].team,
                        .uniqueID = FieldContent::mc_FirstFlagID + static_cast<std::uint32_t>(index),
                        .position = FieldLayout::mc_Flags[index].Position()};
    SummonManager::CreateFlags(flags);
}

void FieldMatch::PlayerJoined()
{
    MatchState().heldHealth = FieldLayout::mc_HealthLimit;
}

void FieldMatch::ReportHealth(EntityManager& entities)
{
    State& state = MatchState();
    state.healthClock += FrameTime::Delta();
    if (state.healthClock < mc_HealthReportInterval || state.heldHealth < 0 ||
        PlayerSelfDatabase::UniqueID() == 0 || !entities.Exists(state.player) ||
        !entities.Has<HealthComponent>(state.player) || !SampleField::Connected())
        return;
    const std::int32_t current = entities.Get<HealthComponent>(state.player).current;
    Buffer<HealthSendBufElement>* const reports = entities.Singleton<HealthSendBufElement>();
    if (current == state.heldHealth || !reports)
        return;
    // The change since the last report, which the server adds to what it heard then.
    const std::int64_t change = std::int64_t{current} - state.heldHealth;
    reports->push_back({.adjustType = change < 0 ? HealthAdjustType::Damage : HealthAdjustType::Heal,
                        .adjustValue = static_cast<std::int32_t>(change < 0 ? -change : change),
                        .srcClassifyID = PlayerSelfDatabase::Influence(),
                        .srcUniqueID = PlayerSelfDatabase::UniqueID(),
                        .destUniqueID = PlayerSelfDatabase::UniqueID()});
    state.heldHealth = current;
    state.healthClock = 0.0f;
}

void FieldMatch::Tick()
{
    EntityNoDrawCreator::Tick();
    ItemManager::Tick();
    BuildingManager::Tick();

    State& state = MatchState();
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    AimWeapon(entities);
    FieldLooks::ShowFall(entities, state.player);
    CarryRemoteWeapons(entities);
    FieldGrid::Tick(entities);
    FieldMap::Tick(entities);
    FieldFlags::Tick(entities, FrameTime::Delta());
    ReportHealth(entities);
    state.fishClock += FrameTime::Delta();
    if (state.fishClock < mc_FishRetarget)
        return;
    state.fishClock = 0.0f;
    const Vector3 goal = FishGoal(state.random);
    for (const Entity fish : state.fish)
    {
        if (!entities.Exists(fish) || !entities.Has<TargetComponent>(fish))
            continue;
        TargetComponent target = entities.Get<TargetComponent>(fish);
        target.terminus = goal;
        entities.Set(fish, target);
    }
}

} // namespace Orvane
