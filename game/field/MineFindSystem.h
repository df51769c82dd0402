#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/field/MineComponents.h"
#include "game/ground/targets/QuadrantCells.h"
#include "game/ground/targets/TargetComponent.h"
#include "kernel/core/math/AxisPair.h"

#include <cstdint>

namespace Orvane
{

/// Gives every looking minecart the nearest free mine among the quadrant cells of 50 units around its own,
/// its own cell and the eight next to it; one that finds none looks again in the next step.
class MineFindSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<MineFindTag, const MinecartComponent, const Engine::LocalToWorld, TargetComponent, InPlay>
        m_MinecartQuery{*this, Engine::Required};
    Engine::Query<const MineComponent, const Engine::LocalToWorld, const UniqueIDComponent, InPlay,
                  Engine::Without<MineLockTag>>
        m_MineQuery{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

} // namespace Orvane
