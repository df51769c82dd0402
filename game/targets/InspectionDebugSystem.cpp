/*
 * Draws a circle around each inspection centre's world position, using the component's radius as
 * it stands, whatever the matrix's scale.
 */
#include "game/targets/InspectionDebugSystem.h"

#include "kernel/core/render/DrawUtils.h"

namespace Orvane
{

void InspectionDebugSystem::OnUpdate()
{
    const Engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    m_Query.ForEach([&grey](const Engine::LocalToWorld& transform, const InspectionComponent& inspection) {
        DrawUtils::CircleXY(transform.Position(), inspection.radius, grey, mc_Samples);
    });
}

} // namespace Orvane
