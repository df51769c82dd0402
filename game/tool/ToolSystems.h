#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/input/InputComponents.h"
#include "game/ground/tool/ToolMoveTag.h"
#include "game/tool/ToolComponents.h"

namespace Orvane
{

/// Turns each completed click on a placed map-editor object into an entry of the tool click mailbox, which
/// it makes when it is created and none exists. A click on a preview is dropped; every click tag is taken.
class ToolSystem final : public Engine::System
{
public:
    using UpdateInGroup = ToolGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;

    template <class Tool, class Record>
    void Click(
        const Engine::ParallelCommands& commands, Engine::Entity mailbox,
        Engine::Query<const Tool, const Engine::LocalToWorld, ClickUpTag, Engine::Without<RemoveTag>>& query,
        Record record);

    Engine::Query<ToolClickBufElement> m_ManagerQuery{*this, Engine::Required};
    Engine::Query<const ToolBuildingComponent, const Engine::LocalToWorld, ClickUpTag,
                  Engine::Without<RemoveTag>>
        m_BuildingQuery{*this};
    Engine::Query<const ToolSceneBlockComponent, const Engine::LocalToWorld, ClickUpTag,
                  Engine::Without<RemoveTag>>
        m_BlockQuery{*this};
    Engine::Query<const ToolMineComponent, const Engine::LocalToWorld, ClickUpTag, Engine::Without<RemoveTag>>
        m_MineQuery{*this};
};

/// Raises the mailbox's clicks as "ToolEvent.ClickUI", in order, and empties it; while the world is paused
/// they wait.
class ToolUISystem final : public Engine::System
{
public:
    using UpdateInGroup = ToolGroup;

    ToolUISystem() { UpdateAfter<ToolSystem>(); }

private:
    void OnUpdate() override;

    Engine::Query<ToolClickBufElement, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

} // namespace Orvane
