#include "bench/BenchMemory.h"
#include "bench/BenchWorlds.h"
#include "engine/base/Files.h"
#include "engine/base/MainThread.h"
#include "engine/ecs/Query.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildingComponents.h"
#include "game/bullets/BulletPoolComponents.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/combat/DieComponents.h"
#include "game/combat/HealthComponents.h"
#include "game/combat/HealthManager.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/BulletSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "game/draw/render/DrawParamManager.h"
#include "game/draw/systems/AnimSystems.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/draw/systems/LayerAutoYZSystem.h"
#include "game/effects/EntityEffectPool.h"
#include "game/field/FlagComponents.h"
#include "game/field/FlagManager.h"
#include "game/field/GadaboutComponents.h"
#include "game/field/MineComponents.h"
#include "game/flocking/BoidComponents.h"
#include "game/flocking/BoidManager.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/SteerManager.h"
#include "game/movement/SteerSystems.h"
#include "game/summon/SummonManager.h"
#include "game/sync/EntityTransformManager.h"
#include "game/targets/TargetComponent.h"
#include "game/traps/TrapComponents.h"
#include "kernel/boot/DriverAssistant.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/FieldMatch.h"
#include "sample/module/FieldReceiver.h"
#include "sample/server/FieldFeed.h"
#include "sample/server/LoopbackTcpServer.h"
#include "sample/server/MatchContent.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <optional>

namespace Orvane::Bench
{
namespace
{

using namespace Engine;
using Sample::FieldContent;
using Sample::FieldFeed;
using Sample::FieldLayout;
using Sample::MatchContent;

constexpr float mc_Step = 1.0f / 60.0f;
constexpr int mc_Connector = NetworkConnectors::SOCKET_ID;
/// The server moves every unit once in this many frames, a slice in every frame.
constexpr int mc_SyncSlices = 10;
/// Seconds that a bullet flies.
constexpr float mc_BulletLife = 1.0f;
/// The length of a unit's walk, the same on a field of any size. The server sends a unit toward one end of it
/// and, ten frames later, toward the other; closing on each by the client's sync speed, it walks about two
/// units a second, within the pace of the sample server's units.
constexpr float mc_WalkLength = 1.0f;
/// Grid cells between two turrets or traps on their lattices.
constexpr int mc_Spacing = 3;
constexpr int mc_SetUpFrames = 600;
/// Frames after which the server's frames come round again: its unit syncs toward both ends of the walks, and
/// its health snapshots in both values.
constexpr int mc_Round = 2 * mc_SyncSlices;
/// Frames played before the timing starts. The first frames make what the field has not had yet (the turrets'
/// first views, the bodies of the first bullets, the pools' growth); after six rounds the match changes by a
/// few per cent over hundreds of frames.
constexpr int mc_SettleFrames = 6 * mc_Round;

/// What stands on the field of a match. The area of the field grows with the count of units, so that a match
/// of any size is as crowded as the sample's.
struct MatchSize
{
    int units = 0;
    int turrets = 0;
    int traps = 0;
    int flags = 0;
    int monsters = 0;
    int minecarts = 0;
    int bullets = 0;
    int fish = 0;

    static constexpr MatchSize Full()
    {
        return {.units = 10'000,
                .turrets = 200,
                .traps = 50,
                .flags = 20,
                .monsters = 200,
                .minecarts = 50,
                .bullets = 2'000,
                .fish = 2'000};
    }

    static constexpr MatchSize Tenth()
    {
        const MatchSize full = Full();
        return {full.units / 10,    full.turrets / 10,   full.traps / 10,   full.flags / 10,
                full.monsters / 10, full.minecarts / 10, full.bullets / 10, full.fish / 10};
    }

    /// Half the side of the square field.
    float HalfSide() const
    {
        return FieldLayout::mc_HalfSide *
               std::sqrt(static_cast<float>(units) / static_cast<float>(FieldLayout::mc_MostUnits));
    }
};

/// The sample's tables and field art, as the content of a bench. The minecart creator reads the minecart
/// table by level, and the sample's one row stands under its content id, so the bench gives it level 1 too.
Tools::FileSet SampleContent()
{
    Tools::FileSet content;
    for (const char* bundle : {"tables", "field"})
    {
        const std::filesystem::path root = std::filesystem::path(SAMPLE_BUNDLES) / bundle;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        {
            if (entry.is_regular_file())
                content[std::filesystem::relative(entry.path(), root).generic_string()] =
                    Files::Read(entry.path().string());
        }
    }
    const std::string key = DataSOManager::ConvertKey(TypeOf<MinecartSOConfig>());
    std::string& minecarts = content.at(key);
    const std::string row = fmt::format(R"("id": {})", FieldContent::mc_Minecart);
    const std::size_t at = minecarts.find(row);
    if (at != std::string::npos)
        minecarts.replace(at, row.size(), fmt::format(R"("id": {})", MatchContent::mc_MinecartLevel));
    return content;
}

/// Where everything that moves starts and the other ends of the units' walks, within their team's half, the
/// same on every run.
struct MatchLayout
{
    explicit MatchLayout(const MatchSize& size) : half(size.HalfSide())
    {
        Xorshift random(0x3a7c4u);
        for (int unit = 1; unit <= size.units; ++unit)
        {
            const float side = FieldLayout::TeamOf(static_cast<std::uint32_t>(unit)) == 1 ? -1.0f : 1.0f;
            const Vector3 start(side * random.NextFloat(0.0f, half), random.NextFloat(-half, half), 0.0f);
            const Vector3 walk =
                AngleAxis(random.NextFloat(0.0f, 360.0f), Axis::Back) * Vector3(mc_WalkLength, 0.0f, 0.0f);
            starts.push_back(start);
            ends.push_back(Vector3(side * std::clamp(side * (start.x + walk.x), 0.0f, half),
                                   std::clamp(start.y + walk.y, -half, half), 0.0f));
        }
        const auto anywhere = [&](int count, std::vector<Vector3>& into) {
            for (int index = 0; index < count; ++index)
                into.push_back(Vector3(random.NextFloat(-half, half), random.NextFloat(-half, half), 0.0f));
        };
        anywhere(size.monsters, monsters);
        anywhere(size.flags, flags);
        anywhere(size.fish, fish);
        anywhere(size.bullets, muzzles);
        for (std::size_t index = 0; index < muzzles.size(); ++index)
            headings.push_back(AngleAxis(random.NextFloat(0.0f, 360.0f), Axis::Back));
    }

    float half = 0.0f;
    std::vector<Vector3> starts;
    std::vector<Vector3> ends;
    std::vector<Vector3> monsters;
    std::vector<Vector3> flags;
    std::vector<Vector3> fish;
    std::vector<Vector3> muzzles;
    std::vector<Quaternion> headings;
};

void SetVector(msg::NetVector3& into, const Vector3& value)
{
    into.set_x(value.x);
    into.set_y(value.y);
    into.set_z(value.z);
}

/// Cells of a lattice over the grid, `offset` cells in from its corner.
Vector2Int LatticeCell(int index, int offset)
{
    const int perRow = BenchContent::mc_Side / mc_Spacing - 1;
    return {offset + mc_Spacing * (index % perRow), offset + mc_Spacing * (index / perRow)};
}

/// What the sample server sends a client when it joins, at the size of the match: both teams' turrets, the
/// traps, the wandering monsters and the minecarts, with the unique ids of what the server owns.
std::vector<NetBytes> JoinMessages(const MatchSize& size, const MatchLayout& layout)
{
    std::uint32_t next = FieldFeed::mc_FirstOwnedID;
    msg::CreateBuildings_S2C buildings;
    for (int index = 0; index < size.turrets; ++index)
    {
        msg::NetMsgBuilding& building = *buildings.add_buildings();
        const Vector2Int cell = LatticeCell(index, 1);
        building.set_uniqueid(next++);
        building.set_buildingid(index % 2 == 0 ? MatchContent::mc_BlueTurret : MatchContent::mc_RedTurret);
        building.set_buildinglevel(1);
        building.set_influence(index % 2 == 0 ? 1 : 2);
        building.mutable_gridpos()->set_x(cell.x);
        building.mutable_gridpos()->set_y(cell.y);
        building.mutable_rotation()->set_w(1.0f);
    }
    msg::CreateTraps_S2C traps;
    for (int index = 0; index < size.traps; ++index)
    {
        msg::NetMsgTrap& trap = *traps.add_traps();
        const Vector2Int cell = LatticeCell(index, 2);
        trap.set_uniqueid(next++);
        trap.set_trapid(index % 2 == 0 ? FieldContent::mc_SlowTrap : FieldContent::mc_SpyTrap);
        trap.set_influence(index % 4 < 2 ? 1 : 2);
        trap.mutable_gridpos()->set_x(cell.x);
        trap.mutable_gridpos()->set_y(cell.y);
    }
    msg::CreateGadabouts_S2C gadabouts;
    for (const Vector3& position : layout.monsters)
    {
        msg::NetMsgGadabout& gadabout = *gadabouts.add_gadabouts();
        gadabout.set_uniqueid(next++);
        gadabout.set_configid(FieldContent::mc_Monster);
        gadabout.set_level(1);
        gadabout.set_influence(MatchContent::mc_Wild);
        SetVector(*gadabout.mutable_position(), position);
    }
    msg::CreateMinecarts_S2C minecarts;
    for (int index = 0; index < size.minecarts; ++index)
    {
        msg::NetMsgMinecart& minecart = *minecarts.add_minecarts();
        minecart.set_uniqueid(next++);
        minecart.set_level(MatchContent::mc_MinecartLevel);
        minecart.set_influence(MatchContent::mc_MinecartTeams[static_cast<std::size_t>(index) % 2]);
        SetVector(*minecart.mutable_position(),
                  Vector3(static_cast<float>(MatchContent::mc_MinecartGridX + index % 10),
                          static_cast<float>(MatchContent::mc_MinecartGridY), 0.0f));
    }
    return {NetDataWrapper::Encode(msg::ID_CreateBuildings_S2C, buildings),
            NetDataWrapper::Encode(msg::ID_CreateTraps_S2C, traps),
            NetDataWrapper::Encode(msg::ID_CreateGadabouts_S2C, gadabouts),
            NetDataWrapper::Encode(msg::ID_CreateMinecarts_S2C, minecarts)};
}

/// The server's unit syncs: every unit but the player once in `mc_SyncSlices` frames, toward one end of its
/// walk in one round and toward the other in the next.
std::vector<NetBytes> UnitSyncs(const MatchLayout& layout)
{
    const std::size_t units = layout.starts.size();
    const std::size_t slice = (units + mc_SyncSlices - 1) / mc_SyncSlices;
    std::vector<NetBytes> frames;
    for (const std::vector<Vector3>* ends : {&layout.ends, &layout.starts})
    {
        for (std::size_t first = 0; first < units; first += slice)
        {
            msg::SyncTransforms_S2C message;
            for (std::size_t unit = first; unit < std::min(units, first + slice); ++unit)
            {
                if (unit + 1 == FieldLayout::mc_PlayerID)
                    continue;
                msg::NetTransform& transform = *message.add_transforms();
                transform.set_uniqueid(static_cast<std::uint32_t>(unit + 1));
                SetVector(*transform.mutable_position(), (*ends)[unit]);
                transform.mutable_rotation()->set_w(1.0f);
                transform.set_scale(1.0f);
            }
            frames.push_back(NetDataWrapper::Encode(msg::ID_SyncTransforms_S2C, message));
        }
    }
    return frames;
}

std::size_t Count(ComponentType type)
{
    return EntityQuery(EntityWorldManager::GetEntityManager(), QueryDescription{.all = {type}}).Count();
}

/// The sample's match in this process, at the given size: the sample's tables and art, the field's world with
/// every group, the module's match (its systems, behaviours, frame service, flags and fish), its receiver
/// behind the receive manager, the units as the module makes them, and what the server sends on joining.
class Match
{
public:
    Match(const MatchSize& size, const MatchLayout& layout)
        : m_World(SampleContent()), m_Layout(layout), m_Bullets(static_cast<std::size_t>(size.bullets))
    {
        m_Receiver = m_Driver->AddComponent<NetBytesReceiveManager>();
        m_Driver->AddComponent<DriverAssistant>();
        NetBytesReceiveManager::AddReceiver<FieldReceiver>();
        // The field's connector, to a server on the loopback address that takes what the client reports and
        // answers nothing: what the server sends comes from the benchmark, the same in every run.
        const NetConnectorsSOData& connector =
            *DataSOManager::Get<NetConnectorsSOConfig>()->Get(mc_Connector);
        NetConnectorManager::Register(connector.id, connector.connectType, connector.minProtocol,
                                      connector.maxProtocol, connector.connectName);
        NetConnectorManager::Connect(mc_Connector, {"127.0.0.1", m_Server.Port(), true, false});

        World& world = EntityWorldManager::GetWorld();
        world.GetOrCreateSystem<SteerDetectionSystem>();
        world.GetOrCreateSystem<LayerAutoYZSystem>();
        SteerManager::AddDetection(1, {RangeType::Rectangle, 0.0f, Vector3(0.0f),
                                       Vector3(2.0f * layout.half, 2.0f * layout.half, 0.0f)});
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        FieldMatch::Prepare(entities);
        for (std::size_t unit = 0; unit < layout.starts.size(); ++unit)
            BornUnit(entities, static_cast<std::uint32_t>(unit + 1), layout.starts[unit]);
        BornFlags(layout);
        BornFish(entities, layout);
        for (const NetBytes& message : JoinMessages(size, layout))
            NetBytesReceiveManager::AddNetBytes(mc_Connector, message);
        m_Ready = Load(size);
        // The first bullets' lives are spread over one bullet's life, so that about as many run out and are
        // made up for in every frame. The pool makes them in the frame's playback.
        for (std::size_t bullet = 1; bullet <= m_Bullets; ++bullet)
            Borrow(mc_BulletLife * static_cast<float>(bullet) / static_cast<float>(m_Bullets));
        MainLoop::Step(mc_Step);
    }

    ~Match()
    {
        FieldMatch::Exit();
        // The effect pool's templates would outlive the world.
        EntityEffectPool::ClearTemplates();
        DrawManager::Exit();
        NetBytesReceiveManager::RemoveReceiver<FieldReceiver>();
        NetConnectorManager::Exit();
        DestroyNow(m_Driver);
    }

    /// False when the set-up frames ran out before the match came together.
    bool Ready() const { return m_Ready; }

    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    /// Sends bullets on their way from points all over the field in turn, each for `life` seconds, until
    /// `count` are in flight: those that struck something or ran out of time are made up for.
    void Fire(std::size_t count, float life)
    {
        for (std::size_t flying = Count(ComponentType::Of<BulletParamComponent>()); flying < count; ++flying)
            Borrow(life);
    }

    /// One frame of the match: what the server sent since the last, a volley, and the main loop's step.
    void Frame(const NetBytes& snapshot, const NetBytes& sync)
    {
        NetBytesReceiveManager::AddNetBytes(mc_Connector, snapshot);
        NetBytesReceiveManager::AddNetBytes(mc_Connector, sync);
        Fire(m_Bullets, mc_BulletLife);
        MainLoop::Step(mc_Step);
    }

private:
    /// Sends one bullet on its way from the next point of the field, for `life` seconds.
    void Borrow(float life)
    {
        const BulletSOData& row = *DataSOManager::Get<BulletSOConfig>()->Get(FieldContent::mc_TurretBullet);
        const std::size_t muzzle = m_NextMuzzle++ % m_Layout.muzzles.size();
        EntityBulletPool::BorrowBullets({.influence = static_cast<std::uint8_t>(muzzle % 2 + 1),
                                         .bulletCount = 1,
                                         .bulletID = row.id,
                                         .duration = life,
                                         .scale = 1.0f,
                                         .position = m_Layout.muzzles[muzzle],
                                         .rotation = m_Layout.headings[muzzle]},
                                        row);
    }

    /// A unit as the sample module makes it: drawn with its walking animation, with its bar, standing up
    /// again after a fall, moved by the server, or by the user for the player.
    static void BornUnit(EntityManager& entities, std::uint32_t uniqueID, const Vector3& position)
    {
        const bool player = uniqueID == FieldLayout::mc_PlayerID;
        const std::uint8_t team = FieldLayout::TeamOf(uniqueID);
        const Quaternion upright(1.0f, 0.0f, 0.0f, 0.0f);
        const Entity unit = entities.Create(UniqueIDComponent{uniqueID}, InfluenceTag{team},
                                            LayerAutoYZComponent{.offset = 0.01f},
                                            Die2DComponent{.deathAnim = FieldArt::mc_DeathAnimation,
                                                           .reviveAnim = FieldArt::mc_MoveAnimation});
        BaseManager::Born(entities, unit);
        BaseManager::BornTransform(entities, unit, position, upright, 1.0f);
        FieldMatch::MarkUnit(entities, unit, uniqueID);
        DrawParamManager::Born(entities, unit,
                               {.animIndex = FieldArt::mc_IdleAnimation,
                                .animSpeed = FieldArt::mc_FramesPerSecond,
                                .drawID = player ? FieldArt::mc_PlayerUnit
                                                 : (team == 1 ? FieldArt::mc_BlueUnit : FieldArt::mc_RedUnit),
                                .shadowDrawID = FieldArt::mc_Shadow,
                                .shadowOffset = Vector3(0.0f, 0.03f, 0.005f),
                                .boundSize = Vector3(1.2f)});
        AnimManager::Born(entities, unit,
                          {.idleAnimID = FieldArt::mc_IdleAnimation,
                           .moveAnimID = FieldArt::mc_MoveAnimation,
                           .switchInterval = 0.1f,
                           .position = position});
        HealthManager::Born(entities, unit,
                            {.fullShow = 1,
                             .limit = FieldLayout::mc_HealthLimit,
                             .barID = FieldArt::mc_HealthBar,
                             .barColor = team == 1 ? FieldArt::mc_BlueBar : FieldArt::mc_RedBar,
                             .offsetBar = Vector3(0.0f, 1.25f, 0.0f)});
        SpeedManager::Born(entities, unit, {4.0f, 0.0f});
        if (player)
            SteerManager::Born(entities, unit);
        else
            EntityTransformManager::BornAgent(entities, unit, position, upright, 1.0f);
    }

    /// The flags that the module's own three leave to make.
    static void BornFlags(const MatchLayout& layout)
    {
        std::vector<FlagManager::Flag> flags;
        for (std::size_t index = FieldContent::mc_Flags; index < layout.flags.size(); ++index)
            flags.push_back({.influence = static_cast<std::uint8_t>(index % 3),
                             .uniqueID = FieldContent::mc_FirstFlagID + static_cast<std::uint32_t>(index),
                             .position = layout.flags[index]});
        SummonManager::CreateFlags(flags);
    }

    /// The fish that the module's own school leaves to make, in schools that swim about their pond.
    static void BornFish(EntityManager& entities, const MatchLayout& layout)
    {
        for (std::size_t index = FieldMatch::mc_Fish; index < layout.fish.size(); ++index)
        {
            const Vector3 position = layout.fish[index] + Vector3(0.0f, 0.0f, 0.5f);
            const Entity fish = entities.Create();
            BaseManager::Born(entities, fish);
            BaseManager::BornTransform(entities, fish, position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
            DrawMeshManager::Born(entities, fish, {FieldContent::mc_FishDraw, Vector3(0.1f, 0.3f, 0.6f)});
            SpeedManager::Born(entities, fish, {2.0f, 4.0f});
            BoidManager::Born(
                entities, fish,
                {.boidID = FieldContent::mc_FishSchool, .classify = 0, .initPosition = position});
            entities.Add(fish, TargetComponent{.terminus = layout.fish[index / FieldMatch::mc_Fish]});
        }
    }

    /// Everything that the match asks for stands on the field, and the attribute table, without which no hit
    /// does damage, is in the world.
    static bool Complete(const MatchSize& size)
    {
        const auto has = [](ComponentType type, int count) {
            return Count(type) >= static_cast<std::size_t>(count);
        };
        return has(ComponentType::Of<AttributeBlobComponent>(), 1) &&
               has(ComponentType::Of<BuildingComponent>(), size.turrets) &&
               has(ComponentType::Of<TrapComponent>(), size.traps) &&
               has(ComponentType::Of<FlagComponent>(), size.flags) &&
               has(ComponentType::Of<GadaboutStateComponent>(), size.monsters) &&
               has(ComponentType::Of<MinecartComponent>(), size.minecarts) &&
               has(ComponentType::Of<BoidComponent>(), size.fish);
    }

    /// Runs frames until the art is loaded and the units' animations are baked, the connector is up, and the
    /// queued creators have made all that the server sent.
    static bool Load(const MatchSize& size)
    {
        bool baked = false;
        for (int frame = 0; frame < mc_SetUpFrames; ++frame)
        {
            MainThread::RunPosted();
            MainLoop::Step(mc_Step);
            Ref<Mesh> mesh;
            Ref<Material> material;
            if (!baked && MeshManager::Get(FieldArt::mc_UnitMesh, mesh) &&
                MaterialManager::Get(FieldArt::mc_UnitMaterial, material))
            {
                FieldArt::BakeUnitAnimations(*mesh, *material);
                baked = true;
            }
            if (baked && NetConnectorManager::IsConnected(mc_Connector) && Complete(size))
                return true;
        }
        return false;
    }

    GridWorld m_World;
    Sample::LoopbackTcpServer m_Server{[](TcpStream& stream) {
        std::array<std::uint8_t, 4096> discarded{};
        while (stream.Read(discarded) > 0)
        {
        }
    }};
    const MatchLayout& m_Layout;
    std::size_t m_Bullets;
    std::size_t m_NextMuzzle = 0;
    bool m_Ready = false;
    Ref<SceneObject> m_Driver = SceneObject::Create("~Driver");
    Ref<NetBytesReceiveManager> m_Receiver;
};

/// What the last frame had on the field, so that both sides of the pair can be seen to run the same match at
/// their sizes.
void CountField(benchmark::State& state)
{
    std::size_t instances = 0;
    for (const DrawCall& draw : Graphics::LastDraws())
        instances += draw.matrices.size();
    state.counters["drawn"] = static_cast<double>(instances);
    state.counters["identified"] = static_cast<double>(Count(ComponentType::Of<UniqueIDComponent>()));
    state.counters["bullets"] = static_cast<double>(Count(ComponentType::Of<BulletParamComponent>()));
    state.counters["bars"] = static_cast<double>(Count(ComponentType::Of<HealthComponent>()));
    state.counters["fallen"] = static_cast<double>(Count(ComponentType::Of<DieTag>()));
}

/// Plays the match at `size` until it has settled, then times it in batches of `rounds` rounds.
void RunMatch(benchmark::State& state, const MatchSize& size, int rounds)
{
    const OneThread oneThread;
    const FieldCamera camera;
    const MatchLayout layout(size);
    Match match(size, layout);
    if (!match.Ready())
    {
        state.SkipWithError("The match did not come together.");
        return;
    }
    const std::vector<NetBytes> snapshots = Snapshots(size.units, size.units / mc_SyncSlices);
    const std::vector<NetBytes> syncs = UnitSyncs(layout);
    std::size_t frame = 0;
    const auto play = [&] {
        ++frame;
        camera.Follow(static_cast<int>(frame));
        match.Frame(snapshots[frame % snapshots.size()], syncs[frame % syncs.size()]);
    };
    for (int settle = 0; settle < mc_SettleFrames; ++settle)
        play();
    // Timed in whole rounds, at least one batch whatever the time asked for, so that every run of either size
    // times the same mix of the server's frames; the time is still that of a frame.
    const int batch = rounds * mc_Round;
    while (state.KeepRunningBatch(batch))
    {
        for (int timed = 0; timed < batch; ++timed)
            play();
    }
    CountField(state);
}

void MatchFrame(benchmark::State& state)
{
    RunMatch(state, MatchSize::Full(), 1);
}

void MatchFrameBaseline(benchmark::State& state)
{
    // A tenth of the match, for ten times the frames: both sides of the pair are timed over about as long a
    // stretch of the machine's load.
    RunMatch(state, MatchSize::Tenth(), 10);
}

/// The frames of the memory run: 5,000, or as many as `ORVANE_MATCH_MEMORY_FRAMES` asks for, to look into a
/// shorter run.
int MatchMemoryFrameCount(int settle)
{
    constexpr int frames = 5'000;
    const char* const asked = std::getenv("ORVANE_MATCH_MEMORY_FRAMES");
    const int count = asked != nullptr ? std::atoi(asked) : frames;
    return count > settle ? count : frames;
}

/// With `ORVANE_MATCH_MEMORY_TRACE` set, the memory run writes a line every hundred frames to the
/// error stream: the process's size, what the main heap holds, the entities and what was drawn.
void TraceMatchMemory(int frame)
{
    constexpr int traceFrames = 100;
    static const bool tracing = std::getenv("ORVANE_MATCH_MEMORY_TRACE") != nullptr;
    if (!tracing || frame % traceFrames != 0)
        return;
    constexpr double megabyte = 1024.0 * 1024.0;
    const struct mallinfo2 heap = mallinfo2();
    std::size_t instances = 0;
    for (const DrawCall& draw : Graphics::LastDraws())
        instances += draw.matrices.size();
    fmt::print(
        stderr,
        "frame {}: {:.1f} MB resident, {:.1f} MB in the main heap, {} entities, {} draws of {} instances\n",
        frame, ResidentMegabytes(), static_cast<double>(heap.uordblks) / megabyte,
        EntityWorldManager::GetEntityManager().Count(), Graphics::LastDraws().size(), instances);
}

/// 5,000 frames of the whole match really drawn and shown by the software renderer without a display.
std::optional<MemoryReading> MatchMemoryFrames()
{
    constexpr int settle = 200;
    const int frames = MatchMemoryFrameCount(settle);
    const MatchSize size = MatchSize::Full();
    MemoryReading reading;
    Window window("Match", 1280, 720);
    reading.windowed = ResidentMegabytes();
    const FieldCamera camera;
    const MatchLayout layout(size);
    Match match(size, layout);
    reading.populated = ResidentMegabytes();
    const std::vector<NetBytes> snapshots = Snapshots(size.units, size.units / mc_SyncSlices);
    const std::vector<NetBytes> syncs = UnitSyncs(layout);
    for (int frame = 1; frame <= frames; ++frame)
    {
        const auto index = static_cast<std::size_t>(frame);
        camera.Follow(frame);
        window.PollEvents();
        match.Frame(snapshots[index % snapshots.size()], syncs[index % syncs.size()]);
        window.Present();
        reading.Read(frame, frames, settle);
        TraceMatchMemory(frame);
    }
    return reading;
}

/// The match's process must stay under 600 MB, and the second half of its frames must not reach higher than
/// the first.
void MatchMemory(benchmark::State& state)
{
    const MemoryRun run("Field/MatchMemory", "ORVANE_MATCH_MEMORY_REPORT");
    for ([[maybe_unused]] auto _ : state)
        run.Measure(state, &MatchMemoryFrames, 600.0);
}

BENCHMARK(MatchFrame)->Name("Field/Match")->Unit(benchmark::kMillisecond);
BENCHMARK(MatchFrameBaseline)->Name("Field/Match/Baseline")->Unit(benchmark::kMillisecond);
// A check rather than a time, and minutes long: once in every run of the suite, whatever its repetitions.
BENCHMARK(MatchMemory)->Name("Field/MatchMemory")->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace Orvane::Bench
