/*
 * Turns a centre, direction and radius into the two end points of an oscillation, and passes start
 * and reset requests on to the world's OscillationSystem. Both ways of adding the component go
 * through the same check, so a rejected parameter leaves the entity unchanged without any report.
 * The component alone does not move an entity: the tag that a start request adds must follow.
 */
#include "game/movement/OscillationManager.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/movement/OscillationSystems.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

std::optional<OscillationComponent> OscillationManager::Make(const Parameter& parameter)
{
    // Written as a negated comparison so that a NaN radius is rejected along with zero and
    // negative ones.
    if (parameter.direction == Engine::Vector3(0.0f) || !(parameter.radius > 0.0f))
        return std::nullopt;
    const float lengthSq = Engine::LengthSquared(parameter.direction);
    // A direction such as (1e-20, 0, 0) passes the zero test, but its squared length is below this
    // threshold. The normal is then zero and both end points fall on the centre.
    const Engine::Vector3 normal =
        lengthSq > 1.1754944e-38f ? parameter.direction / std::sqrt(lengthSq) : Engine::Vector3(0.0f);
    // With position (5, 0, 0), direction (0, 0, 2) and radius 3, the normal is (0, 0, 1) and the
    // ends are (5, 0, 3) and (5, 0, -3). The leading 0 heads for the first of them.
    return OscillationComponent{0, parameter.position + normal * parameter.radius,
                                parameter.position - normal * parameter.radius};
}

void OscillationManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    if (const std::optional<OscillationComponent> oscillation = Make(parameter))
        writer.Add(entity, *oscillation);
}

void OscillationManager::ToolAddData(Entity entity, const Parameter& parameter)
{
    if (const std::optional<OscillationComponent> oscillation = Make(parameter))
        EntityCommonSystem::AddComponent(entity, *oscillation);
}

void OscillationManager::ToolRemoveData(Entity entity)
{
    // Movement stops because the moving query needs this component; the oscillation tag is not
    // touched here.
    EntityCommonSystem::RemoveComponent<OscillationComponent>(entity);
}

void OscillationManager::Oscillating()
{
    if (OscillationSystem* const system = EntityWorldManager::TryGetSystem<OscillationSystem>())
        system->Oscillating();
}

void OscillationManager::Reset()
{
    if (OscillationSystem* const system = EntityWorldManager::TryGetSystem<OscillationSystem>())
        system->Reset();
}

} // namespace Orvane
