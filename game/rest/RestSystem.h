#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/HealthComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/rest/RestComponents.h"

namespace Orvane
{

/// Heals each resting unit that has not moved since the last frame, through its health events; a unit that
/// moves starts its interval again.
class RestSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<RestComponent, HealthEventBufElement, const Engine::LocalTransform,
                  Engine::Without<RemoveTag, DieTag, HealthZeroTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
