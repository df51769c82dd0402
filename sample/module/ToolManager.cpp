#include "sample/module/ToolManager.h"

#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderers.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneObject.h"
#include "game/buildings/EntityBuildingGridAttacher.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/grid/GridManager.h"
#include "game/ground/SystemGroups.h"
#include "game/input/InputComponents.h"
#include "game/root/creators/EntityNoDrawCreator.h"
#include "game/summon/SummonManager.h"
#include "game/tool/editor/EntityToolManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/local/CoreDatabase.h"
#include "kernel/data/local/ToolDatabase.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "kernel/media/draw/MaterialManager.h"
#include "kernel/ui/progress/ProgressAssistant.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "kernel/world/ecs/SystemGroupManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_GridID = 1;
/// The map that the editor loads at start and saves on Enter.
constexpr int mc_MapID = 1;
/// The wall: one cell, placed from its first level.
constexpr int mc_Building = 102;
constexpr int mc_BuildingLevel = 1;
/// The start-up panel that would keep the pointer from the field.
constexpr std::string_view mc_AboutPanel = "About";
/// The plane primitive is ten units a side; the marker's own scale is that of the footprint.
constexpr float mc_PlaneScale = 0.1f;
constexpr Color mc_InvalidColor{1.0f, 0.0f, 0.0f, 1.0f};

struct EditorState
{
    bool initialized = false;
    bool valid = false;
    Ref<SceneObject> marker;
    Ref<SceneObject> input;
};

EditorState& State()
{
    static EditorState state;
    return state;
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

/// The flat marker under the held building, red until the drag reports a free place.
void MakeMarker(Entity preview)
{
    DropMarker();
    const Ref<SceneObject> marker = SceneObject::Create("Footprint");
    const Ref<SceneObject> plane = Primitives::Create(PrimitiveType::Plane);
    plane->GetTransform().SetParent(&marker->GetTransform());
    plane->GetTransform().SetLocalScale(Vector3(mc_PlaneScale));
    const Ref<MeshRenderer> renderer = plane->GetComponent<MeshRenderer>();
    if (renderer)
    {
        renderer->SetSharedMaterial(Asset::Create<Material>(Shader::Find(Shader::mc_Unlit)));
        renderer->OwnMaterial()->SetColor(PropertyID("_Color"), mc_InvalidColor);
    }
    const Ref<EntityBuildingGridAttacher> attacher = marker->AddComponent<EntityBuildingGridAttacher>();
    attacher->m_Renderer = renderer;
    attacher->Attach(preview);
    State().marker = marker;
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
    EntityNoDrawCreator::Initialize();
    SummonManager::Initialize();
    EntityToolManager::Initialize();
    EventDispatcher::AddEventListener(Events::ToolEvent::RefreshValid, Action<bool>(&OnValid));

    CoreDatabase::Get<ToolDatabase>().SetMode(ToolMode::Building);
    EntityToolManager::LoadMap(mc_MapID);
    state.input = SceneObject::Create("ToolEditor");
    state.input->AddComponent<ToolEditorInput>();
}

void ToolEditorInput::OnUpdate()
{
    // The loaded map's buildings are made through the creator's queue.
    EntityNoDrawCreator::Tick();
    if (Input::WasPressed(Key::Space) && !m_Preview)
        Prepare();
    if (Input::WasPressed(Key::Enter))
    {
        EntityToolManager::SaveMap(mc_MapID);
        LogManager::FormatInfo("ToolManager saved map {0}", mc_MapID);
    }
    Follow();
}

void ToolEditorInput::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::ToolEvent::RefreshValid, Action<bool>(&OnValid));
    DropMarker();
    EntityNoDrawCreator::Exit();
    if (EntityWorldManager::Initialized())
    {
        EntityToolManager::Exit();
        GridManager::Exit();
    }
    State() = {};
    LogManager::Info("ToolManager: the tool flow ends");
}

void ToolEditorInput::Prepare()
{
    State().valid = false;
    const Ref<ToolEditorInput> self = this;
    EntityToolManager::BuildPrepare(mc_Building, mc_BuildingLevel,
                                    [self](int, int, Entity entity, const Vector3&) {
                                        if (!self)
                                            return;
                                        self->m_Preview = entity;
                                        MakeMarker(entity);
                                    });
}

void ToolEditorInput::Follow()
{
    if (!m_Preview)
        return;
    if (!EntityCommonSystem::ExistEntity(m_Preview))
    {
        m_Preview = {};
        m_Dragging = false;
        return DropMarker();
    }
    if (EntityWorldManager::GetEntityManager().Has<ClickedTag>(m_Preview))
    {
        m_Dragging = true;
        return;
    }
    if (!m_Dragging)
        return;
    // Let go: over free cells the building is placed where the drag left it.
    m_Dragging = false;
    Vector3 position(0.0f);
    if (!State().valid || !EntityCommonSystem::QueryPosition(m_Preview, position))
        return;
    const std::uint32_t uniqueID =
        EntityToolManager::BuildStart(mc_Building, mc_BuildingLevel, m_Preview, position);
    if (uniqueID == 0)
        return;
    LogManager::FormatInfo("ToolManager placed building {0} at cell {1}", uniqueID,
                           GridManager::WorldToGridPosition(position));
    m_Preview = {};
    DropMarker();
}

} // namespace Orvane
