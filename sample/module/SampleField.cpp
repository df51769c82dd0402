#include "sample/module/SampleField.h"

#include "engine/base/Console.h"
#include "engine/base/Device.h"
#include "engine/base/Numeric.h"
#include "engine/ecs/World.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/BuildingManager.h"
#include "game/combat/DieComponents.h"
#include "game/combat/HealthManager.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/draw/render/DrawParamManager.h"
#include "game/draw/systems/AnimSystems.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/field/GadaboutManager.h"
#include "game/field/MineManager.h"
#include "game/field/MineMapManager.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/movement/SpeedManager.h"
#include "game/movement/SteerManager.h"
#include "game/movement/SteerSystems.h"
#include "game/sync/EntityTransformManager.h"
#include "game/traps/TrapManager.h"
#include "kernel/core/config/ClientConfig.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/core/ids/UniqueIdentifyManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/NetConnectorsSOConfig.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetConnectorManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/SynchronizationTimeManager.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/ui/UIManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "sample/module/ConnectionStatus.h"
#include "sample/module/EnterView.h"
#include "sample/module/FieldArt.h"
#include "sample/module/FieldContent.h"
#include "sample/module/FieldGrid.h"
#include "sample/module/FieldItems.h"
#include "sample/module/FieldKnapsack.h"
#include "sample/module/FieldLayout.h"
#include "sample/module/FieldMap.h"
#include "sample/module/FieldMatch.h"
#include "sample/module/FieldMinecarts.h"
#include "sample/module/FieldReceiver.h"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

using Sample::FieldContent;
using Sample::FieldLayout;

static_assert(SampleField::mc_Connector == NetworkConnectors::SOCKET_ID,
              "the field speaks on the game socket");

constexpr std::string_view mc_JoystickTemplate = "UI/FieldJoystick.prefab";
constexpr std::string_view mc_Logo = "Logo";
constexpr Engine::Color mc_Sky{0.30f, 0.50f, 0.32f, 1.0f};
constexpr float mc_UnitSize = 1.2f;
constexpr float mc_GroundSize = 40.0f;
/// A little below the field's height, so that what stands or lies at that height covers the ground.
constexpr float mc_GroundHeight = -0.05f;
/// How high above its feet a unit's bar stands on the screen.
constexpr float mc_BarHeight = 1.25f;
/// Just above the ground, so that the shadow covers it.
constexpr Vector3 mc_ShadowOffset{0.0f, 0.02f, 0.0f};
/// How far the field's volume reaches above and below the ground.
constexpr float mc_FieldHeight = 4.0f;
constexpr float mc_AnimSwitchInterval = 0.1f;
constexpr float mc_CameraSmoothing = 6.0f;

struct State
{
    SampleField::Settings settings;
    bool started = false;
    bool open = false;
    /// The unit of the unique id n + 1 at index n.
    std::vector<Entity> units;
    Entity player;
    /// The unique id of the player's unit, 0 before it has one.
    std::uint32_t playerID = 0;
    /// The unit that the server's latest grant named for the player, which the field takes once the server
    /// says where it holds it; 0 when none waits.
    std::uint32_t named = 0;
    /// Where the server holds the named unit, when it said so before the field opened.
    std::optional<SampleField::Place> namedPlace;
    /// Whether the server has said where it holds the player since it named it: only then are its moves
    /// reported.
    bool placed = false;
    /// Whether the server has named the player on this connection.
    bool joined = false;
};

State& FieldState()
{
    static State state;
    return state;
}

/// Takes what the server owns off the field: its monsters, buildings, traps, items and minecarts. The units
/// stay, and so do the flags, whose holders every server tells a client that joins it.
void ForgetTheServersMatch()
{
    LogManager::Info("SampleField takes what the server owns anew from its match");
    GadaboutManager::Clear();
    BuildingManager::Clear();
    TrapManager::Clear();
    FieldItems::Clear();
    FieldMinecarts::Clear();
}

int UnitsFrom(std::string_view text)
{
    int units = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || std::from_chars(text.data(), end, units).ptr != end || units < 1)
    {
        if (!text.empty())
            LogManager::FormatWarning("SampleField ignores the unit count \"{0}\"", text);
        return FieldLayout::mc_DefaultUnits;
    }
    return units;
}

bool HasConnector()
{
    int uniqueID = -1;
    NetConnectType connectType{};
    return NetConnectorManager::FindElement(msg::ID_SyncTransforms_C2S, uniqueID, connectType) &&
           uniqueID == SampleField::mc_Connector;
}

std::int32_t DrawOf(std::uint32_t uniqueID, bool player)
{
    if (player)
        return FieldArt::mc_PlayerUnit;
    return FieldLayout::TeamOf(uniqueID) == 1 ? FieldArt::mc_BlueUnit : FieldArt::mc_RedUnit;
}

std::uint32_t BarColorOf(std::uint32_t uniqueID, bool player)
{
    if (player)
        return FieldArt::mc_PlayerBar;
    return FieldLayout::TeamOf(uniqueID) == 1 ? FieldArt::mc_BlueBar : FieldArt::mc_RedBar;
}

/// Gives a unit the looks of the player, with its marker on the ground, or of its team.
void Paint(EntityManager& entities, Entity unit, bool player)
{
    const std::uint32_t uniqueID = entities.Get<UniqueIDComponent>(unit).identify;
    entities.Set(unit, DrawComponent{DrawOf(uniqueID, player)});
    DrawShadowComponent shadow = entities.Get<DrawShadowComponent>(unit);
    shadow.drawID = player ? FieldArt::mc_PlayerMarker : FieldArt::mc_Shadow;
    entities.Set(unit, shadow);
    DrawHealthBarComponent bar = entities.Get<DrawHealthBarComponent>(unit);
    bar.color = BarColorOf(uniqueID, player);
    entities.Set(unit, bar);
}

} // namespace

SampleField::Settings SampleField::Settings::FromLaunchOptions()
{
    SampleField::Settings settings;
    settings.skipEnter = Engine::Device::LaunchOption("field") == "True";
    settings.units = UnitsFrom(Engine::Device::LaunchOption("units"));
    return settings;
}

void SampleField::Start(const Settings& settings)
{
    State& state = FieldState();
    if (state.started)
        return;
    state.started = true;
    state.settings = settings;
    // Listening from the start, so that what a server sends before the field opens waits for it or is
    // dropped quietly.
    NetBytesReceiveManager::AddReceiver<FieldReceiver>();
    SynchronizationTimeManager::Initialize();
    if (settings.skipEnter)
        return Open();
    UIManager::PushUI<EnterView>(mc_Panel, [](Ref<IUIView> view) {
        if (view)
            view->InitNull();
    });
}

void SampleField::Open()
{
    State& state = FieldState();
    if (state.open)
        return;
    if (!EntityWorldManager::Initialized())
        return LogManager::Error("SampleField cannot open without the entity world!");
    state.open = true;
    // Against a server the field holds the units that the server names, as it names them; only a field that
    // plays on its own makes its units itself.
    const bool own = SystemSwitch::LocalMode();
    if (own)
        LogManager::FormatInfo("SampleField opens with {0} units", state.settings.units);
    else
        LogManager::Info("SampleField opens with the units that the server names");
    // The units hold the unique ids 1 to their count: what the field makes itself takes ids past them.
    UniqueIdentifyManager::Refresh(
        static_cast<std::uint32_t>(own ? state.settings.units : FieldLayout::mc_MostUnits));

    PrepareWorld();
    PrepareCamera();
    LoadJoystick();
    BakeAnimations();

    // What the server places by cell is placed once the grid is there: only then does the field report to it.
    // The server closes a connection that does not join the field within a few seconds, and the join waits
    // for the grid, whose content may wait on a retry of its bundle: the field connects only once it can
    // join.
    FieldGrid::Prepare(Action<>([] {
        BornMine();
        FieldMap::Load();
        if (!FieldState().open)
            return;
        ConnectToServer();
        if (Connected())
            ReportToServer();
    }));

    EntityManager& entities = EntityWorldManager::GetEntityManager();
    BornGround(entities);
    FieldMatch::Prepare(entities);
    FieldKnapsack::Open();
    FieldKnapsack::ShowBar();
    if (own)
    {
        state.units.reserve(static_cast<std::size_t>(state.settings.units));
        for (int index = 0; index < state.settings.units; ++index)
            state.units.push_back(BornUnit(entities, static_cast<std::uint32_t>(index) + 1,
                                           FieldLayout::StartOf(static_cast<std::uint32_t>(index) + 1)));
    }

    // Online the server's first grant names the player, and its next word places it; in local mode there is
    // no server to ask.
    if (state.named != 0 && state.namedPlace)
        Take(std::exchange(state.named, 0), std::exchange(state.namedPlace, std::nullopt));
    else if (SystemSwitch::LocalMode())
        Take(FieldLayout::mc_PlayerID, std::nullopt);
    if (Connected())
        ReportToServer();
}

bool SampleField::IsOpen()
{
    return FieldState().open;
}

bool SampleField::Connected()
{
    return HasConnector() && NetConnectorManager::IsConnected(mc_Connector);
}

void SampleField::Exit()
{
    State& state = FieldState();
    if (!state.started)
        return;
    state = {};
    FieldKnapsack::Close();
    FieldMatch::Exit();
    // Forgotten even once the world has gone, whose entities it clears only while the world stands: a field
    // opened after this one makes a factory of its own, and its minecarts unload there.
    MineManager::Exit();
    FieldMap::Exit();
    FieldGrid::Exit();
    ConnectionStatus::Exit();
    SynchronizationTimeManager::Exit();
    NetBytesReceiveManager::RemoveReceiver<FieldReceiver>();
}

Entity SampleField::Player()
{
    return FieldState().player;
}

void SampleField::TakePlayer(std::uint32_t uniqueID)
{
    State& state = FieldState();
    if (!state.started || uniqueID == 0)
        return;
    // Every later grant of bullet ids on the connection names the user again: nothing changes then.
    if (uniqueID == state.named ||
        (state.placed && uniqueID == state.playerID && PlayerSelfDatabase::UniqueID() == uniqueID))
        return;
    // The unit stands where the server holds it only once the server has said where that is, which comes
    // after the grant: until then the field neither shows it as the player nor reports it. The grant's own
    // receiver takes the bullet ids of this user next.
    state.named = uniqueID;
    state.namedPlace.reset();
    PlayerSelfDatabase::SyncUserID(uniqueID);
    // The first grant of a connection comes before the server's match: what the field holds of a server
    // before it, which may have made its monsters, turrets and traps again under ids that this one never
    // gave out, goes, and what stands from now on is this server's alone.
    if (!std::exchange(state.joined, true) && state.open)
        ForgetTheServersMatch();
}

void SampleField::Take(std::uint32_t uniqueID, const std::optional<Place>& place)
{
    State& state = FieldState();
    const Entity unit = TakeUnit(uniqueID, place ? place->position : FieldLayout::StartOf(uniqueID));
    if (unit == Entity{})
        return LogManager::FormatWarning("SampleField has no unit {0} for the player", uniqueID);
    // The server holds it whole from now on, also when it is the unit that the client played before.
    FieldMatch::PlayerJoined();
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    // A unit that fell lingers without its parts until its removal is done.
    const auto standing = [&entities](Entity entity) {
        return entities.Exists(entity) && entities.Has<LocalTransform>(entity);
    };
    if (!standing(unit))
        return;
    if (unit != state.player)
        Steer(entities, unit, uniqueID);
    FieldMatch::TakePlayer(entities, unit, uniqueID);
    state.placed = place.has_value();
    if (place)
        Put(entities, unit, *place);
    if (state.placed && FieldGrid::IsReady() && Connected())
        EntityTransformManager::BornCheck(entities, unit, mc_TransformInterval);
}

void SampleField::Steer(EntityManager& entities, Entity unit, std::uint32_t uniqueID)
{
    State& state = FieldState();
    LogManager::FormatInfo("SampleField plays unit {0} of team {1}", uniqueID, FieldLayout::TeamOf(uniqueID));
    if (entities.Exists(state.player) && entities.Has<LocalTransform>(state.player))
        ReleasePlayer(entities, state.player);
    // A server that restarted may give the client a unit of the other team: the user is told once.
    const std::uint8_t team = FieldLayout::TeamOf(uniqueID);
    if (state.playerID != 0 && FieldLayout::TeamOf(state.playerID) != team)
        Console::Notice(LanguageUtils::GetContent(team == 1 ? FieldContent::mc_BlueTeamText
                                                            : FieldContent::mc_RedTeamText));
    state.player = unit;
    state.playerID = uniqueID;

    // The server no longer moves it: the joystick does, and its moves go to the server.
    entities.Remove(unit, ComponentType::Of<TransformAgentTag>());
    entities.Remove(unit, ComponentType::Of<TransformSyncComponent>());
    SpeedManager::SimpleBorn(entities, unit, {mc_PlayerSpeed, 0.0f});
    SteerManager::Born(entities, unit);
    entities.Add(unit, CameraFollowComponent{});
    Paint(entities, unit, true);
}

void SampleField::LetGo()
{
    State& state = FieldState();
    if (!state.open || PlayerSelfDatabase::UserID() == 0)
        return;
    LogManager::Info("SampleField plays no unit until the game server names one");
    state.named = 0;
    state.namedPlace.reset();
    state.placed = false;
    state.joined = false;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    FieldMatch::LetGo(entities);
    if (entities.Exists(state.player))
        entities.Remove(state.player, ComponentType::Of<TransformCheckComponent>());
    FieldMinecarts::LetGo();
}

bool SampleField::PlacePlayer(std::uint32_t uniqueID, const Place& place)
{
    State& state = FieldState();
    if (uniqueID == 0)
        return false;
    if (uniqueID == state.named)
    {
        if (!state.open)
            state.namedPlace = place;
        else
            Take(std::exchange(state.named, 0), place);
        return true;
    }
    const Entity player = state.player;
    if (state.named != 0 || player == Entity{} || uniqueID != PlayerSelfDatabase::UniqueID())
        return false;
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    if (entities.Exists(player) && entities.Has<LocalTransform>(player))
        Put(entities, player, place);
    return true;
}

void SampleField::Put(EntityManager& entities, Entity player, const Place& place)
{
    LocalTransform transform = entities.Get<LocalTransform>(player);
    if (transform.position == place.position && transform.rotation == place.rotation)
        return;
    LogManager::FormatInfo("SampleField puts the player where the server holds it: ( {0}, {1}, {2} )",
                           place.position.x, place.position.y, place.position.z);
    transform.position = place.position;
    transform.rotation = place.rotation;
    entities.Set(player, transform);
}

Entity SampleField::TakeUnit(std::uint32_t uniqueID, const Vector3& position)
{
    State& state = FieldState();
    if (!state.open || uniqueID == 0)
        return {};
    if (uniqueID <= state.units.size() && state.units[uniqueID - 1] != Entity{})
        return state.units[uniqueID - 1];
    // The field that plays on its own holds what it made; beyond the field's largest count an id is no unit.
    if (SystemSwitch::LocalMode() || uniqueID > static_cast<std::uint32_t>(FieldLayout::mc_MostUnits))
        return {};
    if (state.units.size() < uniqueID)
        state.units.resize(uniqueID);
    state.units[uniqueID - 1] = BornUnit(EntityWorldManager::GetEntityManager(), uniqueID, position);
    return state.units[uniqueID - 1];
}

void SampleField::ReleasePlayer(EntityManager& entities, Entity unit)
{
    // Another client may hold it now; until then the server walks it on from where it stands.
    entities.Remove(unit, ComponentType::Of<DirectionalSteerComponent>());
    entities.Remove(unit, ComponentType::Of<CameraFollowComponent>());
    entities.Remove(unit, ComponentType::Of<TransformCheckComponent>());
    FieldMatch::ReleasePlayer(entities, unit);
    const LocalTransform transform = entities.Get<LocalTransform>(unit);
    EntityTransformManager::BornAgent(entities, unit, transform.position, transform.rotation, 1.0f);
    SpeedManager::SimpleBorn(entities, unit, {mc_UnitSpeed, 0.0f});
    Paint(entities, unit, false);
}

void SampleField::ConnectToServer()
{
    const NetConnectorsSOConfig* table = DataSOManager::Get<NetConnectorsSOConfig>();
    const NetConnectorsSOData* row = table ? table->Get(mc_Connector) : nullptr;
    if (!row)
        return LogManager::Warning("SampleField has no connector for the field; it stays offline");
    if (!HasConnector())
        NetConnectorManager::Register(row->id, row->connectType, row->minProtocol, row->maxProtocol,
                                      row->connectName);
    const bool local = SystemSwitch::LocalMode();
    const std::string host = local ? "" : ClientConfig::GetIP(mc_ServerKey);
    const int port = local ? 0 : ClientConfig::GetPort(mc_ServerKey);
    const Action<> reconnect = host.empty() || port <= 0 ? Action<>() : Action<>([host, port] {
        NetConnectorManager::Connect(mc_Connector, {host, port, true, false});
    });
    ConnectionStatus::Watch(mc_Connector, Action<>([] {
                                if (FieldState().open)
                                    ReportToServer();
                            }),
                            Action<>(&SampleField::LetGo), reconnect);
    if (local)
        return;
    if (!reconnect)
        return LogManager::Warning("SampleField knows no game server; the field stays offline");
    reconnect();
}

void SampleField::ReportToServer()
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const Entity player = FieldState().player;
    // What the server places by cell waits for the grid: so does the first message that it hears.
    if (!FieldGrid::IsReady())
        return;
    LogManager::Info("SampleField reports the player's moves to the server");
    // After a lost connection the player's moves wait for the server to name the player again, and to say
    // where it holds it.
    if (FieldState().placed && PlayerSelfDatabase::UniqueID() != 0 && entities.Exists(player) &&
        !entities.Has<TransformCheckComponent>(player))
        EntityTransformManager::BornCheck(entities, player, mc_TransformInterval);
    FieldMatch::Connected();
    // The first field message that a server hears makes this client a player there.
    SynchronizationTimeManager::RequestServerTime();
}

void SampleField::PrepareWorld()
{
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    World& world = EntityWorldManager::GetWorld();
    world.GetOrCreateSystem<SteerDetectionSystem>();
    // Everything moves over the ground, and depth comes from the view: no layers by height.
    StaticParamUtils::AdjustAxis(AxisPair::XZ);
    StaticParamUtils::AdjustIgnoreLayer(true);

    const float side = 2.0f * FieldLayout::mc_HalfSide;
    SteerManager::AddDetection(mc_FieldRange,
                               {RangeType::Box, 0.0f, Vector3(0.0f), Vector3(side, mc_FieldHeight, side)});
}

void SampleField::PrepareCamera()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera)
        return LogManager::Error("SampleField found no main camera!");
    camera->orthographic = true;
    camera->orthographicSize = mc_ViewHalfHeight;
    camera->backgroundColor = mc_Sky;
    // The start-up scene's logo stays under the views; the field covers it.
    if (const Ref<SceneObject> logo = SceneObject::Find(std::string(mc_Logo)))
        logo->SetActive(false);
    Transform& transform = camera->GetTransform();
    const Quaternion view = FieldArt::ViewRotation();
    const Vector3 offset = mc_CameraDistance * (view * Axis::Forward);
    transform.SetRotation(view);
    transform.SetPosition(FieldLayout::StartOf(FieldLayout::mc_PlayerID) - offset);

    const Ref<CameraFollow> follow = camera->Owner().GetOrAddComponent<CameraFollow>();
    follow->m_Zoom = false;
    follow->m_RotateArd = false;
    follow->m_SmoothSpeed = mc_CameraSmoothing;
    follow->SetTargetType(CameraFollow::TargetType::Entity);
    follow->SetOffset(offset);
    follow->FollowOn();
}

void SampleField::LoadJoystick()
{
    UIManager::ManualLoadUIAsync(mc_Panel, std::string(mc_JoystickTemplate), [](Ref<SceneObject> joystick) {
        if (!joystick)
            return LogManager::Error("SampleField could not load the joystick!");
        SceneObjectExtension::TrimCloneNameSuffix(*joystick);
    });
}

void SampleField::BakeAnimations()
{
    MeshManager::AsyncGet(FieldArt::mc_UnitMesh, [](Ref<Mesh> mesh) {
        MaterialManager::AsyncGet(FieldArt::mc_UnitMaterial, [mesh](Ref<Material> material) {
            if (mesh && material)
                FieldArt::BakeUnitAnimations(*mesh, *material);
        });
    });
}

void SampleField::BornGround(EntityManager& entities)
{
    const Entity ground = entities.Create();
    BaseManager::Born(entities, ground);
    // The mesh lies in its x-y plane, facing -z: turned to lie on the ground, facing up.
    BaseManager::BornTransform(entities, ground, Vector3(0.0f, mc_GroundHeight, 0.0f),
                               AngleAxis(90.0f, Axis::Right), 1.0f);
    DrawMeshManager::Born(entities, ground,
                          {FieldArt::mc_Ground, Vector3(mc_GroundSize, mc_GroundSize, 1.0f)});
}

void SampleField::BornMine()
{
    if (!FieldState().open)
        return;
    MineManager::Initialize();
    MineMapFactory::GenerateMine(FieldContent::mc_OreMine, FieldContent::mc_MineUniqueID,
                                 EntityWorldManager::GetEntityManager(),
                                 {FieldContent::mc_MineCellX, FieldContent::mc_MineCellY}, 0.0f,
                                 MineMapFactory::Completed([](bool made, Entity, Vector3) {
                                     if (!made)
                                         LogManager::Error("SampleField could not lay out the ore mine!");
                                 }));
}

Entity SampleField::BornUnit(EntityManager& entities, std::uint32_t uniqueID, const Vector3& position)
{
    const Quaternion upright(1.0f, 0.0f, 0.0f, 0.0f);
    const Entity unit = entities.Create(
        UniqueIDComponent{uniqueID}, InfluenceTag{FieldLayout::TeamOf(uniqueID)},
        Die2DComponent{.deathAnim = FieldArt::mc_DeathAnimation, .reviveAnim = FieldArt::mc_MoveAnimation});
    BaseManager::Born(entities, unit);
    BaseManager::BornTransform(entities, unit, position, upright, 1.0f);
    FieldMatch::MarkUnit(entities, unit, uniqueID);
    FieldGrid::AddUnit(unit);
    DrawParamManager::Born(entities, unit,
                           {.animIndex = FieldArt::mc_IdleAnimation,
                            .animSpeed = FieldArt::mc_FramesPerSecond,
                            .drawID = DrawOf(uniqueID, false),
                            .shadowDrawID = FieldArt::mc_Shadow,
                            .shadowOffset = mc_ShadowOffset,
                            .boundSize = Vector3(mc_UnitSize)});
    AnimManager::Born(entities, unit,
                      {.idleAnimID = FieldArt::mc_IdleAnimation,
                       .moveAnimID = FieldArt::mc_MoveAnimation,
                       .switchInterval = mc_AnimSwitchInterval,
                       .position = position});
    HealthManager::Born(entities, unit,
                        {.fullShow = 1,
                         .limit = FieldLayout::mc_HealthLimit,
                         .barID = FieldArt::mc_HealthBar,
                         .barColor = BarColorOf(uniqueID, false),
                         .offsetBar = FieldArt::Above(mc_BarHeight)});
    // Every unit walks as the server moves it until one is taken for the player.
    SpeedManager::Born(entities, unit, {mc_UnitSpeed, 0.0f});
    EntityTransformManager::BornAgent(entities, unit, position, upright, 1.0f);
    return unit;
}

} // namespace Orvane
