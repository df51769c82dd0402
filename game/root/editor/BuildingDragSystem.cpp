/*
 * Writes one pointer position, read once per update, into the held buildings in parallel; the job
 * captures it by value, so its workers share nothing they change.
 */
#include "game/root/editor/BuildingDragSystem.h"

namespace Orvane
{

using namespace Engine;

void BuildingDragSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    const MouseStateComponent* const mouse = m_MouseQuery.Singleton<MouseStateComponent>();
    if (!mouse || !m_GridQuery.Singleton<GridComponent>())
        return;
    const Vector3 target = mouse->worldPosition;
    m_Query.ForEachParallel([target](LocalTransform& transform, const ClickedTag&, const BuildingComponent&) {
        transform.position = target;
    });
}

} // namespace Orvane
