#pragma once

#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/scene/SceneBlockComponents.h"

namespace Orvane
{

/// Gives every live block entity the cleanup component that outlives it with its name id.
class SceneBlockAddCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<BaseTag, const SceneBlockComponent, Engine::Absent<SceneBlockCleanupComponent>,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Makes the factory forget the clone scene objects of block entities that are gone, and lets the shells go.
/// The scene objects themselves stay.
class SceneBlockCleanupSystem final : public Engine::System
{
public:
    using UpdateInGroup = CleanupSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const SceneBlockCleanupComponent, Engine::Absent<BaseTag, SceneBlockComponent>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
