#pragma once

#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Last in `LateSystemGroup`: destroys every entity that has `ReleaseTag`, at once.
class EntityReleaseSystem final : public Engine::System
{
public:
    using UpdateInGroup = LateSystemGroup;

    EntityReleaseSystem();

private:
    void OnUpdate() override;

    Engine::Query<Engine::Any<ReleaseTag>> m_Query{*this, Engine::Required};
};

/// Ages the entities that have a lifetime and releases those whose time is up, at the end of the simulation.
/// Nothing ages in a frame whose time step is not above 0, nor once its `RemoveTag` is on.
class EntityLiveSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

    /// Ages one entity; true when its time is up.
    struct LiveJob
    {
        float deltaTime = 0.0f;

        bool Run(TimeLiveComponent& live) const
        {
            live.time += deltaTime;
            return live.time >= live.duration;
        }
    };

private:
    void OnUpdate() override;

    Engine::Query<TimeLiveComponent, Engine::Without<RemoveTag>> m_Query{*this, Engine::Required};
};

} // namespace Orvane
