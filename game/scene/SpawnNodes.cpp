/*
 * Keeps a shared table of marker transforms by direction and moves each marker when the camera
 * size changes. A SpawnNode puts its transform in the table on creation and takes it out on
 * destruction; in between, a ChangeOSize event makes it look up an offset for the new size and
 * place itself around its original position. Other code reads the table through FindNode and
 * FindPosition, and SpawnNodeAxis fills the two shared values beside it.
 */
#include "game/scene/SpawnNodes.h"

#include "engine/base/Enum.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/data/SceneMapTables.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

#include <fmt/format.h>

namespace Orvane
{

using namespace Engine;

void SpawnNodeManager::RegisterNode(Direction direction, Ref<Transform> node)
{
    if (!node)
        return;
    // A refused node is not in the table, so lookups do not find it, but its SpawnNode still
    // listens for size changes and moves.
    if (ms_Nodes.contains(direction))
    {
        LogManager::Error(fmt::format("SpawnNodeManager repeat register node: {}", EnumName(direction)));
        return;
    }
    ms_Nodes.emplace(direction, node);
    LogManager::Info(fmt::format("SpawnNodeManager register node: {}", EnumName(direction)));
}

void SpawnNodeManager::UnregisterNode(Direction direction)
{
    if (ms_Nodes.erase(direction) > 0)
        LogManager::Info(fmt::format("SpawnNodeManager unregister node: {}", EnumName(direction)));
}

// The comparison with the registered transform matters when a second node of a direction was
// refused: destroying that one must not drop the entry of the first.
void SpawnNodeManager::UnregisterNode(Direction direction, const Transform* node)
{
    const auto found = ms_Nodes.find(direction);
    if (found != ms_Nodes.end() && found->second.Get() == node)
        UnregisterNode(direction);
}

bool SpawnNodeManager::FindNode(Direction direction, Ref<Transform>& node)
{
    // The output is overwritten even on failure, so a caller never keeps a stale node. An entry
    // whose transform is gone also gives false.
    const auto found = ms_Nodes.find(direction);
    node = found != ms_Nodes.end() ? found->second : Ref<Transform>{};
    return static_cast<bool>(node);
}

bool SpawnNodeManager::FindPosition(Direction direction, Vector3& position)
{
    Ref<Transform> node;
    position = Vector3(0.0f);
    if (!FindNode(direction, node))
        return false;
    position = node->Position();
    return true;
}

// Adds or subtracts the offset per axis and leaves z alone; straight directions use one component,
// diagonals both. With origin (0, 5, 3) and offset (2, 1), LeftUp gives (-2, 6, 3) and Up gives
// (0, 6, 3).
bool SpawnNodeManager::Place(Direction direction, const Vector3& o, const Vector2& d, Vector3& position)
{
    switch (direction)
    {
    case Direction::Right:
        position = {o.x + d.x, o.y, o.z};
        return true;
    case Direction::RightUp:
        position = {o.x + d.x, o.y + d.y, o.z};
        return true;
    case Direction::Up:
        position = {o.x, o.y + d.y, o.z};
        return true;
    case Direction::LeftUp:
        position = {o.x - d.x, o.y + d.y, o.z};
        return true;
    case Direction::Left:
        position = {o.x - d.x, o.y, o.z};
        return true;
    case Direction::LeftDown:
        position = {o.x - d.x, o.y - d.y, o.z};
        return true;
    case Direction::Down:
        position = {o.x, o.y - d.y, o.z};
        return true;
    case Direction::RightDown:
        position = {o.x + d.x, o.y - d.y, o.z};
        return true;
    }
    return false;
}

void SpawnNode::OnCreate()
{
    m_Transform = &GetTransform();
    // Taken once, before any size change, so that each later offset starts from the same point and
    // repeated changes do not add up.
    m_Origin = GetTransform().LocalPosition();
    SpawnNodeManager::RegisterNode(m_Direction, m_Transform);
    EventDispatcher::AddEventListener(Events::CameraEvent::ChangeOSize, {this, &SpawnNode::ChangeOSize});
}

void SpawnNode::OnDestroy()
{
    EventDispatcher::RemoveEventListener(Events::CameraEvent::ChangeOSize, {this, &SpawnNode::ChangeOSize});
    SpawnNodeManager::UnregisterNode(m_Direction, m_Transform.Get());
    m_Transform = {};
}

void SpawnNode::ChangeOSize(float oSize)
{
    if (!m_Transform)
        return;
    // The callback captures copies instead of this component, since the table may arrive after the
    // component is gone. The transform reference is tested again inside for the same reason.
    const Ref<Transform> transform = m_Transform;
    const SpawnNodeManager::Direction direction = m_Direction;
    const Vector3 origin = m_Origin;
    DataSOManager::AsyncGet<SpawnNodeSOConfig>(
        [transform, direction, origin, oSize](const SpawnNodeSOConfig& table) {
            const SpawnNodeSOData* row = table.Common();
            if (!row || !transform)
                return;
            Vector3 position;
            if (SpawnNodeManager::Place(direction, origin, row->GetOffset(oSize), position))
                transform->SetLocalPosition(position);
        });
}

void SpawnNodeAxis::OnCreate()
{
    const Vector3 position = GetTransform().Position();
    // World position plus offset; with several axes the one created last wins, as each overwrites
    // the shared values.
    SpawnNodeManager::RegisterY(position.y + m_OffsetY);
    SpawnNodeManager::RegisterZ(position.z + m_OffsetZ);
}

} // namespace Orvane
