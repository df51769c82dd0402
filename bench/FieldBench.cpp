/*
 * Times whole frames of a play field of gliding units with health bars, once through the entity
 * world and once through plain arrays, and checks the memory of the first kind over a long
 * windowed run. Both runners take the same layout, snapshot arguments and camera path, so their
 * counters can be compared. FieldServices writes and loads temporary content first, since the
 * world, the arrays and the draws rest on its rows; the objects then go away in reverse order. A
 * frame takes in one snapshot, moves the units and draws them, and after the timed loops the first
 * unit is checked.
 */
#include "bench/BenchMemory.h"
#include "bench/BenchWorlds.h"
#include "engine/base/Device.h"
#include "engine/base/Files.h"
#include "engine/base/MainThread.h"
#include "engine/content/Catalogs.h"
#include "engine/ecs/Parallel.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/MainLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSystems.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/data/AttributeSOConfig.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/draw/render/DrawCheckSystem.h"
#include "game/draw/systems/DrawHealthBarSystem.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/ground/IdentityComponents.h"
#include "game/movement/SpeedManager.h"
#include "game/sync/EntityTransformManager.h"
#include "game/sync/TransformSystems.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/render/ShaderUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/DrawSOConfig.h"
#include "kernel/data/tables/MaterialSOConfig.h"
#include "kernel/data/tables/MeshesSOConfig.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/media/draw/DrawManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/media/draw/MeshManager.h"
#include "kernel/net/NetBytesReceiveManager.h"
#include "kernel/net/NetDataWrapper.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "tools/Packer.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>

namespace Orvane::Bench
{

using namespace Engine;

namespace
{

using namespace Engine;

// These ids must match the rows written by FieldServices. 1 and 2 are ids in both the draw table
// and the material table, so the same constant serves as a drawID and as a key for
// MaterialManager::Get.
constexpr int mc_UnitRow = 1;
constexpr int mc_BarRow = 2;
constexpr int mc_Connector = 3;
// A fixed step, not the measured time, moves the units, so a slow frame covers the same distance
// as a fast one.
constexpr float mc_Step = 1.0f / 60.0f;
/// Every so many frames the units are sent toward the other end of their walk, untimed, so that they never
/// come to rest.
constexpr int mc_WalkFrames = 120;
// Four packed bytes. The hand-written bars carry them in a float by bit_cast; a numeric conversion
// would round to 24 significant bits and turn 0xFF30C0FF into 0xFF30C100.
constexpr std::uint32_t mc_BarColor = 0xFF30C0FFu;
const Vector3 mc_BarOffset{0.0f, 0.8f, 0.0f};

/// The field's units: where they stand and the two ends of their walks, the same in both benchmarks.
struct Layout
{
    explicit Layout(int count)
    {
        // The fixed seed makes every Layout of the same count equal. Each unit draws its start,
        // its end and its angle in that order from the one generator, so a reordered or added draw
        // changes all that follow. The braces matter too: they evaluate x before y, which function
        // arguments would not promise.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> x(-30.0f, 30.0f);
        std::uniform_real_distribution<float> y(-17.0f, 17.0f);
        std::uniform_real_distribution<float> angle(0.0f, 360.0f);
        for (int unit = 0; unit < count; ++unit)
        {
            starts.push_back({x(random), y(random), 0.0f});
            ends.push_back({x(random), y(random), 0.0f});
            turns.push_back(AngleAxis(angle(random), Axis::Back));
        }
    }

    std::vector<Vector3> starts;
    std::vector<Vector3> ends;
    std::vector<Quaternion> turns;
};

/// Hands every snapshot to the health manager, as the game-logic module's receiver does.
struct HealthReceiver : NetBytesBaseReceiver
{
    void RegisterCallback() override
    {
        AddByteCallback(msg::ID_SyncHealths_S2C, [](const NetBytes& frame) {
            std::uint16_t netID = 0;
            const std::optional<msg::SyncHealths_S2C> snapshot =
                NetDataWrapper::Decode<msg::SyncHealths_S2C>(*frame, netID);
            // The manager gets a pointer to a local message, valid only during this call. A frame
            // that does not decode leaves the optional empty, is not passed on, and makes the
            // callback return false.
            if (snapshot)
                HealthManager::SyncHealths(&*snapshot);
            return snapshot.has_value();
        });
    }
};

/// A home, content with the draw rows of the units and their bars, and the kernel services that load them.
class FieldServices
{
public:
    FieldServices()
    {
        std::filesystem::create_directories(m_Folder / "home");
        Tools::FileSet source;
        // Files one table under the key that DataSOManager derives from its type, as JSON with the
        // type's full name and the given rows; the doubled braces are fmt's escape for single
        // ones. T appears in no parameter and cannot be deduced, hence the calls through
        // operator().
        const auto table = [&]<class T>(std::string_view rows) {
            const Type& type = TypeOf<T>();
            source["bundles/main/" + DataSOManager::ConvertKey(type)] =
                fmt::format(R"({{"$type": "{}", "datas": {}}})", type.fullName, rows);
        };
        table.operator()<MaterialSOConfig>(
            R"([{"id": 1, "assetKey": "Unit.mat"}, {"id": 2, "assetKey": "Bar.mat"}])");
        table.operator()<MeshesSOConfig>(R"([{"id": 1, "resKey": "Quad.gltf"}])");
        table.operator()<DrawSOConfig>(
            R"([{"id": 1, "meshID": 1, "matID": 1}, {"id": 2, "meshID": 1, "matID": 2}])");
        table.operator()<UIGlobalSOConfig>(R"([{"id": 0, "healthBarScale": 1.5}])");
        table.operator()<AttributeSOConfig>("[]");
        source["bundles/main/Unit.mat"] =
            R"({"shader": "Orvane/Unlit", "colors": {"_Color": [0.2, 0.3, 0.9, 1]}})";
        source["bundles/main/Bar.mat"] = R"({"shader": "Shaders/DrawHealthBar.glsl"})";
        source["bundles/main/Shaders/DrawHealthBar.glsl"] = Files::Read(SHADER_FOLDER "/DrawHealthBar.glsl");
        source["bundles/main/Quad.gltf"] = Files::Read(MESH_FOLDER "/Quad.gltf");
        // The packed content has to be on disk before the device is pointed at it and the kernel
        // services start below.
        Tools::WriteFiles(Tools::PackApplication(source), (m_Folder / "content").string());

        Device::SetHomeFolder((m_Folder / "home").string());
        Device::SetContentFolder((m_Folder / "content").string());
        Catalogs::Clear();
        LogManager::LevelHideInfo();
        SystemConfig::Initialize();
        AddressManager::Initialize();
        m_Receiver = SceneObject::Create("~Driver")->AddComponent<NetBytesReceiveManager>();
        // Registered only once the receive manager's component exists; the destructor undoes the
        // two in the opposite order.
        NetBytesReceiveManager::AddReceiver<HealthReceiver>();
        // Loading ends inside the constructor, so no timed loop waits for a material or the mesh.
        LoadRows();
    }

    ~FieldServices()
    {
        // Draws stop before the tables behind them go, and the folder is deleted last, when the
        // services that used it have been shut down.
        DrawManager::Exit();
        DataSOManager::Exit();
        NetBytesReceiveManager::RemoveReceiver<HealthReceiver>();
        DestroyNow(&m_Receiver->Owner());
        LogManager::Release();
        std::filesystem::remove_all(m_Folder);
    }

private:
    static void LoadRows()
    {
        DataSOManager::Get<MaterialSOConfig>();
        DataSOManager::Get<MeshesSOConfig>();
        DataSOManager::Get<DrawSOConfig>();
        DataSOManager::Get<UIGlobalSOConfig>();
        Ref<Material> material;
        Ref<Mesh> mesh;
        // Runs the work posted to the main thread until the two materials and the mesh are there.
        // The condition short-circuits, so the mesh is first asked for when both materials are
        // ready. There is no time limit: every id asked for here needs a row that loads.
        while (!MaterialManager::Get(mc_UnitRow, material) || !MaterialManager::Get(mc_BarRow, material) ||
               !MeshManager::Get(1, mesh))
            MainThread::RunPosted();
    }

    // The process id keeps two runs at the same time from writing to, or deleting, each other's
    // folder.
    std::filesystem::path m_Folder =
        std::filesystem::temp_directory_path() / fmt::format("orvane-field-{}", ::getpid());
    Ref<NetBytesReceiveManager> m_Receiver;
};

/// The play field's world with `units` gliding, drawn units with instanced bars.
class FieldWorld
{
public:
    explicit FieldWorld(const Layout& layout) : m_Layout(layout)
    {
        EntityWorldManager::Initialize();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        for (std::size_t unit = 0; unit < layout.starts.size(); ++unit)
        {
            // Unique ids start at 1, so unit 0 has id 1 and unit 9,999 has id 10,000. FieldArrays
            // numbers its units the same way, which lets one snapshot serve both.
            const Entity entity = entities.Create(UniqueIDComponent{static_cast<std::uint32_t>(unit + 1)});
            BaseManager::Born(entities, entity);
            BaseManager::BornTransform(entities, entity, layout.starts[unit],
                                       Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
            DrawMeshManager::Born(entities, entity, {.drawID = mc_UnitRow, .boundSize = Vector3(1.0f)});
            HealthManager::Born(
                entities, entity,
                {.limit = 100, .barID = mc_BarRow, .barColor = mc_BarColor, .offsetBar = mc_BarOffset});
            // FieldArrays::Frame repeats these two speeds; change them together or the two
            // benchmarks move their units differently.
            SpeedManager::SimpleBorn(entities, entity, {.moveSpeed = 0.5f, .turnSpeed = 2.0f});
            // The first target is the far end of the walk, so the units move from the first frame
            // on without a call to Turn.
            EntityTransformManager::BornAgent(entities, entity, layout.ends[unit], layout.turns[unit], 1.0f);
            m_Entities.push_back(entity);
        }
    }

    ~FieldWorld()
    {
        EntityWorldManager::Exit();
        SystemGroupManager::Exit();
    }

    /// Sends every unit toward the other end of its walk.
    void Turn(bool back) const
    {
        EntityManager& entities = EntityWorldManager::GetEntityManager();
        for (std::size_t unit = 0; unit < m_Entities.size(); ++unit)
        {
            // Going back also restores the unrotated pose that the units were born with, so every
            // later walk turns them as well as moving them.
            const Vector3& target = back ? m_Layout.starts[unit] : m_Layout.ends[unit];
            const Quaternion turn = back ? Quaternion(1.0f, 0.0f, 0.0f, 0.0f) : m_Layout.turns[unit];
            entities.Set(m_Entities[unit], TransformSyncComponent{1.0f, target, turn});
        }
    }

private:
    // Held by reference and read by every Turn, so the layout has to outlive the world.
    const Layout& m_Layout;
    std::vector<Entity> m_Entities;
};

/// What the last frame drew, so that both benchmarks of a pair can be seen to do the same work.
void CountDraws(benchmark::State& state)
{
    // One instanced draw holds many matrices: two draws of 500 and 300 count as 2 draws and 800
    // instances.
    std::size_t instances = 0;
    for (const DrawCall& draw : Graphics::LastDraws())
        instances += draw.matrices.size();
    state.counters["draws"] = static_cast<double>(Graphics::LastDraws().size());
    state.counters["instances"] = static_cast<double>(instances);
}

/// Fails the benchmark unless the first unit has moved and, once every snapshot has come, shows a health from
/// them.
void CheckUnit(benchmark::State& state, const Layout& layout, const Vector3& position, int current,
               std::size_t snapshots)
{
    // Frames count from 1, so with ten snapshots, ten iterations send numbers 1 to 9 and then 0.
    // Asking for more than ten leaves at least one frame after the last of them. Shorter runs are
    // checked for movement alone, since the first unit may not have had its entry yet. 100 is the
    // health that units start with.
    const bool allCame = state.iterations() > static_cast<benchmark::IterationCount>(snapshots);
    if (position == layout.starts.front() || (allCame && current == 100))
        state.SkipWithError("The units did not move or took no health from the snapshots.");
}

/// One frame of the real program: the snapshot reaches the receive manager, and the main loop runs the world
/// up to the draws it issues.
void RunFrames(benchmark::State& state, int units, int entries)
{
    const OneThread oneThread;
    // The order of these declarations counts: the world needs the loaded rows and the layout, and
    // being declared after them it is destroyed before them.
    const FieldServices services;
    const FieldCamera camera;
    const Layout layout(units);
    const FieldWorld world(layout);
    const std::vector<NetBytes> snapshots = Snapshots(units, entries);
    int frame = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        // At frame 120 the quotient is 1 and the units turn back to their starts; at 240 it is 2
        // and they head for their ends again. The pause keeps the rewriting of all targets out of
        // the measured time.
        if (++frame % mc_WalkFrames == 0)
        {
            state.PauseTiming();
            world.Turn(frame / mc_WalkFrames % 2 == 1);
            state.ResumeTiming();
        }
        camera.Follow(frame);
        // The snapshots are used in rotation, and each is handed over before the step that follows
        // it.
        NetBytesReceiveManager::AddNetBytes(mc_Connector,
                                            snapshots[static_cast<std::size_t>(frame) % snapshots.size()]);
        MainLoop::Step(mc_Step);
    }
    CountDraws(state);
    // CheckUnit compares with the first start of the layout, so the query's first entity has to be
    // the unit that was created first.
    const Entity first = EntityQuery(EntityWorldManager::GetEntityManager(),
                                     QueryDescription{.all = {ComponentType::Of<UniqueIDComponent>()}})
                             .ToEntities()
                             .front();
    CheckUnit(state, layout, EntityWorldManager::GetEntityManager().Get<LocalTransform>(first).position,
              EntityWorldManager::GetEntityManager().Get<HealthComponent>(first).current, snapshots.size());
}

/// The same frame written by hand over plain arrays on one thread: the snapshot is decoded and applied by
/// unique id, the units glide and turn, the visible ones are filed with their bars in batches of the
/// instanced renderer's size, the draws are issued, and the main loop finishes the frame.
class FieldArrays
{
public:
    FieldArrays(const Layout& layout) : m_Layout(layout)
    {
        const std::size_t count = layout.starts.size();
        for (std::size_t unit = 0; unit < count; ++unit)
        {
            // All the arrays share one index per unit, and the values repeat those that FieldWorld
            // gives its entities: unrotated, scale 1, health 100 of 100, bound for the far end.
            m_Locals.push_back({layout.starts[unit], Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f});
            m_Targets.push_back({1.0f, layout.ends[unit], layout.turns[unit]});
            m_Health.push_back({.current = 100, .limit = 100});
            m_Ids.emplace(static_cast<std::uint32_t>(unit + 1), unit);
        }
        // Only sized here; Frame fills every matrix before File reads it.
        m_Worlds.resize(count);
        // The results are not looked at because FieldServices has already waited for these three,
        // so it must be constructed before this class.
        MeshManager::Get(1, m_Mesh);
        MaterialManager::Get(mc_UnitRow, m_UnitLook);
        MaterialManager::Get(mc_BarRow, m_BarLook);
        m_Scale = DataSOManager::Get<UIGlobalSOConfig>()->Common()->healthBarScale;
    }

    void Turn(bool back)
    {
        for (std::size_t unit = 0; unit < m_Targets.size(); ++unit)
            m_Targets[unit] = {1.0f, back ? m_Layout.starts[unit] : m_Layout.ends[unit],
                               back ? Quaternion(1.0f, 0.0f, 0.0f, 0.0f) : m_Layout.turns[unit]};
    }

    Vector3 FirstPosition() const { return m_Locals.front().position; }
    int FirstHealth() const { return m_Health.front().current; }

    // The order is part of the work being compared: health first, so that the bars show this
    // snapshot, then movement, then culling and draws at the new positions, and last the main
    // loop's step.
    void Frame(const NetBytes& frame, const Camera& camera)
    {
        ApplySnapshot(frame);
        // Runs the system's own job on each unit, so the arithmetic is shared with the entity
        // world and the difference lies in the handling around it.
        const TransformSyncSystem::SyncJob glide{mc_Step};
        const SpeedComponent speed{.currentMove = 0.5f, .currentTurn = 2.0f};
        for (std::size_t unit = 0; unit < m_Locals.size(); ++unit)
        {
            glide.Run(m_Locals[unit], m_Targets[unit], speed);
            m_Worlds[unit].value = m_Locals[unit].ToMatrix();
        }
        File(camera);
        MainLoop::Step(mc_Step);
    }

private:
    void ApplySnapshot(const NetBytes& frame)
    {
        std::uint16_t netID = 0;
        const std::optional<msg::SyncHealths_S2C> snapshot =
            NetDataWrapper::Decode<msg::SyncHealths_S2C>(*frame, netID);
        // A frame that cannot be decoded leaves all health as it was.
        if (!snapshot)
            return;
        for (const msg::NetMsgHealth& entry : snapshot->healths())
        {
            const auto found = m_Ids.find(entry.uniqueid());
            // Entries for unknown ids or without a positive limit are skipped, and the rest of the
            // snapshot still applies.
            if (found == m_Ids.end() || entry.limit() <= 0)
                continue;
            HealthComponent& health = m_Health[found->second];
            // Clamped from below only: -5 becomes 0, while a value above the limit is kept.
            health.current = std::max(entry.current(), 0);
            health.limit = entry.limit();
        }
    }

    void File(const Camera& camera)
    {
        // Projection times view gives planes in world space, so unit positions can be tested
        // without transforming them.
        const auto planes = Frustum::FromMatrix(camera.ProjectionMatrix() * camera.ViewMatrix());
        // One rotation along the camera's view serves all bars, so it is worked out once per
        // frame, outside the loop.
        const Matrix4 facing = glm::mat4_cast(LookRotation(camera.GetTransform().Forward(), Axis::Up));
        const HealthCommonComponent common;
        // Clearing a vector keeps its capacity, so later frames refill the same storage.
        m_UnitMatrices.clear();
        m_BarMatrices.clear();
        m_BarDatas.clear();
        for (std::size_t unit = 0; unit < m_Locals.size(); ++unit)
        {
            const LocalToWorld& world = m_Worlds[unit];
            // A unit out of view is skipped together with its bar, even where the bar alone would
            // reach into the picture.
            if (!planes.Intersects(Bounds{world.Position(), Vector3(0.5f)}))
                continue;
            AddUnit(world.value);
            const HealthBarSystem::BarState bar = HealthBarSystem::State(m_Health[unit], common);
            // The bar's matrix and its four floats are added together: the second float is the
            // progress and the third the colour's raw bits.
            if (bar.show)
                AddBar(DrawHealthBarSystem::BarMatrix(facing, m_Scale, world,
                                                      {.show = 1, .offset = mc_BarOffset}),
                       {1.0f, bar.progress, std::bit_cast<float>(mc_BarColor), 0.0f});
        }
        // Draws what the full batches left over. If the limit were 1,000, 2,300 visible units
        // would give two draws inside the loop and one of 300 here; with exactly 2,000 the list is
        // empty and nothing more is drawn.
        DrawUnits();
        DrawBars();
    }

    void AddUnit(const Matrix4& matrix)
    {
        m_UnitMatrices.push_back(matrix);
        // Testing for equality is enough, since the list grows by one at a time and is emptied as
        // soon as it reaches the limit.
        if (m_UnitMatrices.size() == DrawManager::BUFFER_LIMIT)
            DrawUnits();
    }

    void AddBar(const Matrix4& matrix, const Vector4& data)
    {
        // Matrix and data of a bar must stay at the same index, so the two lists are filled and
        // cleared only in pairs.
        m_BarMatrices.push_back(matrix);
        m_BarDatas.push_back(data);
        if (m_BarMatrices.size() == DrawManager::BUFFER_LIMIT)
            DrawBars();
    }

    void DrawUnits()
    {
        if (!m_UnitMatrices.empty())
            Graphics::DrawInstanced(*m_Mesh, *m_UnitLook, m_UnitMatrices);
        m_UnitMatrices.clear();
    }

    void DrawBars()
    {
        if (!m_BarMatrices.empty())
        {
            // The data array is replaced for every batch, just before the draw that takes it.
            m_BarProperties.SetVectorArray(ShaderUtils::DrawDatas, m_BarDatas);
            Graphics::DrawInstanced(*m_Mesh, *m_BarLook, m_BarMatrices, &m_BarProperties);
        }
        m_BarMatrices.clear();
        m_BarDatas.clear();
    }

    const Layout& m_Layout;
    std::vector<LocalTransform> m_Locals;
    std::vector<TransformSyncComponent> m_Targets;
    std::vector<LocalToWorld> m_Worlds;
    std::vector<HealthComponent> m_Health;
    // Leads from a unique id to the index shared by the arrays, for example from id 1 to index 0.
    std::unordered_map<std::uint32_t, std::size_t> m_Ids;
    std::vector<Matrix4> m_UnitMatrices;
    std::vector<Matrix4> m_BarMatrices;
    std::vector<Vector4> m_BarDatas;
    PropertyBlock m_BarProperties;
    Ref<Mesh> m_Mesh;
    Ref<Material> m_UnitLook;
    Ref<Material> m_BarLook;
    float m_Scale = 1.0f;
};

void RunArrays(benchmark::State& state, int units, int entries)
{
    // FieldArrays fetches its mesh, materials and bar scale while it is constructed, so the
    // services have to come first.
    const FieldServices services;
    const FieldCamera camera;
    const Layout layout(units);
    FieldArrays field(layout);
    const std::vector<NetBytes> snapshots = Snapshots(units, entries);
    // Fetched once, after FieldCamera has been made, and used for the culling of every frame.
    const Ref<Camera> view = Camera::Main();
    int frame = 0;
    for ([[maybe_unused]] auto _ : state)
    {
        // The same schedule as in RunFrames, so both reach the same targets at the same frame
        // numbers.
        if (++frame % mc_WalkFrames == 0)
        {
            state.PauseTiming();
            field.Turn(frame / mc_WalkFrames % 2 == 1);
            state.ResumeTiming();
        }
        camera.Follow(frame);
        field.Frame(snapshots[static_cast<std::size_t>(frame) % snapshots.size()], *view);
    }
    CountDraws(state);
    CheckUnit(state, layout, field.FirstPosition(), field.FirstHealth(), snapshots.size());
}

// All three sizes ask for a tenth as many snapshot entries as units, so going from 1,000 to 10,000
// and 100,000 units grows both by the same factor.
void Frame(benchmark::State& state)
{
    RunFrames(state, 10'000, 1'000);
}

void FrameBaseline(benchmark::State& state)
{
    RunArrays(state, 10'000, 1'000);
}

void Scale(benchmark::State& state)
{
    RunFrames(state, 1'000, 100);
}

void ScaleBaseline(benchmark::State& state)
{
    RunArrays(state, 1'000, 100);
}

void Frame100k(benchmark::State& state)
{
    RunFrames(state, 100'000, 10'000);
}

void Frame100kBaseline(benchmark::State& state)
{
    RunArrays(state, 100'000, 10'000);
}

/// 5,000 frames of 10,000 units really drawn and shown, as the program runs them, by the software renderer
/// without a display. The driver's own allocations go up and down by a few MB from frame to frame, so single
/// readings are not compared: each half of the run gives its highest.
std::optional<MemoryReading> FieldMemory()
{
    constexpr int frames = 5'000;
    constexpr int settle = 200;
    MemoryReading reading;
    // The window opens before anything else, so the first reading holds the process and its window
    // without content or units.
    Window window("Field", 1280, 720);
    reading.windowed = ResidentMegabytes();
    const FieldServices services;
    const FieldCamera camera;
    const Layout layout(10'000);
    const FieldWorld world(layout);
    // Taken before the snapshots are built; their memory shows only in the readings made during
    // the frames.
    reading.populated = ResidentMegabytes();
    const std::vector<NetBytes> snapshots = Snapshots(10'000, 1'000);
    for (int frame = 1; frame <= frames; ++frame)
    {
        if (frame % mc_WalkFrames == 0)
            world.Turn(frame / mc_WalkFrames % 2 == 1);
        camera.Follow(frame);
        NetBytesReceiveManager::AddNetBytes(mc_Connector,
                                            snapshots[static_cast<std::size_t>(frame) % snapshots.size()]);
        // Events, step and present follow one another in each frame, and the reading comes after
        // the present, so it includes what showing the frame took.
        window.PollEvents();
        MainLoop::Step(mc_Step);
        window.Present();
        reading.Read(frame, frames, settle);
    }
    return reading;
}

/// The field's process must stay under 400 MB, and the second half of its frames must not reach higher than
/// the first.
void Memory(benchmark::State& state)
{
    // Measure gets the function itself, not a finished reading, and the limit in megabytes.
    const MemoryRun run("Field/Memory", "ORVANE_FIELD_MEMORY_REPORT");
    for ([[maybe_unused]] auto _ : state)
        run.Measure(state, &FieldMemory, 400.0);
}

// A baseline carries the name of its partner with "/Baseline" added, so a filter on "Field/Frame/"
// selects the baseline alone and one on "Field/Scale" selects both.
BENCHMARK(Frame)->Name("Field/Frame")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameBaseline)->Name("Field/Frame/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Scale)->Name("Field/Scale")->Unit(benchmark::kMillisecond);
BENCHMARK(ScaleBaseline)->Name("Field/Scale/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(Frame100k)->Name("Field/Frame100k")->Unit(benchmark::kMillisecond);
BENCHMARK(Frame100kBaseline)->Name("Field/Frame100k/Baseline")->Unit(benchmark::kMillisecond);
// A check rather than a time, and minutes long: once in every run of the suite, whatever its repetitions.
BENCHMARK(Memory)->Name("Field/Memory")->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace Orvane::Bench
