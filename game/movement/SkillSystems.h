#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/SpeedComponents.h"
#include "game/movement/SkillComponents.h"

namespace Orvane
{

/// Puts each entity whose refresh is asked for back at the start of its skill sequence. It runs whatever the
/// time step. The game-logic module creates it.
class SkillRefreshSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<SkillBufElement, SkillRefreshTag, SkillBeginOptions, SkillPutOptions, SkillEndOptions,
                  SkillPresentComponent, AttackBehaviorComponent, InPlay>
        m_Query{*this, Engine::Required};
};

/// Draws each skill user's put distance as a debug outline in the plane of the play field. The game-logic
/// module creates it.
class SkillDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, const SkillDebugComponent, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

/// Prepares each requested rush, with its speed change, and moves a running one along its direction once
/// its delay has passed, until its duration is over. The game-logic module creates it.
class RushSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

private:
    void OnCreate() override { Require<RushTag>(); }
    void OnUpdate() override;

    Engine::Query<RushTag, const RushEventComponent, SkillRushComponent, InPlay, Engine::Without<RushingTag>>
        m_PrepareQuery{*this};
    Engine::Query<RushingTag, const RushEventComponent, const RushDirectionComponent, const SpeedComponent,
                  SkillRushComponent, Engine::LocalTransform, InPlay>
        m_RushQuery{*this};
};

} // namespace Orvane
