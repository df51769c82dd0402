/*
 * Passes queued trap events from their mailboxes to the trap behaviours, and separately draws each
 * trap's radii as debug spheres.
 */
#include "game/buildings/TrapEventSystems.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "game/traps/TrapBehaviors.h"
#include "kernel/core/render/DrawUtils.h"

namespace Orvane
{

using namespace Engine;

void TrapEventSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    // Returning before the drain leaves the entries queued, so events wait out a pause, and
    // likewise a world without the parameters.
    if (param == nullptr || param->worldPause)
        return;
    for (const Entity mailbox : m_Query.ToEntities())
    {
        Drain<TrapEventBufElement>(Entities(), mailbox, "trap event", [](const TrapEventBufElement& entry) {
            TrapBehaviorManager::Behavior(entry.eventType, entry.trapConfigID, entry.trapUniqueID,
                                          entry.targetUniqueID, entry.targetEntity);
        });
    }
}

void TrapDebugSystem::OnUpdate()
{
    const Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Color yellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
    m_Query.ForEach([&](const TrapComponent& trap, const LocalToWorld& world) {
        const Vector3 center = world.Position();
        DrawUtils::Sphere(center, trap.triggerRadius, red, 12);
        // A trap whose solve mode is None gets only the red trigger sphere, as its solve radius is
        // not drawn.
        if (trap.solveMode != TrapSolveMode::None)
            DrawUtils::Sphere(center, trap.solveRadius, yellow, 12);
    });
}

} // namespace Orvane
