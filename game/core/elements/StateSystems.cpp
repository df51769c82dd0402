/*
 * Carries a state command from its tag to a pending request and clears the mark left by a finished
 * one. `StateCommandSystem` writes the request into `StateControlComponent` at once but records
 * the tag changes for later, and the entity's owner performs the request. `StateControlSystem`
 * then lets per-state work run again.
 */
#include "game/core/elements/StateSystems.h"

#include "engine/ecs/World.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/ground/SystemGroups.h"
#include "kernel/core/render/DrawUtils.h"

namespace Orvane
{

using namespace Engine;

void StatesManager::Reset(Entity entity)
{
    EntityCommonSystem::SetComponentEnabled<StateCommandChangeTag>(entity, false);
    EntityCommonSystem::SetComponentEnabled<StateCommandRevertTag>(entity, false);
}

StateCommandSystem::StateCommandSystem()
{
    UpdateFirst();
    Require<StateControlComponent>();
}

void StateCommandSystem::OnUpdate()
{
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Filter.ForEachParallel([&](Entity entity, int index) {
        // The tags stay on until playback, so an entity with both on still matches neither loop
        // below.
        commands.SetEnabled<StateCommandChangeTag>(index, entity, false);
        commands.SetEnabled<StateCommandRevertTag>(index, entity, false);
    });
    m_Change.ForEachParallel([&](Entity entity, int index, StateControlComponent& control) {
        control.InformChange(1);
        commands.SetEnabled<StateCommandChangeTag>(index, entity, false);
    });
    m_Revert.ForEachParallel([&](Entity entity, int index, StateControlComponent& control) {
        // A refused revert, as when a change is pending, still uses up its tag and is not retried.
        control.InformRevert(1);
        commands.SetEnabled<StateCommandRevertTag>(index, entity, false);
    });
}

void StateControlSystem::OnUpdate()
{
    // Pending `Change` and `Revert` requests pass through untouched.
    m_Control.ForEachParallel([](StateControlComponent& control) { control.CommandFinish(); });
}

StateDebugSystem::StateDebugSystem()
{
    Require<StateControlComponent>();
}

void StateDebugSystem::OnUpdate()
{
    m_Debug.ForEach(
        [](const LocalToWorld& matrix, const UniqueIDComponent& id, const StateControlComponent& control) {
            // A newborn with state 3 reads "-1 => 3", and "3 => 3" once finished.
            const std::string text =
                std::to_string(control.currentState) + " => " + std::to_string(control.nextState);
            DrawUtils::Text(id.identify, matrix.Position() + Vector3(0.0f, 5.0f, 0.0f), text,
                            Color(0, 0, 0, 1), 20);
        });
}

} // namespace Orvane
