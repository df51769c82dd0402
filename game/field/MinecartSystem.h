#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/elements/StateControl.h"
#include "game/ground/AnimComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/grid/PathComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/ground/targets/TargetComponent.h"

#include <cstdint>

namespace Orvane
{

/// Drives the local player's minecarts through their cycle: wait for a mine, drive to it, mine until full,
/// drive home to the factory, unload. A change asked for in one step is applied, with its exit and entry
/// actions, in the next. Minecarts of other players follow the server and are left alone.
class MinecartSystem final : public Engine::System
{
public:
    using UpdateInGroup = AISystemGroup;

    /// Queues an upgrade of every minecart of the team; a level below 1 is dropped.
    void AdjustMinecart(std::uint8_t influence, std::int32_t level);

    /// Queues the removal of the minecart with that unique id; 0 is dropped.
    void RemoveMinecart(std::uint32_t uniqueID);

    /// Ore taken in one mining step, after `deltaTime` seconds: moves whole ore from the mine into the cart
    /// and keeps the fraction. An accumulator that is not a finite number gives nothing.
    static std::int32_t Mine(MinecartComponent& minecart, MineComponent& mine, float deltaTime);

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, const Engine::Buffer<AnimBufElement>, MinecartComponent,
                  TargetComponent, StateControlComponent, MovableComponent, PathRequestComponent,
                  PathMoveComponent, InPlay, Engine::Without<TransformAgentTag>>
        m_ChangeQuery{*this};
    Engine::Query<const Engine::LocalToWorld, const InfluenceTag, MinecartComponent, TargetComponent,
                  StateControlComponent, MovableComponent, PathRequestComponent, PathMoveComponent, InPlay,
                  Engine::Without<TransformAgentTag>>
        m_UpdateQuery{*this};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
    Engine::Query<MineAdjustBufElement> m_AdjustQuery{*this, Engine::Required};
    Engine::Query<MinecartAdjustBufElement> m_UpgradeQuery{*this};
    Engine::Query<MinecartRemoveBufElement> m_RemoveQuery{*this};
};

} // namespace Orvane
