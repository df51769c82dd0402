#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/GhostTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/targets/TargetComponents.h"

#include <vector>

namespace Orvane
{

/// Gives each player target finder the nearest player target when it lies within its radius, bound
/// included, by measuring every pair; ties go to the candidate met first. A finder may pick itself, and one
/// without a candidate in range keeps its target. The game-logic module creates it.
class PlayerTargetFindSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    struct FillTargetDataJob
    {
        std::vector<TargetElement>* targets = nullptr;

        void Execute(Engine::Entity entity, int index, const Engine::LocalToWorld& transform,
                     const UniqueIDComponent& id) const;
    };

    struct FindNearestTargetJob
    {
        const std::vector<TargetElement>* targets = nullptr;

        void Execute(const Engine::LocalToWorld& transform, const PlayerTargetFindComponent& find,
                     TargetComponent& target) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, const PlayerTargetFindComponent, TargetComponent, InPlay>
        m_CenterQuery{*this, Engine::Required};
    Engine::Query<PlayerTargetTag, const Engine::LocalToWorld, const UniqueIDComponent, InPlay,
                  Engine::Without<GhostTag>>
        m_TargetQuery{*this, Engine::Required};
    std::vector<TargetElement> m_Targets;
};

} // namespace Orvane
