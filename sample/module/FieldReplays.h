#pragma once

#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HitComponents.h"

namespace Orvane
{

/// Drops the hits of the bullets that replay another user's shots. They show where that user fired; what
/// the shots did arrives in that user's own hit reports, so a replayed bullet must not deal it again here.
/// A replayed bullet is a player's that carries no verification id, since the local user's always carry one.
class FieldReplayHitSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    static bool IsReplayed(const DamageResult& hit, std::uint32_t selfID);

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<HitBufElement, InPlay> m_Query{*this, Engine::Required};
    Engine::Query<const StaticParamComponent> m_ParamQuery{*this, Engine::Required};
};

} // namespace Orvane
