#include "sample/module/ToolManager.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderers.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/EntityBuildingGridAttacher.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/data/BuildingSOConfig.h"
#include "game/data/MapObjectTables.h"
#include "game/field/MineMapManager.h"
#include "game/grid/GridManager.h"
#include "game/ground/GameGroups.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/tool/ToolMoveTag.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/root/editor/EntityToolManager.h"
#include "game/root/summon/SummonManager.h"
#include "game/scene/SceneMapFactory.h"
#include "game/tool/ToolArchives.h"
#include "game/tool/ToolComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/data/tables/LanguageSOConfig.h"
#include "kernel/data/tables/SceneBlockSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/ui/UILayerManager.h"
#include "kernel/ui/UIManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"
#include "sample/module/ToolPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_GridID = 1;
/// New buildings are made at their first level.
constexpr int mc_BuildingLevel = 1;
constexpr int mc_Panel = 1;
/// The start-up panel that would keep the pointer from the field.
constexpr std::string_view mc_AboutPanel = "About";
/// The plane primitive is ten units a side; the marker's own scale is that of the footprint.
constexpr float mc_PlaneScale = 0.1f;
constexpr Color mc_InvalidColor{1.0f, 0.0f, 0.0f, 1.0f};
/// The marker's row of the material table.
constexpr int mc_FootprintMaterial = 1003;
constexpr std::array mc_Modes{ToolMode::Building, ToolMode::SceneBlock, ToolMode::Mine};
/// How far, in pixels, a press on the open field goes before it drags the view rather than clicks.
constexpr float mc_DragStart = 8.0f;
/// A ray flatter than this never meets the ground in front of the camera.
constexpr float mc_LeastSlope = 1e-3f;
/// Each notch of the wheel brings the camera this much nearer, between these distances from the ground.
constexpr float mc_ZoomStep = 1.15f;
constexpr float mc_NearestView = 5.0f;
constexpr float mc_FarthestView = 80.0f;

struct Kind
{
    int id = 0;
    std::string name;
    GridOccupation occupation = GridOccupation::Single;
};

/// The object that follows the pointer: a new one, or a placed one that was picked with a click.
struct HeldObject
{
    Entity entity;
    ToolMode mode = ToolMode::Building;
    std::uint32_t uniqueID = 0;
    int configID = 0;
    int level = mc_BuildingLevel;
    SceneBlockType blockType = SceneBlockType::Static;
    GridOccupation occupation = GridOccupation::Single;
    bool placed = false;
    bool dragging = false;
};

struct EditorState
{
    bool initialized = false;
    bool valid = false;
    /// A new object was asked for and is not made yet.
    bool preparing = false;
    /// The map being loaded, which nothing may change until it is shown; 0 when none is.
    int loading = 0;
    std::array<std::vector<Kind>, mc_Modes.size()> kinds;
    std::array<std::size_t, mc_Modes.size()> kind{};
    HeldObject held;
    Ref<SceneObject> marker;
    Ref<SceneObject> input;
    /// A press on the open field: where it began, the point of the ground it took hold of, and whether the
    /// pointer has gone far enough from there to drag the view.
    bool pressed = false;
    bool panning = false;
    Vector2 pressedAt{0.0f};
    Vector3 grip{0.0f};
};

EditorState& State()
{
    static EditorState state;
    return state;
}

/// Counts the loads, so that only the last one asked for is shown; it goes on across starts, so that the
/// timer of a load that an earlier start left is recognised too.
std::uint32_t& Loads()
{
    static std::uint32_t loads = 0;
    return loads;
}

std::size_t IndexOf(ToolMode mode)
{
    return static_cast<std::size_t>(std::ranges::find(mc_Modes, mode) - mc_Modes.begin()) % mc_Modes.size();
}

/// A text of the language table, with its arguments put in.
template <class... Args>
std::string Text(std::string_view key, const Args&... args)
{
    std::string content = LanguageUtils::GetContent(key);
    try
    {
        return fmt::format(fmt::runtime(content), args...);
    }
    catch (const fmt::format_error&)
    {
        return content;
    }
}

/// The name of a kind, as the panel shows it.
std::string NameOf(ToolMode mode, int kindID)
{
    const std::vector<Kind>& kinds = State().kinds[IndexOf(mode)];
    const auto kind = std::ranges::find(kinds, kindID, &Kind::id);
    return kind != kinds.end() ? kind->name : std::to_string(kindID);
}

std::string CellText(const Vector2Int& cell)
{
    return fmt::format("({}, {})", cell.x, cell.y);
}

void OnValid(bool valid)
{
    State().valid = valid;
}

void DropMarker()
{
    if (State().marker)
        Destroy(State().marker);
    State().marker = nullptr;
}

/// The flat marker under the held object, red until the drag reports a free place.
void MakeMarker(Entity held, GridOccupation occupation)
{
    DropMarker();
    const Ref<SceneObject> marker = SceneObject::Create("Footprint");
    const Ref<SceneObject> plane = Primitives::Create(PrimitiveType::Plane);
    plane->GetTransform().SetParent(&marker->GetTransform());
    plane->GetTransform().SetLocalScale(Vector3(mc_PlaneScale));
    const Ref<MeshRenderer> renderer = plane->GetComponent<MeshRenderer>();
    if (renderer)
    {
        // Drawn over whatever stands on the cells, so that the footprint shows through the object; plain
        // until that material has loaded.
        Ref<Material> footprint;
        if (!MaterialManager::Get(mc_FootprintMaterial, footprint))
            footprint = Asset::Create<Material>(Shader::Find(Shader::mc_Unlit));
        renderer->SetSharedMaterial(footprint);
        renderer->OwnMaterial()->SetColor(PropertyID("_Color"), mc_InvalidColor);
    }
    const Ref<EntityBuildingGridAttacher> attacher = marker->AddComponent<EntityBuildingGridAttacher>();
    attacher->m_Renderer = renderer;
    attacher->SetOccupation(occupation);
    attacher->Attach(held);
    State().marker = marker;
}

/// A kind's name in the interface's language: the row of the mode's key followed by the table's name,
/// without its spaces and with only its first letter capital; the table's name where the language table has
/// no such row.
std::string KindText(std::string_view modeKey, const std::string& name)
{
    std::string key(modeKey);
    for (const char letter : name)
    {
        if (letter == ' ')
            continue;
        const bool first = key.size() == modeKey.size();
        const auto byte = static_cast<unsigned char>(letter);
        key += static_cast<char>(first ? std::toupper(byte) : std::tolower(byte));
    }
    std::string content = LanguageUtils::GetContent(key);
    return content.empty() ? name : content;
}

void LoadKinds()
{
    DataSOManager::AsyncGet<BuildingSOConfig>([](const BuildingSOConfig& table) {
        std::vector<Kind>& kinds = State().kinds[IndexOf(ToolMode::Building)];
        kinds.clear();
        for (const auto& row : table.datas)
            if (row && !row->levels.empty())
                kinds.push_back({row->id, KindText("ToolBuilding", row->buildingName), row->grid});
        ToolEditor::NextKind(0);
    });
    DataSOManager::AsyncGet<SceneBlockSOConfig>([](const SceneBlockSOConfig& table) {
        std::vector<Kind>& kinds = State().kinds[IndexOf(ToolMode::SceneBlock)];
        kinds.clear();
        for (const auto& row : table.datas)
            if (row)
                kinds.push_back({row->id, KindText("ToolBlock", row->blockName), GridOccupation::Single});
        ToolEditor::NextKind(0);
    });
    DataSOManager::AsyncGet<MineSOConfig>([](const MineSOConfig& table) {
        std::vector<Kind>& kinds = State().kinds[IndexOf(ToolMode::Mine)];
        kinds.clear();
        for (const auto& row : table.datas)
            if (row)
                kinds.push_back({row->id, KindText("ToolMine", row->mineName), GridOccupation::Single});
        ToolEditor::NextKind(0);
    });
}

/// Where the pointer's ray meets the grid's plane; false when it runs along it or away from it.
bool OnGround(const Camera& camera, const Vector2& pointer, Vector3& point)
{
    const Ray ray = camera.ScreenPointToRay(pointer);
    const float height = GridManager::Grid().origin.y;
    if (!(std::abs(ray.direction.y) > mc_LeastSlope))
        return false;
    const float along = (height - ray.origin.y) / ray.direction.y;
    if (!(along > 0.0f))
        return false;
    point = ray.origin + along * ray.direction;
    return true;
}

/// Moves the camera by `shift` over the ground, so far that the middle of the view stays over the grid.
void MoveView(Camera& camera, const Vector3& shift)
{
    Transform& transform = camera.GetTransform();
    const GridComponent grid = GridManager::Grid();
    const Vector3 low = grid.origin;
    const Vector3 high = grid.origin + grid.cellSize * Vector3(static_cast<float>(grid.width), 0.0f,
                                                               static_cast<float>(grid.height));
    const Vector3 centre = CameraManager::FloorCenter();
    const Vector3 wanted = centre + Vector3(shift.x, 0.0f, shift.z);
    const Vector3 kept(std::clamp(wanted.x, low.x, high.x), centre.y, std::clamp(wanted.z, low.z, high.z));
    transform.SetPosition(transform.Position() + (kept - centre));
}

/// Brings the camera nearer the ground or takes it away, a step for each notch, within its reach.
void ZoomView(Camera& camera, float notches)
{
    Transform& transform = camera.GetTransform();
    const Vector3 centre = CameraManager::FloorCenter();
    const float distance = glm::length(transform.Position() - centre);
    const float wanted =
        std::clamp(distance * std::pow(mc_ZoomStep, -notches), mc_NearestView, mc_FarthestView);
    transform.SetPosition(centre - wanted * transform.Forward());
}

/// Runs `func` with the tool database's mode set to each kind of map object in turn, then restores it.
template <class Func>
void ForEachMode(Func func)
{
    ToolDatabase& tool = CoreDatabase::Get<ToolDatabase>();
    const ToolMode current = tool.GetMode();
    for (const ToolMode mode : mc_Modes)
    {
        tool.SetMode(mode);
        func(mode);
    }
    tool.SetMode(current);
}

} // namespace

void ToolManager::Initialize()
{
    EditorState& state = State();
    if (state.initialized)
        return;
    state.initialized = true;
    LogManager::Info("ToolManager Initialize: the tool flow starts");
    EntityWorldManager::Initialize();
    ProgressAssistant::ProgressFinished({});
    if (const Ref<SceneObject> about = SceneObject::Find(mc_AboutPanel))
        about->SetActive(false);

    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Core);
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EntityWorldManager::GetWorld().GetOrCreateSystem<ToolGroup>().AddSystem();
    // The grid's lines are drawn with the shader of the grid table's material, found by its name once that is
    // loaded; the grid is made after its drawing is set up, which would otherwise drop the grid's mesh.
    DataSOManager::AsyncGet<GridSOConfig>([](const GridSOConfig& table) {
        MaterialManager::AsyncGet(table.gridMatID, [](Ref<Material>) {
            GridManager::Initialize();
            GridManager::InitGrid(mc_GridID);
            GridManager::ShowGrid();
        });
    });
    MaterialManager::AsyncGet(mc_FootprintMaterial, [](Ref<Material>) {});
    EntityNoDrawCreator::Initialize();
    SummonManager::Initialize();
    SceneMapFactory::Initialize();
    EntityToolManager::Initialize();
    EventDispatcher::AddEventListener(Events::ToolEvent::RefreshValid, Action<bool>(&OnValid));
    EventDispatcher::AddEventListener(
        Events::ToolEvent::ClickUI,
        Action<ToolMode, std::uint32_t, int, int, Entity, Vector3>(&ToolEditor::OnClick));

    CoreDatabase::Get<ToolDatabase>().SetMode(ToolMode::Building);
    ToolEditor::Load();
    state.input = SceneObject::Create("ToolEditor");
    state.input->AddComponent<ToolEditorInput>();
    // The panel stands on the interface root, whose raycast gate keeps a touch on the panel from the field.
    UILayerManager::RebuildRoot(Action<>([] {
        DataSOManager::AsyncGet<LanguageSOConfig>([](const LanguageSOConfig&) {
            // The kinds are named in the interface's language.
            LoadKinds();
            UIManager::PushUI<ToolPanel>(mc_Panel, [](Ref<IUIView> view) {
                if (view)
                    view->InitNull();
            });
        });
    }));
}

ToolMode ToolEditor::Mode()
{
    return CoreDatabase::Get<ToolDatabase>().GetMode();
}

void ToolEditor::SetMode(ToolMode mode)
{
    CoreDatabase::Get<ToolDatabase>().SetMode(mode);
    Say({});
}

int ToolEditor::KindID()
{
    const EditorState& state = State();
    const std::size_t mode = IndexOf(Mode());
    const std::vector<Kind>& kinds = state.kinds[mode];
    return state.kind[mode] < kinds.size() ? kinds[state.kind[mode]].id : 0;
}

std::string ToolEditor::KindName()
{
    const EditorState& state = State();
    const std::size_t mode = IndexOf(Mode());
    const std::vector<Kind>& kinds = state.kinds[mode];
    return state.kind[mode] < kinds.size() ? kinds[state.kind[mode]].name : std::string();
}

void ToolEditor::NextKind(int step)
{
    EditorState& state = State();
    const std::size_t mode = IndexOf(Mode());
    const auto count = static_cast<int>(state.kinds[mode].size());
    if (count > 0)
    {
        const int next = (static_cast<int>(state.kind[mode]) + step) % count;
        state.kind[mode] = static_cast<std::size_t>(next < 0 ? next + count : next);
    }
    Say(ms_Status);
}

void ToolEditor::NextMap(int step)
{
    const int count = mc_LastMap - mc_FirstMap + 1;
    const int next = (ms_MapID - mc_FirstMap + step) % count;
    ms_MapID = mc_FirstMap + (next < 0 ? next + count : next);
    Say({});
}

std::string ToolEditor::MapName()
{
    return Text("ToolMap", ms_MapID);
}

bool ToolEditor::Holding()
{
    return State().held.entity != Entity{};
}

void ToolEditor::Prepare()
{
    EditorState& state = State();
    if (state.loading)
        return Say(Text("ToolLoading"));
    if (Holding() || state.preparing)
        return Say(Text("ToolHolding"));
    const int kindID = KindID();
    if (kindID < 1)
        return Say(Text("ToolNoKind"));
    state.valid = false;
    state.preparing = true;
    const ToolMode mode = Mode();
    HeldObject held{.mode = mode, .configID = kindID};
    held.occupation = state.kinds[IndexOf(mode)][state.kind[IndexOf(mode)]].occupation;
    const auto made = [held](Entity entity) {
        State().preparing = false;
        State().held = held;
        State().held.entity = entity;
        ToolEditor::Held(entity);
    };
    switch (mode)
    {
    case ToolMode::Building:
        EntityToolManager::BuildPrepare(kindID, mc_BuildingLevel,
                                        [made](int, int, Entity entity, const Vector3&) { made(entity); });
        break;
    case ToolMode::SceneBlock:
        EntityToolManager::BlockPrepare(
            kindID, SceneBlockType::Static,
            [made](int, SceneBlockType, Entity entity, const Vector3&) { made(entity); });
        break;
    case ToolMode::Mine:
        EntityToolManager::MinePrepare(kindID, [made](int, Entity entity, const Vector3&) { made(entity); });
        break;
    }
    // A prepare that finds no row makes nothing and calls nobody back; the next frame may ask again.
    TimerManager::AddFrameTimer(EntityToolManager::mc_LoadDelay, [] { State().preparing = false; });
}

void ToolEditor::Held(Entity entity)
{
    MakeMarker(entity, State().held.occupation);
    Say(Text("ToolHolding"));
}

void ToolEditor::OnClick(ToolMode mode, std::uint32_t uniqueID, int configID, int level, Entity entity,
                         Vector3 position)
{
    EditorState& state = State();
    // Only one object is held at a time; a click on another one while one is held picks nothing.
    if (Holding() || state.preparing || state.loading || !EntityCommonSystem::ExistEntity(entity))
        return;
    HeldObject held{.entity = entity,
                    .mode = mode,
                    .uniqueID = uniqueID,
                    .configID = configID,
                    .level = level,
                    .placed = true};
    if (ToolBuildingComponent building; EntityCommonSystem::QueryComponent(entity, building))
        held.occupation = building.occupation;
    if (ToolSceneBlockComponent block; EntityCommonSystem::QueryComponent(entity, block))
    {
        held.occupation = block.occupation;
        held.blockType = block.blockType;
    }
    state.held = held;
    state.valid = false;
    // Picked up, the object gives its cells back, so that it can be put down where it stood, and follows
    // the pointer like a new one.
    EntityToolManager::AddMoveTag(entity);
    GridManager::UnoccupationGrid({held.occupation, GridManager::WorldToGridPosition(position)});
    Held(entity);
}

void ToolEditor::Drop()
{
    EditorState& state = State();
    HeldObject& held = state.held;
    Vector3 position(0.0f);
    if (!state.valid || !EntityCommonSystem::QueryPosition(held.entity, position))
        return Say(Text("ToolTaken"));
    const Vector2Int cell = GridManager::WorldToGridPosition(position);
    if (held.placed)
    {
        EntityToolManager::RemoveMoveTag(held.entity);
        GridManager::Occupying(held.entity);
        switch (held.mode)
        {
        case ToolMode::Building:
            CoreDatabase::Get<ToolBuildingDatabase>().UpdateBuildingPos(held.uniqueID, cell);
            break;
        case ToolMode::SceneBlock:
            CoreDatabase::Get<ToolSceneDatabase>().UpdateBlockPos(held.uniqueID, cell);
            break;
        case ToolMode::Mine:
            CoreDatabase::Get<ToolMineDatabase>().UpdateMinePos(held.uniqueID, cell);
            break;
        }
    }
    else
    {
        std::uint32_t uniqueID = 0;
        switch (held.mode)
        {
        case ToolMode::Building:
            uniqueID = EntityToolManager::BuildStart(held.configID, held.level, held.entity, position);
            break;
        case ToolMode::SceneBlock:
            uniqueID = EntityToolManager::BlockStart(held.configID, held.blockType, held.entity, position);
            break;
        case ToolMode::Mine:
            uniqueID = EntityToolManager::MineStart(held.configID, held.entity, position);
            break;
        }
        if (uniqueID == 0)
            return Say(Text("ToolTaken"));
        held.uniqueID = uniqueID;
    }
    LogManager::FormatInfo("ToolManager placed {0} {1} at cell {2}", static_cast<int>(held.mode),
                           held.uniqueID, cell);
    held = {};
    DropMarker();
    Say(Text("ToolPlaced", CellText(cell)));
}

void ToolEditor::DeleteHeld()
{
    EditorState& state = State();
    const HeldObject held = std::exchange(state.held, {});
    if (held.entity == Entity{})
        return Say(Text("ToolPickFirst"));
    DropMarker();
    if (held.placed)
    {
        switch (held.mode)
        {
        case ToolMode::Building:
            CoreDatabase::Get<ToolBuildingDatabase>().RemoveBuilding(held.uniqueID);
            break;
        case ToolMode::SceneBlock:
            CoreDatabase::Get<ToolSceneDatabase>().RemoveBlock(held.uniqueID);
            break;
        case ToolMode::Mine:
            CoreDatabase::Get<ToolMineDatabase>().RemoveMine(held.uniqueID);
            break;
        }
    }
    if (EntityCommonSystem::ExistEntity(held.entity))
        EntityRemoveManager::Remove(held.entity);
    LogManager::FormatInfo("ToolManager deleted {0} {1}", static_cast<int>(held.mode), held.uniqueID);
    Say(Text("ToolDeleted"));
}

void ToolEditor::Save()
{
    EditorState& state = State();
    if (state.loading)
        return Say(Text("ToolLoading"));
    // What is held stands where the view shows it: over free cells it is put down there and saved with the
    // rest. Over taken ones a new object is left out, and a picked one is saved where it stood before.
    if (Vector3 position; Holding() && EntityCommonSystem::QueryPosition(state.held.entity, position) &&
                          GridManager::CheckBlankValid(position, state.held.occupation))
    {
        state.valid = true;
        Drop();
    }
    const std::optional<HeldObject> kept =
        Holding() ? std::optional<HeldObject>(state.held) : std::optional<HeldObject>();
    const int mapID = ms_MapID;
    if (!SaveToolMap(mapID, CoreDatabase::Get<ToolBuildingDatabase>(), CoreDatabase::Get<ToolSceneDatabase>(),
                     CoreDatabase::Get<ToolMineDatabase>()))
        return Say(Text("ToolNotSaved", mapID));
    LogManager::FormatInfo("ToolManager saved map {0}", mapID);
    if (!kept)
        return Say(Text("ToolSaved", mapID));
    const std::string name = NameOf(kept->mode, kept->configID);
    Say(kept->placed ? Text("ToolSavedWhereItStood", mapID, name) : Text("ToolSavedWithout", mapID, name));
}

void ToolEditor::Load()
{
    EditorState& state = State();
    state.held = {};
    DropMarker();
    const int mapID = ms_MapID;
    state.loading = mapID;
    const std::uint32_t load = ++Loads();
    // Every kind's store is emptied with the field; once the removals are through, each store reads its
    // cache of the map and shows it.
    ForEachMode([](ToolMode) { EntityToolManager::ClearMap(); });
    Say(Text("ToolLoading"));
    TimerManager::AddFrameTimer(EntityToolManager::mc_LoadDelay, [mapID, load] {
        EditorState& state = State();
        if (!state.initialized || load != Loads())
            return;
        state.loading = 0;
        CoreDatabase::Get<ToolBuildingDatabase>().LoadJson(mapID);
        EntityToolManager::LoadBuildingDatabase();
        CoreDatabase::Get<ToolSceneDatabase>().LoadJson(mapID);
        EntityToolManager::LoadBlockDatabase();
        CoreDatabase::Get<ToolMineDatabase>().LoadJson(mapID);
        EntityToolManager::LoadMineDatabase();
        LogManager::FormatInfo("ToolManager loaded map {0}", mapID);
        Say(Text("ToolLoaded", mapID));
    });
}

void ToolEditor::Say(std::string status)
{
    ms_Status = std::move(status);
    if (ms_Changed)
        ms_Changed();
}

void ToolEditor::Update()
{
    EditorState& state = State();
    HeldObject& held = state.held;
    if (held.entity == Entity{})
        return;
    if (!EntityCommonSystem::ExistEntity(held.entity))
    {
        held = {};
        DropMarker();
        return Say({});
    }
    if (EntityWorldManager::GetEntityManager().Has<ClickedTag>(held.entity))
    {
        held.dragging = true;
        return;
    }
    if (!std::exchange(held.dragging, false))
        return;
    // Let go: over free cells the object is put down where the drag left it.
    Drop();
}

void ToolEditor::Look()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera)
        return;
    EditorState& state = State();
    if (const float notches = Input::ScrollDelta().y; notches != 0.0f && !UILayerManager::CheckUIRaycast())
        ZoomView(*camera, notches);

    const Vector2 pointer = Input::PointerPosition();
    // A press on an object picks it up, and one on the panel is the panel's: only the open field is dragged.
    if (Input::WasPressed(PointerButton::Primary))
    {
        state.pressed = !Holding() && !state.preparing && !UILayerManager::CheckUIRaycast() &&
                        OnGround(*camera, pointer, state.grip);
        state.panning = false;
        state.pressedAt = pointer;
    }
    if (!Input::IsHeld(PointerButton::Primary) || Holding())
        state.pressed = false;
    if (!state.pressed)
        return;
    state.panning = state.panning || glm::length(pointer - state.pressedAt) > mc_DragStart;
    // The point of the ground that the press took hold of stays under the pointer.
    if (Vector3 under; state.panning && OnGround(*camera, pointer, under))
        MoveView(*camera, state.grip - under);
}

void ToolEditor::Reset()
{
    State() = {};
    ms_MapID = mc_FirstMap;
    ms_Status.clear();
    ms_Changed = {};
}

void ToolEditorInput::OnUpdate()
{
    // The loaded map's buildings are made through the creator's queue.
    EntityNoDrawCreator::Tick();
    if (Input::WasPressed(Key::Space))
        ToolEditor::Prepare();
    if (Input::WasPressed(Key::Delete))
        ToolEditor::DeleteHeld();
    if (Input::WasPressed(Key::Enter))
        ToolEditor::Save();
    ToolEditor::Update();
    ToolEditor::Look();
}

void ToolEditorInput::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::ToolEvent::RefreshValid, Action<bool>(&OnValid));
    EventDispatcher::RemoveEventListener(
        Events::ToolEvent::ClickUI,
        Action<ToolMode, std::uint32_t, int, int, Entity, Vector3>(&ToolEditor::OnClick));
    DropMarker();
    EntityNoDrawCreator::Exit();
    // The registries of the map tables and the block templates outlive the world; a later start fills them
    // anew.
    EntityToolManager::Exit();
    SceneBlockMapManager::Exit();
    MineMapManager::Exit();
    SceneMapFactory::Exit();
    if (EntityWorldManager::Initialized())
        GridManager::Exit();
    ToolEditor::Reset();
    LogManager::Info("ToolManager: the tool flow ends");
}

} // namespace Orvane
