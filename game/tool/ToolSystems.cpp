/*
 * Carries clicks on map-editor objects from their tags to the event dispatcher in two stages. The
 * first system turns click tags into entries of a buffer on one mailbox entity, through commands
 * that take effect at the end of the simulation. The second drains that buffer and raises an event
 * for each entry, so a click is raised after that playback and not in the pass that records it.
 */
#include "game/tool/ToolSystems.h"

#include "game/core/lifecycle/MailboxDrain.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"

namespace Orvane
{

using namespace Engine;

void ToolSystem::OnCreate()
{
    // OnUpdate refuses to work unless there is exactly one mailbox, so a second must not be made.
    if (m_ManagerQuery.IsEmpty())
    {
        const Entity mailbox = Entities().Create();
        Entities().Add<BaseTag>(mailbox);
        Entities().Add<ToolClickBufElement>(mailbox);
    }
}

template <class Tool, class Record>
void ToolSystem::Click(const ParallelCommands& commands, Entity mailbox,
                       Query<const Tool, const LocalToWorld, ClickUpTag, Without<RemoveTag>>& query,
                       Record record)
{
    if (query.IsEmpty())
        return;
    query.ForEach([&](Entity entity, int queryIndex, const Tool& tool, const LocalToWorld& world) {
        if (!Entities().Has<ToolMoveTag>(entity))
        {
            // The callback fills what differs by kind; entity and position are set here for all
            // kinds.
            ToolClickBufElement click = record(tool);
            click.entity = entity;
            click.position = world.Position();
            commands.Append(queryIndex, mailbox, click);
        }
        // Also done for a preview, whose click would otherwise be recorded once it is placed.
        commands.Remove<ClickUpTag>(queryIndex, entity);
    });
}

void ToolSystem::OnUpdate()
{
    // Written as a negation so that a NaN delta returns too. Tags stay on, and their clicks are
    // recorded in a later update.
    if (!(Time().deltaTime > 0.0f) || m_ManagerQuery.Count() != 1)
        return;
    const Entity mailbox = m_ManagerQuery.SingletonEntity();
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    Click(commands, mailbox, m_BuildingQuery, [](const ToolBuildingComponent& building) {
        return ToolClickBufElement{.mode = ToolMode::Building,
                                   .uniqueID = building.uniqueID,
                                   .configID = building.configID,
                                   .level = building.level};
    });
    Click(commands, mailbox, m_BlockQuery, [](const ToolSceneBlockComponent& block) {
        // Block 7 with unique id 42 gives mode SceneBlock, uniqueID 42, configID 7, level -1.
        return ToolClickBufElement{
            .mode = ToolMode::SceneBlock, .uniqueID = block.uniqueID, .configID = block.blockID, .level = -1};
    });
    Click(commands, mailbox, m_MineQuery, [](const ToolMineComponent& mine) {
        return ToolClickBufElement{
            .mode = ToolMode::Mine, .uniqueID = mine.uniqueID, .configID = mine.mineID, .level = -1};
    });
}

void ToolUISystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!param || param->worldPause)
        return;
    // A listener may change the world, even destroy the mailbox.
    for (const Entity mailbox : m_Query.ToEntities())
    {
        DrainQueued<ToolClickBufElement>(
            Entities(), mailbox, "tool click", [](const ToolClickBufElement& click) {
                EventDispatcher::TriggerEvent(Events::ToolEvent::ClickUI, click.mode, click.uniqueID,
                                              click.configID, click.level, click.entity, click.position);
            });
    }
}

} // namespace Orvane
