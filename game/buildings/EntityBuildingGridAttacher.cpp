/*
 * Sizes a flat marker to a square footprint and moves it each frame to its entity's position plus
 * a stored offset. Scale and offset are worked out at start and whenever the occupation is set,
 * not per frame. The colour follows two validity events, heard from start until destruction.
 */
#include "game/buildings/EntityBuildingGridAttacher.h"

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/grid/GridManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

namespace Orvane
{

using namespace Engine;

void EntityBuildingGridAttacher::OnCreate()
{
    m_Transform = &GetTransform();
    if (!m_Renderer)
        m_Renderer = Owner().GetComponent<MeshRenderer>();
}

void EntityBuildingGridAttacher::OnStart()
{
    Adjust();
    AddListeners();
}

void EntityBuildingGridAttacher::OnDestroy()
{
    RemoveListeners();
    m_Transform = nullptr;
}

void EntityBuildingGridAttacher::AddListeners()
{
    // Without the flag a repeated call would add both listeners a second time.
    if (m_Listening)
        return;
    m_Listening = true;
    EventDispatcher::AddEventListener(Events::FortressEvent::RefreshValid,
                                      Action<bool>{this, &EntityBuildingGridAttacher::SetValid});
    EventDispatcher::AddEventListener(Events::ToolEvent::RefreshValid,
                                      Action<bool>{this, &EntityBuildingGridAttacher::SetValid});
}

void EntityBuildingGridAttacher::RemoveListeners()
{
    if (!m_Listening)
        return;
    m_Listening = false;
    EventDispatcher::RemoveEventListener(Events::FortressEvent::RefreshValid,
                                         Action<bool>{this, &EntityBuildingGridAttacher::SetValid});
    EventDispatcher::RemoveEventListener(Events::ToolEvent::RefreshValid,
                                         Action<bool>{this, &EntityBuildingGridAttacher::SetValid});
}

void EntityBuildingGridAttacher::SetOccupation(GridOccupation occupation)
{
    m_Occupation = occupation;
    Adjust();
}

void EntityBuildingGridAttacher::SetValid(bool valid)
{
    if (!m_Renderer)
        return;
    m_Renderer->OwnMaterial()->SetColor(PropertyID("_Color"), valid ? Color(0.0f, 1.0f, 0.0f, 1.0f)
                                                                    : Color(1.0f, 0.0f, 0.0f, 1.0f));
}

void EntityBuildingGridAttacher::Adjust()
{
    // The enum's value is one less than the cells on a side: value 2 gives 3 cells, so with cells
    // of size 1 the marker is 3 wide. Above value 4 the marker keeps its last shape. Before
    // OnCreate there is no transform to scale, and OnStart applies the occupation recorded by
    // then.
    const auto cells = static_cast<int>(m_Occupation) + 1;
    if (!m_Transform || cells > 5)
        return;
    const float cell = GridManager::Grid().cellSize;
    const float side = cell * static_cast<float>(cells);
    const float offset = FootprintCentreOffset(m_Occupation) * cell;
    m_Transform->SetLocalScale(Vector3(side, 1.0f, side));
    // The height is read here, so a later change to it shows only after the next adjustment.
    m_Offset = Vector3(offset, m_Y, offset);
    if (m_Renderer)
        m_Renderer->OwnMaterial()->SetFloat(PropertyID("_GridCell"), static_cast<float>(cells));
}

void EntityBuildingGridAttacher::OnUpdate()
{
    if (!m_Entity || !m_Transform)
        return;
    Vector3 position(0.0f);
    // When the query yields no position, the marker stays where it last stood.
    if (EntityCommonSystem::QueryPosition(m_Entity, position))
        m_Transform->SetPosition(position + m_Offset);
}

} // namespace Orvane
