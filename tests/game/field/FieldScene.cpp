/*
 * Builds a repeatable battlefield and feeds it scripted input, so that many systems run together
 * in one world. The scene is a table of parts, each with a function to prepare the world, one to
 * equip a unit at birth and one to give input per frame. The constructor adds the systems,
 * prepares all parts and then creates the units, passing each through the parts in table order;
 * Feed() later calls the parts once a frame. All randomness comes from generators seeded by part
 * name, frame and unit id, so a play depends on nothing outside the code.
 */
#include "tests/game/field/FieldScene.h"

#include "engine/base/Device.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/combat/DamageManager.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HitManager.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/effects/EffectManager.h"
#include "game/flocking/BoidComponents.h"
#include "game/flocking/BoidSystems.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/BulletTag.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/movement/SteerComponents.h"
#include "game/ground/targets/TargetComponent.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/SteerManager.h"
#include "game/movement/SteerSystems.h"
#include "game/sync/EntityTransformManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "tests/support/TestTables.h"

#include <array>
#include <string_view>

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

// The field is a square from -30 to 30 in x and y, at z = 0.
constexpr float mc_HalfSide = 30.0f;
constexpr int mc_SteerDetection = 1;
/// Every so many units one is steered by the player's heading; the others are agents of the server.
constexpr std::uint32_t mc_SteerEvery = 8;
// The intervals of the inputs differ, so the parts fall due together on some frames and apart on
// others.
constexpr int mc_SteerFrames = 50;
constexpr int mc_TargetFrames = 40;
constexpr int mc_HealthFrames = 30;
constexpr std::int32_t mc_HealthLimit = 100;
constexpr int mc_HitFrames = 6;
constexpr std::int32_t mc_HitRoom = 10;

bool IsSteered(std::uint32_t uniqueID)
{
    // Picks ids 1, 9, 17 and so on. The agents' functions test the opposite, so a unit is moved by
    // one of the two and never by both.
    return uniqueID % mc_SteerEvery == 1;
}

Vector3 PlaceOnField(Xorshift& random)
{
    // The braces fix the order of evaluation, so x is drawn before y with every compiler. As plain
    // call arguments the two draws could change places.
    return {random.NextFloat(-mc_HalfSide, mc_HalfSide), random.NextFloat(-mc_HalfSide, mc_HalfSide), 0.0f};
}

Quaternion TurnOnField(Xorshift& random)
{
    return AngleAxis(random.NextFloat(0.0f, 360.0f), Axis::Back);
}

/// The units whose components are `T`, with their ids; bullets are no units.
template <class T>
std::vector<std::pair<Entity, std::uint32_t>> UnitsWith(EntityManager& entities)
{
    // The matches are collected first, so callers can write components while they walk this list
    // and not a running query.
    std::vector<std::pair<Entity, std::uint32_t>> units;
    EntityQuery(entities,
                QueryDescription{.all = {ComponentType::Of<T>(), ComponentType::Of<UniqueIDComponent>()},
                                 .absent = {ComponentType::Of<BulletTag>()}})
        .ForEach(
            [&](Entity entity, const UniqueIDComponent& id) { units.emplace_back(entity, id.identify); });
    return units;
}

// Gives the unit its transform, which later parts read, so it has to be the first part.
void BornBase(EntityManager& entities, Entity unit, std::uint32_t, Xorshift& random)
{
    BaseManager::Born(entities, unit);
    BaseManager::BornTransform(entities, unit, PlaceOnField(random), TurnOnField(random), 1.0f);
}

/// Agents glide toward the transforms that the server sends, a slice of them every frame.
void BornAgent(EntityManager& entities, Entity unit, std::uint32_t uniqueID, Xorshift& random)
{
    if (IsSteered(uniqueID))
        return;
    const LocalTransform& local = entities.Get<LocalTransform>(unit);
    SpeedManager::Born(entities, unit, {random.NextFloat(0.5f, 4.0f), random.NextFloat(1.0f, 6.0f)});
    EntityTransformManager::BornAgent(entities, unit, local.position, local.rotation, 1.0f);
}

void FeedAgents(EntityManager&, int frame, Xorshift& random)
{
    for (std::uint32_t uniqueID = 1; uniqueID <= FieldScene::mc_Units; ++uniqueID)
    {
        // Each agent gets a new target once in 40 frames, the ids taking turns. Frame 45, for
        // example, serves ids 5, 45, 85 and so on, as far as there are units.
        if (!IsSteered(uniqueID) && static_cast<int>(uniqueID) % mc_TargetFrames == frame % mc_TargetFrames)
            EntityTransformManager::SyncTransform(uniqueID, PlaceOnField(random), TurnOnField(random), 1.0f);
    }
}

/// Steered units walk their own heading inside the field's detection range, and get a new one now and then.
void PrepareSteering(EntityManager&)
{
    // The rectangle takes full sides, so its size is 60 by 60, twice the half side.
    SteerManager::AddDetection(mc_SteerDetection, {RangeType::Rectangle, 0.0f, Vector3(0.0f),
                                                   Vector3(2.0f * mc_HalfSide, 2.0f * mc_HalfSide, 0.0f)});
}

void BornSteered(EntityManager& entities, Entity unit, std::uint32_t uniqueID, Xorshift& random)
{
    if (!IsSteered(uniqueID))
        return;
    SpeedManager::Born(entities, unit, {random.NextFloat(1.0f, 5.0f), 0.0f});
    SteerManager::Born(entities, unit);
}

void FeedSteering(EntityManager& entities, int frame, Xorshift& random)
{
    if (frame % mc_SteerFrames != 0)
        return;
    // Just one draw comes from the part's generator. Each unit then derives its own from this seed
    // and its id, so its heading does not depend on the order in which the query returns the
    // units.
    const std::uint32_t seed = random.NextUInt();
    for (const auto& [unit, uniqueID] : UnitsWith<DirectionalSteerComponent>(entities))
    {
        Xorshift own = Xorshift::ForIndex(seed, static_cast<int>(uniqueID));
        const Vector3 heading(own.NextFloat(-1.0f, 1.0f), own.NextFloat(-1.0f, 1.0f), 0.0f);
        entities.Set(unit, DirectionalSteerComponent{.once = false, .direction = heading});
    }
}

/// The server's health snapshots, for a third of the units every half second.
void BornHealth(EntityManager& entities, Entity unit, std::uint32_t, Xorshift&)
{
    HealthManager::Born(entities, unit, {.limit = mc_HealthLimit});
}

void FeedHealth(EntityManager&, int frame, Xorshift& random)
{
    if (frame % mc_HealthFrames != 0)
        return;
    // Goes through the remainders 0, 1 and 2 in turn. Frame 60 gives 60 / 30 % 3 = 2 and so serves
    // ids 2, 5, 8 and so on; after 90 frames every unit has had a snapshot.
    const int third = frame / mc_HealthFrames % 3;
    msg::SyncHealths_S2C snapshot;
    for (std::uint32_t uniqueID = 1; uniqueID <= FieldScene::mc_Units; ++uniqueID)
    {
        if (static_cast<int>(uniqueID) % 3 != third)
            continue;
        msg::NetMsgHealth& entry = *snapshot.add_healths();
        entry.set_owner(1);
        entry.set_uniqueid(uniqueID);
        // Above zero: the units stay on the field.
        entry.set_current(random.NextInt(1, mc_HealthLimit + 1));
        entry.set_limit(mc_HealthLimit);
    }
    HealthManager::SyncHealths(&snapshot);
}

/// Every so many units one is a turret that fires at another unit, drawn anew now and then.
constexpr std::uint32_t mc_TurretEvery = 16;
constexpr float mc_BulletLife = 1.5f;
constexpr int mc_AimFrames = 90;

void BornTurret(EntityManager& entities, Entity unit, std::uint32_t uniqueID, Xorshift& random)
{
    // Picks ids 3, 19, 35 and so on. Their remainder by 8 is 3, so a turret is an agent and never
    // a steered unit.
    if (uniqueID % mc_TurretEvery != 3)
        return;
    BulletUnit unit0{.rotMode = BulletRotMode::FixedScatter,
                     .unitID = 1,
                     .delay = random.NextFloat(0.1f, 0.5f),
                     .total = random.NextFloat(0.5f, 1.0f),
                     .duration = mc_BulletLife,
                     .angle = 15.0f};
    unit0.bullets.Add({1, 3, 0});
    BulletUnit unit1{.moment = true, .unitID = 2, .delay = 0.2f, .total = 0.4f, .duration = mc_BulletLife};
    unit1.bullets.Add({2, 1, 1});
    entities.Add(unit, DamageIdentifyComponent{DamageOrigin::Building, 1, 1});
    entities.Add(unit, BulletUnitComponent{
                           .influence = 1, .unitSpeed = 1.0f, .turnSpeed = random.NextFloat(1.0f, 4.0f)});
    entities.Add(unit, BulletTargetComponent{});
    entities.Add<BulletUnitTag, BulletUnitResetTag, BulletUnitAdjustTag, BulletUnitBufElement,
                 BulletSocketBufElement>(unit);
    // The reset and adjust tags must be present on the turret but start switched off.
    entities.SetEnabled<BulletUnitResetTag>(unit, false);
    entities.SetEnabled<BulletUnitAdjustTag>(unit, false);
    // The buffers were added just above; Append needs them to be there.
    entities.Append(unit, BulletUnitBufElement{unit0});
    entities.Append(unit, BulletUnitBufElement{unit1});
    entities.Append(unit, BulletSocketBufElement{Vector3(0.0f, 0.5f, 0.0f), Quaternion()});
    entities.Append(unit, BulletSocketBufElement{Vector3(0.3f, 0.5f, 0.0f), Quaternion()});
}

void FeedTurrets(EntityManager& entities, int frame, Xorshift& random)
{
    if (frame % mc_AimFrames != 0)
        return;
    // The list of targets is built once for all turrets. It cannot be empty when the modulo is
    // taken, as a turret has a transform itself.
    const std::vector<std::pair<Entity, std::uint32_t>> units = UnitsWith<LocalTransform>(entities);
    for (const auto& [turret, uniqueID] : UnitsWith<BulletUnitComponent>(entities))
        entities.Set(turret, BulletTargetComponent{units[random.NextUInt() % units.size()].first});
}

/// Hits of a little damage with a chance of a critical, on the units that can take one without dying.
void PrepareCombat(EntityManager& entities)
{
    // A table with a single attribute and the factor 1, the least that gives damage an attribute
    // to look up.
    auto table = std::make_shared<AttributeBlob>();
    table->attributeCount = 1;
    table->multipliers = {1.0f};
    entities.Create(AttributeBlobComponent{table});
}

void BornCombat(EntityManager& entities, Entity unit, std::uint32_t, Xorshift& random)
{
    DamageManager::Born(entities, unit, {.def = random.NextFloat(0.0f, 1.0f), .critDef = 0.2f});
    HitManager::Born(entities, unit, 1.0f);
}

void FeedCombat(EntityManager& entities, int frame, Xorshift& random)
{
    // Every sixth frame brings a round of hits.
    if (frame % mc_HitFrames != 0)
        return;
    // One generator serves all units in the query's order, and a skipped unit draws nothing. What
    // a unit draws thus depends on that order and on the health of those before it.
    for (const auto& [unit, uniqueID] : UnitsWith<HitComponent>(entities))
    {
        // Leaves room for the hardest of these hits: an attack just under 3 at a critical factor
        // of 2 is about 6, less than the 10 that must be exceeded. The health part gives every
        // unit the component read here.
        if (entities.Get<HealthComponent>(unit).current <= mc_HitRoom)
            continue;
        DamageResult hit;
        hit.options = DamageOptions::Damage;
        hit.uniqueID = uniqueID;
        hit.paramData = {random.NextFloat(1.0f, 3.0f), 0.0f, 0.3f, 2.0f};
        entities.Get<HitBufElement>(unit).push_back({hit});
    }
}

/// Every fifth unit ends after travelling its distance limit.
void BornDistance(EntityManager& entities, Entity unit, std::uint32_t uniqueID, Xorshift& random)
{
    if (uniqueID % 5 != 0)
        return;
    // The distance is measured from the place of birth, which the base part has already set.
    EffectManager::BornDist(entities, unit, random.NextFloat(5.0f, 60.0f),
                            entities.Get<LocalTransform>(unit).position);
}

/// The turrets' volleys fly as pool bullets and strike the units of the other side: the turrets, and every
/// sixteenth unit firing automatic volleys of its own, are of team 1, all others of team 2, each with a solid
/// body. The field's content carries the bullet rows.
constexpr std::uint32_t mc_AutoTurret = 11;

bool IsTeamOne(std::uint32_t uniqueID)
{
    // The remainders by 16 are 3 for aimed turrets and 11 for automatic ones, so two units in
    // sixteen are of team 1: 3, 11, 19, 27 and so on.
    return uniqueID % mc_TurretEvery == 3 || uniqueID % mc_TurretEvery == mc_AutoTurret;
}

void PrepareBullets(EntityManager&)
{
    // A grant as the server gives one, so that no request for the next one falls due.
    BulletIdentifyManager::SetIDRange(0, 1'000'000);
    const std::string kind = TypeOf<BulletNoneData>().fullName;
    // Row ids 1 and 2 are the ones that the volleys of the turrets name. The doubled braces are
    // fmt escapes, and {0} puts the same type name into both rows.
    TestTables()
        .Table<AttributeSOConfig>("[]")
        .Table<BulletSOConfig>(fmt::format(
            R"([{{"$type": "{0}", "id": 1, "colliderMode": "Sphere", "sphereRadius": 0.2, "moveSpeed": 12,
                  "atk": 1, "increase": 0, "crit": 0, "pierce": 1, "hitEffect": 0}},
                {{"$type": "{0}", "id": 2, "colliderMode": "Sphere", "sphereRadius": 0.3, "moveSpeed": 8,
                  "atk": 2, "increase": 0, "crit": 0, "pierce": 2, "collisionBufDuration": 0.5, "hitEffect": 0}}])",
            kind))
        .Install(Device::ContentFolder());
}

void BornBullets(EntityManager& entities, Entity unit, std::uint32_t uniqueID, Xorshift& random)
{
    // Every unit gets a team and a body, also those that never shoot, as they are the targets. The
    // filter is derived from the same team number, so the two must change together.
    const std::uint8_t team = IsTeamOne(uniqueID) ? 1 : 2;
    entities.Add(unit, InfluenceTag{team});
    StatefulUtils::CollisionDest(
        entities, unit,
        {.mode = CollisionMode::Sphere, .radius = 0.5f, .filter = StatefulUtils::ConvertTeamFilter(team)}, 0);
    // Ids 11, 27, 43 and so on go further. They are never aimed turrets, so the socket buffer
    // added below is not added twice to one unit.
    if (uniqueID % mc_TurretEvery != mc_AutoTurret)
        return;
    BulletAutoUnit volley{.loop = true,
                          .rotMode = BulletRotMode::FixedScatter,
                          .unitID = 1,
                          .delay = random.NextFloat(0.1f, 0.6f),
                          .total = 1.0f,
                          .duration = mc_BulletLife,
                          .angle = 20.0f};
    volley.bullets.Add({2, 2, 0});
    entities.Add<BulletAutoUnitBufElement, BulletSocketBufElement>(unit);
    entities.Append(unit, BulletAutoUnitBufElement{volley});
    entities.Append(unit, BulletSocketBufElement{Vector3(0.0f), Quaternion()});
    entities.Add(unit, BulletAutoComponent{.influence = 1, .unitSpeed = 1.0f});
}

/// Every so many agents also swim in one of three schools, careful and fast in turn, towards a point of the
/// field.
constexpr std::uint32_t mc_BoidEvery = 16;

void PrepareFlocks(EntityManager&)
{
    World& world = EntityWorldManager::GetWorld();
    // Both systems are created here because units are split between the two focus tags.
    world.GetOrCreateSystem<FocusBoidSystem>();
    world.GetOrCreateSystem<FocusFastBoidSystem>();
}

void BornFlock(EntityManager& entities, Entity unit, std::uint32_t uniqueID, Xorshift& random)
{
    // Takes ids 16, 32, 48 and so on, all of them agents, since their remainder by 8 is 0 and not
    // 1.
    if (uniqueID % mc_BoidEvery != 0)
        return;
    // The school is the running number modulo 3, and its parity selects the tag. Id 16 has number
    // 1, so school 1 and the fast tag; id 32 has number 2, so school 2 and the other tag. As 2 and
    // 3 share no factor, each school gets both kinds.
    const auto school = static_cast<std::int32_t>(uniqueID / mc_BoidEvery % 3);
    entities.Add(unit, BoidComponent{.classify = school,
                                     .moveAxis = BoidMovementAxis::XY,
                                     .obstacleDistance = 1.0f,
                                     .obstacleForce = 1.0f,
                                     .neighbourDistance = 4.0f});
    entities.Add(unit, CellComponent{});
    entities.Add(unit, TargetComponent{.terminus = PlaceOnField(random)});
    if (uniqueID / mc_BoidEvery % 2 == 0)
        entities.Add<BoidFocusTag>(unit);
    else
        entities.Add<BoidFocusFastTag>(unit);
}

// Fill the unused places of a part, so the loops can call all three functions without a check.
void Nothing(EntityManager&) {}
void NoInput(EntityManager&, int, Xorshift&) {}

// A system that joins the field adds its line here. The base comes first: the others read its transform.
constexpr std::array mc_Parts{
    FieldScene::Part{"base", Nothing, BornBase, NoInput},
    FieldScene::Part{"agents", Nothing, BornAgent, FeedAgents},
    FieldScene::Part{"steering", PrepareSteering, BornSteered, FeedSteering},
    FieldScene::Part{"health", Nothing, BornHealth, FeedHealth},
    FieldScene::Part{"turrets", Nothing, BornTurret, FeedTurrets},
    FieldScene::Part{"combat", PrepareCombat, BornCombat, FeedCombat},
    FieldScene::Part{"distance", Nothing, BornDistance, NoInput},
    FieldScene::Part{"bullets", PrepareBullets, BornBullets, NoInput},
    FieldScene::Part{"flocks", PrepareFlocks, BornFlock, NoInput},
};

/// A part's draws depend on its name only, so that adding a part leaves those of the others alone.
std::uint32_t SeedOf(std::string_view name, int frame)
{
    // An FNV-1a hash of the name, with the frame spread over the seed afterwards. The arithmetic
    // is unsigned, so overflow wraps in a defined way. Renaming a part changes its draws and with
    // them the whole play.
    std::uint32_t seed = 2166136261u;
    for (const char letter : name)
        seed = (seed ^ static_cast<unsigned char>(letter)) * 16777619u;
    return seed + static_cast<std::uint32_t>(frame) * Xorshift::mc_IndexSpread;
}

} // namespace

std::span<const FieldScene::Part> FieldScene::Parts()
{
    // The array has static storage, so the span stays valid for as long as the program runs.
    return mc_Parts;
}

FieldScene::FieldScene()
{
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EntityWorldManager::GetWorld().GetOrCreateSystem<SteerDetectionSystem>();

    EntityManager& entities = EntityWorldManager::GetEntityManager();
    // All parts prepare the world before the first unit is born, so births can rely on detection
    // ranges, tables and bullet ids.
    for (const Part& part : Parts())
        part.prepare(entities);
    for (std::uint32_t uniqueID = 1; uniqueID <= mc_Units; ++uniqueID)
    {
        // Ids start at 1 and run without gaps, which the loops over ids in the feeding functions
        // rely on.
        const Entity unit = entities.Create(UniqueIDComponent{uniqueID});
        for (const Part& part : Parts())
        {
            // A new generator for each part and unit: a part that draws more or less at birth
            // shifts neither the next unit nor the next part.
            Xorshift random = Xorshift::ForIndex(SeedOf(part.name, 0), static_cast<int>(uniqueID));
            part.born(entities, unit, uniqueID, random);
        }
    }
}

void FieldScene::Feed(int frame) const
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    for (const Part& part : Parts())
    {
        // Births use the seed of frame 0, so feeding counts from 1 to keep its first frame off
        // that seed.
        Xorshift random(SeedOf(part.name, frame + 1));
        part.feed(entities, frame, random);
    }
}

} // namespace Orvane::Tests
