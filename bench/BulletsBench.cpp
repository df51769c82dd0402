/*
 * Times bullets in two ways, each through the game's systems and by hand over arrays: Flight has
 * long-lived bullets striking bodies, and Volley has owners that keep firing short-lived ones. The
 * system side needs bullet rows and running services, so BulletServices writes a small content
 * folder to disk and loads it, and BenchWorld then opens the world that the systems work in. An
 * iteration is 100 frames, and the state runs on from one iteration to the next. Counters for
 * hits, requests and living bullets let the two sides be compared.
 */
#include "engine/base/Device.h"
#include "engine/content/Catalogs.h"
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Bodies.h"
#include "game/bullets/BulletBorrowSystem.h"
#include "game/bullets/BulletCollisionSystems.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/bullets/BulletUnitSystems.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/physics/StatefulEventSystems.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/data/AttributeSOConfig.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/movement/MoveSystems.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "tools/Packer.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace Orvane::Bench
{
namespace
{

using namespace Engine;

constexpr float mc_Step = 1.0f / 60.0f;
constexpr int mc_Frames = 100;
constexpr int mc_FlightBullets = 5'000;
constexpr int mc_Bodies = 2'000;
constexpr float mc_Field = 100.0f;
// Together with mc_BodyRadius this makes contact begin when two centres are 0.7 apart.
constexpr float mc_BulletRadius = 0.2f;
constexpr float mc_BodyRadius = 0.5f;
constexpr float mc_BulletSpeed = 10.0f;
// Seconds for which a bullet remembers a body it has struck. At 60 frames a second that is about
// 15 frames without a second strike on the same body.
constexpr float mc_Memory = 0.25f;
// A strike costs a bullet one of these, so a billion keeps strikes from using up any bullet during
// the run.
constexpr std::int32_t mc_Pierce = 1'000'000'000;
constexpr int mc_FlightRow = 1;
constexpr int mc_VolleyRow = 2;
constexpr int mc_Owners = 1'000;
constexpr int mc_Cells = 3;
// Three frames of 1/60 s, the same as the interval between two shots of one owner.
constexpr float mc_VolleyLife = 0.05f;
constexpr float mc_Fan = 10.0f;

/// Content with the bullet rows of both benchmarks, and the kernel services that load them.
class BulletServices
{
public:
    // The order matters: the content has to be on disk and the folders set before the services
    // start and the bullet table is asked for. The benchmark library may call a benchmark function
    // several times to settle the number of iterations, and all of this is then repeated.
    BulletServices()
    {
        Tools::FileSet source;
        // Builds one table file from a type and its rows in JSON. No argument carries the type, so
        // the calls have to name it through operator()<T>. Doubled braces are how fmt writes a
        // single one.
        const auto table = [&]<class T>(std::string_view rows) {
            const Type& type = TypeOf<T>();
            source["bundles/main/" + DataSOManager::ConvertKey(type)] =
                fmt::format(R"({{"$type": "{}", "datas": {}}})", type.fullName, rows);
        };
        table.operator()<AttributeSOConfig>("[]");
        // The numbers in braces refer to the arguments by place, so {0} and {3}, the type name and
        // the speed, serve both rows. The flight row has a sphere to strike with; the volley row
        // has no collider, so Volley measures spawning and release without collisions.
        table.operator()<BulletSOConfig>(fmt::format(
            R"([{{"$type": "{0}", "id": {1}, "colliderMode": "Sphere", "sphereRadius": {2}, "moveSpeed": {3},
                  "pierce": {4}, "collisionBufDuration": {5}, "hitEffect": 0, "atk": 5}},
                {{"$type": "{0}", "id": {6}, "colliderMode": "None", "moveSpeed": {3}, "atk": 5}}])",
            TypeOf<BulletNoneData>().fullName, mc_FlightRow, mc_BulletRadius, mc_BulletSpeed, mc_Pierce,
            mc_Memory, mc_VolleyRow));
        Tools::WriteFiles(Tools::PackApplication(source), (m_Folder / "content").string());
        std::filesystem::create_directories(m_Folder / "home");
        // Home lies inside the temporary folder as well, so whatever is written there goes when
        // the folder is removed.
        Device::SetHomeFolder((m_Folder / "home").string());
        Device::SetContentFolder((m_Folder / "content").string());
        Catalogs::Clear();
        LogManager::LevelHideInfo();
        SystemConfig::Initialize();
        AddressManager::Initialize();
        // The result is not needed: the call makes the table load now, before a benchmark starts
        // its clock.
        DataSOManager::Get<BulletSOConfig>();
    }

    ~BulletServices()
    {
        // Goes in the opposite direction to the constructor: templates first, then the data, then
        // the log, and the folder last, when the services are done with it.
        EntityBulletPool::ClearTemplates();
        DataSOManager::Exit();
        LogManager::Release();
        std::filesystem::remove_all(m_Folder);
    }

private:
    // The process id keeps two runs at the same time out of each other's folder. Within one
    // process the path is the same each time, which works because the destructor removes the
    // folder before the next benchmark builds it.
    std::filesystem::path m_Folder =
        std::filesystem::temp_directory_path() / fmt::format("orvane-bullets-{}", ::getpid());
};

/// The loops of both sides on one thread, for the length of a benchmark.
class OneThread
{
public:
    OneThread() { Parallel::SetThreadCount(1); }
    ~OneThread() { Parallel::SetThreadCount(m_Before); }

private:
    // Read before the constructor's body sets the count to 1, because member initialisers run
    // first.
    int m_Before = Parallel::ThreadCount();
};

/// The play field's world, with only the systems that a benchmark names.
class BenchWorld
{
public:
    // The world belongs to a static manager and this object only opens and closes it, so no two
    // may live at once. It has to be declared after BulletServices, so that the world closes while
    // the services still run.
    BenchWorld() { EntityWorldManager::Initialize(); }
    ~BenchWorld() { EntityWorldManager::Exit(); }

    static World& Get() { return EntityWorldManager::GetWorld(); }
    static EntityManager& Entities() { return EntityWorldManager::GetEntityManager(); }
};

/// Where the bodies stand and where the bullets start, with their headings, the same on both sides.
struct FlightLayout
{
    FlightLayout()
    {
        // Bodies are drawn before bullets, so changing mc_Bodies also changes every start and
        // heading. Everything lies in the plane y = 0, and headings are in degrees about the up
        // axis.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> place(0.0f, mc_Field);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        for (int body = 0; body < mc_Bodies; ++body)
            bodies.push_back({place(random), 0.0f, place(random)});
        for (int bullet = 0; bullet < mc_FlightBullets; ++bullet)
        {
            starts.push_back({place(random), 0.0f, place(random)});
            headings.push_back(angle(random));
        }
    }

    std::vector<Vector3> bodies;
    std::vector<Vector3> starts;
    std::vector<float> headings;
};

/// 5,000 pool bullets of team 1 flying through 2,000 bodies of team 2 for 100 frames: forward motion, the
/// transforms, the physics step with its collision events, the bounce collision system's strikes into the
/// bodies' hit buffers and the ageing of the bullets' memories. The hits are counted and taken away every
/// frame, as the hit system would. After each 100 frames, untimed, every bullet turns round.
void Flight(benchmark::State& state)
{
    // These three are destroyed in reverse: the world closes first, then the services go, and the
    // thread count comes back last.
    const OneThread oneThread;
    const BulletServices services;
    const BenchWorld bench;
    World& world = BenchWorld::Get();
    EntityManager& entities = BenchWorld::Entities();
    world.GetOrCreateSystem<MoveForwardSystem>();
    world.GetOrCreateSystem<BulletBounceCollisionSystem>();
    world.GetOrCreateSystem<CollisionBufferClearSystem>();
    entities.Add<HitEffectBufElement>(entities.Create());

    const FlightLayout layout;
    std::vector<Entity> bodies;
    for (const Vector3& position : layout.bodies)
    {
        const LocalTransform local{position, Quaternion(), 1.0f};
        // The world matrix is filled in at once, so the body is in its right place before any
        // transform system has run.
        const Entity body = entities.Create(local, LocalToWorld{local.ToMatrix()}, InfluenceTag{2});
        entities.Add<HitBufElement>(body);
        StatefulUtils::CollisionDest(entities, body,
                                     {.mode = CollisionMode::Sphere,
                                      .radius = mc_BodyRadius,
                                      .filter = StatefulUtils::ConvertTeamFilter(2)},
                                     0);
        bodies.push_back(body);
    }
    for (int bullet = 0; bullet < mc_FlightBullets; ++bullet)
    {
        // Each bullet is borrowed by a request of its own, because a request has one position and
        // one rotation. Influence 1 sets the bullets against the bodies, which carry influence 2.
        EntityBulletPool::BorrowBullets(
            {.influence = 1,
             .bulletCount = 1,
             .bulletID = mc_FlightRow,
             .scale = 1.0f,
             .position = layout.starts[static_cast<std::size_t>(bullet)],
             .rotation = AngleAxis(layout.headings[static_cast<std::size_t>(bullet)], Axis::Up)});
    }
    // The list is taken once and used after every iteration to turn the bullets, so it relies on
    // no bullet being released during the run.
    const std::vector<Entity> bullets =
        EntityQuery(entities, QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}})
            .ToEntities();
    // Fewer bullets would make the measurement look faster than it is, so the benchmark reports an
    // error instead of a time.
    if (bullets.size() != static_cast<std::size_t>(mc_FlightBullets))
    {
        state.SkipWithError("The pool did not spawn every bullet.");
        return;
    }

    double hits = 0.0;
    // The clock runs on through all iterations and is set before each step, so the systems never
    // see time go back.
    double elapsed = 1.0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (int frame = 0; frame < mc_Frames; ++frame)
        {
            elapsed += mc_Step;
            world.SetTime({elapsed, mc_Step});
            world.Step(mc_Step);
            for (const Entity body : bodies)
            {
                Buffer<HitBufElement>& received = entities.Get<HitBufElement>(body);
                hits += static_cast<double>(received.size());
                received.clear();
            }
        }
        // An iteration carries a bullet 10 * 100 / 60, or about 16.7 units. Turning it by 180
        // degrees sends it back along the same line, so it stays near its start; without the turn
        // it would soon leave the field of 100 units and meet no more bodies.
        state.PauseTiming();
        const Quaternion back = AngleAxis(180.0f, Axis::Up);
        for (const Entity bullet : bullets)
            entities.Get<LocalTransform>(bullet).rotation *= back;
        state.ResumeTiming();
    }
    state.counters["hits"] = benchmark::Counter(hits / static_cast<double>(state.iterations()));
    // A run without strikes would time empty flights, so it counts as an error.
    if (hits == 0.0)
        state.SkipWithError("No bullet struck a body.");
}

/// One bullet as plain arrays hold it.
struct FlyingBullet
{
    btVector3 position;
    btVector3 direction;
    // Starts at the same value as the content row, so neither side runs out of strikes.
    std::int32_t pierce = mc_Pierce;
    // The damage that each strike copies; only the position is filled in at the moment of contact.
    DamageResult record;
    // The bodies struck lately, each with its own age. Flight keeps the same element type in its
    // memories.
    std::vector<CollisionBufElement> memory;
};

/// The same flights by hand: the bullets move, the physics library's collision world finds the overlaps
/// between bullets and bodies, and each new contact spends a pierce and hands the record to the body.
void FlightBaseline(benchmark::State& state)
{
    const FlightLayout layout;
    // One shape serves all objects of its kind. The objects keep a pointer to it, so it has to
    // outlive them.
    btSphereShape bulletShape(mc_BulletRadius);
    btSphereShape bodyShape(mc_BodyRadius);
    // Before the world, which still reaches them while it goes.
    std::vector<btCollisionObject> bodyObjects(mc_Bodies);
    // The collision world holds the addresses of these elements. The vector gets its full size
    // here and must not grow later, since a move in memory would leave the world with dangling
    // pointers.
    std::vector<btCollisionObject> bulletObjects(mc_FlightBullets);
    // Dispatcher, broadphase and world refer to what is declared before them, so this order also
    // makes them go in the right order at the end.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld collisions(&dispatcher, &broadphase, &configuration);
    // Used as bits for group and mask. A body is added with group 2 and mask 1, a bullet with
    // group 1 and mask 2, so the library pairs bullets with bodies but never two bullets or two
    // bodies.
    constexpr int bulletGroup = 1;
    constexpr int bodyGroup = 2;

    std::vector<std::vector<DamageResult>> received(mc_Bodies);
    for (int index = 0; index < mc_Bodies; ++index)
    {
        const Vector3& position = layout.bodies[static_cast<std::size_t>(index)];
        btCollisionObject& object = bodyObjects[static_cast<std::size_t>(index)];
        object.getWorldTransform().setOrigin({position.x, position.y, position.z});
        object.setCollisionShape(&bodyShape);
        // The two user indices lead from a contact back to the arrays: the first is the place in
        // the array, the second tells which array it is.
        object.setUserIndex(index);
        object.setUserIndex2(bodyGroup);
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        collisions.addCollisionObject(&object, bodyGroup, bulletGroup);
    }
    std::vector<FlyingBullet> bullets(mc_FlightBullets);
    for (int index = 0; index < mc_FlightBullets; ++index)
    {
        const auto slot = static_cast<std::size_t>(index);
        const Vector3 start = layout.starts[slot];
        // Turning Forward about Up keeps y at 0, so the bullets stay in the plane of the bodies.
        const Vector3 heading = AngleAxis(layout.headings[slot], Axis::Up) * Axis::Forward;
        bullets[slot].position = {start.x, start.y, start.z};
        bullets[slot].direction = {heading.x, heading.y, heading.z};
        bullets[slot].record.options = DamageOptions::Damage;
        // The same 5 as the atk in the content row.
        bullets[slot].record.paramData.atk = 5.0f;
        btCollisionObject& object = bulletObjects[slot];
        object.getWorldTransform().setOrigin(bullets[slot].position);
        object.setCollisionShape(&bulletShape);
        object.setUserIndex(index);
        object.setUserIndex2(bulletGroup);
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        collisions.addCollisionObject(&object, bulletGroup, bodyGroup);
    }

    double hits = 0.0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (int frame = 0; frame < mc_Frames; ++frame)
        {
            for (int index = 0; index < mc_FlightBullets; ++index)
            {
                FlyingBullet& bullet = bullets[static_cast<std::size_t>(index)];
                // This is about 0.17 units a frame. As contact reaches 0.7 to each side of a
                // body's centre, a bullet cannot jump over a body it flies straight at between two
                // tests.
                bullet.position += bullet.direction * (mc_BulletSpeed * mc_Step);
                bulletObjects[static_cast<std::size_t>(index)].getWorldTransform().setOrigin(bullet.position);
            }
            // Finds the overlaps for the positions just set, so it has to follow the loop that
            // moves the bullets.
            collisions.performDiscreteCollisionDetection();
            const int manifolds = dispatcher.getNumManifolds();
            for (int index = 0; index < manifolds; ++index)
            {
                const btPersistentManifold* const manifold = dispatcher.getManifoldByIndexInternal(index);
                // A manifold alone does not prove contact, since the library also keeps points
                // that are still a small gap apart. A distance of zero or less means that the
                // shapes touch or overlap.
                bool touching = false;
                for (int point = 0; point < manifold->getNumContacts() && !touching; ++point)
                    touching = manifold->getContactPoint(point).getDistance() <= 0.0f;
                if (!touching)
                    continue;
                const btCollisionObject* first = manifold->getBody0();
                const btCollisionObject* second = manifold->getBody1();
                // The library decides which object of a pair comes first. After the swap the first
                // is the bullet, and the masks ensure that the second is then a body.
                if (first->getUserIndex2() != bulletGroup)
                    std::swap(first, second);
                FlyingBullet& bullet = bullets[static_cast<std::size_t>(first->getUserIndex())];
                const int body = second->getUserIndex();
                // Stands in for an entity by using the body's index. It only has to differ from
                // body to body, because it is compared with nothing but the entries in the
                // bullets' memories.
                const Entity target{body, 1};
                // Bullet and body overlap for several frames in a row. The memory makes that one
                // strike instead of one per frame.
                if (bullet.pierce < 1 ||
                    std::ranges::any_of(bullet.memory,
                                        [&](const CollisionBufElement& hit) { return hit.entity == target; }))
                    continue;
                bullet.memory.push_back({.time = 0.0f, .duration = mc_Memory, .entity = target});
                --bullet.pierce;
                DamageResult hit = bullet.record;
                // The hit takes the bullet's centre as its position, not the contact point.
                hit.position = {bullet.position.x(), bullet.position.y(), bullet.position.z()};
                received[static_cast<std::size_t>(body)].push_back(hit);
            }
            // Ageing follows the contacts, so a new entry is aged in the very frame of its strike.
            // Once the entry is gone, a bullet that still touches the body strikes it again.
            for (FlyingBullet& bullet : bullets)
            {
                std::erase_if(bullet.memory, [](CollisionBufElement& hit) {
                    hit.time += mc_Step;
                    return hit.time >= hit.duration;
                });
            }
            for (std::vector<DamageResult>& list : received)
            {
                // Counted and emptied every frame; clear keeps each list's storage for later hits.
                hits += static_cast<double>(list.size());
                list.clear();
            }
        }
        state.PauseTiming();
        // Negating the direction has the same effect as the half turn that Flight gives its
        // bullets.
        for (FlyingBullet& bullet : bullets)
            bullet.direction = -bullet.direction;
        state.ResumeTiming();
    }
    state.counters["hits"] = benchmark::Counter(hits / static_cast<double>(state.iterations()));
}

/// 1,000 engaged owners, each stepping a looping unit of three cells of one bullet as fast as the unit state
/// machine goes (a shot every third frame), for 100 frames: the requests, the borrowing with one bullet id a
/// request and the fan, the pool's clones, and their release after their short life.
void Volley(benchmark::State& state)
{
    const OneThread oneThread;
    const BulletServices services;
    const BenchWorld bench;
    World& world = BenchWorld::Get();
    EntityManager& entities = BenchWorld::Entities();
    world.GetOrCreateSystem<BulletUnitSystem>();
    world.GetOrCreateSystem<BulletBorrowSystem>();
    world.GetOrCreateSystem<EntityLiveSystem>();
    world.GetOrCreateSystem<EntityReleaseSystem>();
    entities.Create(StaticParamComponent{.axis = AxisPair::XZ});
    const Entity mailbox = entities.Create();
    // One entity holds both buffers, so the units' requests and the other messages have a place to
    // go from the first frame.
    entities.Add<BulletBufElement, BulletUnitSendBufElement>(mailbox);
    entities.Add<AudioBufElement>(entities.Create());

    // Delay and total are zero, so no waiting time is added to the steps of the machine, and loop
    // makes the unit begin again after each shot.
    BulletUnit unit{.loop = true,
                    .moment = true,
                    .rotMode = BulletRotMode::FixedScatter,
                    .unitID = 1,
                    .delay = 0.0f,
                    .total = 0.0f,
                    .duration = mc_VolleyLife,
                    .angle = mc_Fan};
    // Three cells of one bullet each make three requests per shot, or 3,000 when all the owners
    // fire.
    for (int cell = 0; cell < mc_Cells; ++cell)
        unit.bullets.Add({mc_VolleyRow, 1, 0});
    // Owners stand between 0 and 100 on both axes, so the target lies well outside the field and
    // no owner can stand on it.
    const Vector3 far(1000.0f, 0.0f, 1000.0f);
    const Entity target =
        entities.Create(LocalTransform{far}, LocalToWorld{TRS(far, Quaternion(), Vector3(1.0f))});
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(0.0f, mc_Field);
    for (int owner = 0; owner < mc_Owners; ++owner)
    {
        const Vector3 position(place(random), 0.0f, place(random));
        // Owner ids start at 1, so none of them is zero.
        const Entity entity = entities.Create(
            LocalTransform{position}, LocalToWorld{TRS(position, Quaternion(), Vector3(1.0f))},
            UniqueIDComponent{static_cast<std::uint32_t>(owner + 1)},
            DamageIdentifyComponent{DamageOrigin::Building, 1, 1},
            BulletUnitComponent{.influence = 1, .ownerID = 7, .unitSpeed = 1.0f, .turnSpeed = 1.0f},
            BulletTargetComponent{target}, BulletUnitTag{}, BulletUnitResetTag{}, BulletUnitAdjustTag{});
        // The tag is part of the entity from the start but switched off, as is the one below, so
        // an owner begins with neither a reset nor an adjustment pending.
        entities.SetEnabled<BulletUnitResetTag>(entity, false);
        entities.SetEnabled<BulletUnitAdjustTag>(entity, false);
        entities.Add<BulletUnitBufElement, BulletSocketBufElement>(entity);
        // Each owner gets one unit and one socket, from which the bullets leave a little above and
        // in front of it.
        entities.Append(entity, BulletUnitBufElement{unit});
        entities.Append(entity, BulletSocketBufElement{Vector3(0.0f, 0.5f, 0.3f), Quaternion()});
    }

    // A grant as the server gives one, large enough that no request for the next falls due.
    BulletIdentifyManager::SetIDRange(0, 2'000'000'000);
    // Each request draws one id, so the distance from this value at the end is the number of
    // requests.
    const std::uint32_t firstID = BulletIdentifyManager::GetCurrentID();
    double elapsed = 1.0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (int frame = 0; frame < mc_Frames; ++frame)
        {
            elapsed += mc_Step;
            world.SetTime({elapsed, mc_Step});
            world.Step(mc_Step);
        }
    }
    // This includes only requests already handled by the borrowing; those written in the last
    // frame have no id yet.
    const double requests = static_cast<double>(BulletIdentifyManager::GetCurrentID() - firstID);
    state.counters["requests"] = benchmark::Counter(requests / static_cast<double>(state.iterations()));
    // A snapshot after the last frame, not a mean. It depends on where in the three-frame cycle
    // the run stops.
    state.counters["alive"] = static_cast<double>(
        EntityQuery(entities, QueryDescription{.all = {ComponentType::Of<BulletParamComponent>()}}).Count());
    // The manager is static and outlives this benchmark, so the very large range is taken back
    // before anything else runs.
    BulletIdentifyManager::SetIDRange(0, BulletIdentifyManager::mc_Number);
    if (requests == 0.0)
        state.SkipWithError("No owner fired.");
}

/// One owner and one spawned bullet as plain arrays hold them.
struct VolleyOwner
{
    Vector3 position;
    Quaternion rotation;
    // Every owner starts in Idle, so all of them fire in the same frames and the load comes in
    // bursts.
    BulletUnitStep step = BulletUnitStep::Idle;
    float time = 0.0f;
    std::uint32_t uniqueID = 0;
};

// Here uniqueID differs for each bullet, while verifyID is shared by all bullets of one request.
struct SpawnedBullet
{
    LocalTransform local;
    Matrix4 world;
    std::uint32_t uniqueID = 0;
    std::uint32_t verifyID = 0;
    float time = 0.0f;
    float duration = 0.0f;
    float speed = 0.0f;
    BulletParamComponent param;
};

/// The same volleys by hand: each owner turns to its target and steps the same machine, its cells become
/// requests, each request draws one id and lays out its fan, and every bullet is set up in a pool array with
/// its transforms, ids, lifetime and hit record, aged, and dropped at the end of its life.
void VolleyBaseline(benchmark::State& state)
{
    // The same seed and range as in Volley.
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(0.0f, mc_Field);
    std::vector<VolleyOwner> owners(mc_Owners);
    for (int owner = 0; owner < mc_Owners; ++owner)
    {
        owners[static_cast<std::size_t>(owner)].position = {place(random), 0.0f, place(random)};
        owners[static_cast<std::size_t>(owner)].uniqueID = static_cast<std::uint32_t>(owner + 1);
    }
    const Vector3 far(1000.0f, 0.0f, 1000.0f);
    const Vector3 socket(0.0f, 0.5f, 0.3f);
    // Requests, pool and counters live outside the timed loop, so an iteration takes over what the
    // last one left, including requests not yet spawned.
    std::vector<BulletEffect> requests;
    std::vector<SpawnedBullet> pool;
    std::uint32_t nextID = 0;
    std::uint32_t nextUnique = 0;
    double drawn = 0.0;
    for ([[maybe_unused]] auto _ : state)
    {
        for (int frame = 0; frame < mc_Frames; ++frame)
        {
            // Requests of the previous frame are spawned first, as the borrowing runs before the units.
            for (const BulletEffect& request : requests)
            {
                // Drawn per request and not per bullet. The increment comes first, so the first id
                // is 1.
                const std::uint32_t verifyID = ++nextID;
                drawn += 1.0;
                const int count = request.bulletCount;
                for (int index = 0; index < count; ++index)
                {
                    // Spreads the bullets evenly about the middle: three bullets at 10 degrees
                    // would get -10, 0 and 10. Requests here hold one bullet, so the result is 0,
                    // but the work is still done.
                    const float theta = request.angle * static_cast<float>(index) -
                                        request.angle * static_cast<float>(count - 1) * 0.5f;
                    SpawnedBullet bullet;
                    // The turn is multiplied on the right, so the fan opens about the socket's own
                    // up axis and not that of the world.
                    bullet.local = {request.socketPos, request.socketRot * AngleAxis(theta, Axis::Up), 1.0f};
                    bullet.world = bullet.local.ToMatrix();
                    bullet.uniqueID = ++nextUnique;
                    bullet.verifyID = verifyID;
                    bullet.duration = request.duration;
                    bullet.speed = mc_BulletSpeed;
                    bullet.param.influence = request.influence;
                    bullet.param.pierce = 1;
                    bullet.param.damageData.ownerID = request.ownerID;
                    bullet.param.damageData.uniqueID = verifyID;
                    bullet.param.damageData.configID = request.bulletID;
                    bullet.param.damageData.classifyID = request.unitID;
                    bullet.param.damageData.options = DamageOptions::Damage;
                    bullet.param.damageData.originEntity = request.entity;
                    bullet.param.damageData.position = request.socketPos;
                    bullet.param.damageData.paramData.atk = 5.0f;
                    pool.push_back(bullet);
                }
            }
            // Has to come between the spawning and the owners' turn: left in place, these requests
            // would be spawned again in the next frame.
            requests.clear();

            for (std::size_t index = 0; index < owners.size(); ++index)
            {
                VolleyOwner& owner = owners[index];
                // One step a frame: Idle aims, Delay fires and Attack returns to Idle. In the
                // first iteration the owners fire in frames 2, 5, 8 and so on, and the bullets
                // appear one frame later, which makes 33 * 3,000 = 99,000 requests.
                switch (owner.step)
                {
                case BulletUnitStep::Idle:
                    // The rotation stays on the owner, since the shot that uses it comes a frame
                    // later.
                    owner.rotation = LookRotation(NormalizeSafe(far - owner.position), Axis::Up);
                    owner.step = BulletUnitStep::Delay;
                    owner.time = 0.0f;
                    break;
                case BulletUnitStep::Delay:
                    // The time is not compared with anything: the unit's delay is zero, so the
                    // shot follows at once.
                    owner.time += mc_Step;
                    for (int cell = 0; cell < mc_Cells; ++cell)
                    {
                        BulletEffect effect;
                        effect.verify = true;
                        effect.influence = 1;
                        effect.rotMode = BulletRotMode::FixedScatter;
                        effect.bulletCount = 1;
                        effect.bulletID = mc_VolleyRow;
                        effect.unitID = 1;
                        effect.ownerID = 7;
                        effect.duration = mc_VolleyLife;
                        effect.angle = mc_Fan;
                        effect.origin = {owner.uniqueID, 1, 1, DamageOrigin::Building};
                        // The socket is an offset in the owner's frame, so it is turned with the
                        // owner before the position is added.
                        effect.socketPos = owner.position + owner.rotation * socket;
                        effect.socketRot = owner.rotation;
                        requests.push_back(effect);
                    }
                    owner.step = BulletUnitStep::Attack;
                    break;
                // Reached from Attack, the one step without a case of its own.
                default:
                    owner.time = 0.0f;
                    owner.step = BulletUnitStep::Idle;
                    break;
                }
            }

            // A bullet is aged in the frame of its spawning too. With 0.05 s to live it goes at
            // the third ageing: spawned in frame 3, it is dropped in frame 5, just before the next
            // volley appears in frame 6.
            std::erase_if(pool, [](SpawnedBullet& bullet) {
                bullet.time += mc_Step;
                return bullet.time >= bullet.duration;
            });
        }
    }
    state.counters["requests"] = benchmark::Counter(drawn / static_cast<double>(state.iterations()));
    // Volleys don't overlap, so this is either 3,000 or 0. After 100 frames it is 3,000, from the
    // volley spawned in frame 99.
    state.counters["alive"] = static_cast<double>(pool.size());
}

// Each time covers 100 frames. A baseline's name extends that of its counterpart, so a filter on
// Bullets/Flight or Bullets/Volley runs both sides.
BENCHMARK(Flight)->Name("Bullets/Flight")->Unit(benchmark::kMillisecond);
BENCHMARK(FlightBaseline)->Name("Bullets/Flight/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Volley)->Name("Bullets/Volley")->Unit(benchmark::kMillisecond);
BENCHMARK(VolleyBaseline)->Name("Bullets/Volley/Baseline")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Orvane::Bench
