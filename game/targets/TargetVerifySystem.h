#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/GhostTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/targets/TargetComponents.h"

namespace Orvane
{

/// At the start of each step, drops the targets that died (`DieTag` on) or became ghosts, from every target
/// component and every buffer of further targets. A finder that is itself an opponent falls back on its
/// standing target; any other is left without one. Targets that were destroyed are not dropped here.
class TargetVerifySystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

    struct VerifyTargetJob
    {
        const Engine::EntityManager* entities = nullptr;

        bool Gone(Engine::Entity target) const;
        void Execute(Engine::Entity entity, TargetComponent& target) const;
    };

    struct VerifyBufferJob
    {
        const Engine::EntityManager* entities = nullptr;

        void Execute(Engine::Buffer<TargetBufElement>& targets) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<TargetComponent, Engine::Without<RemoveTag>> m_TargetQuery{*this};
    Engine::Query<Engine::Buffer<TargetBufElement>, Engine::Without<RemoveTag>> m_BufferQuery{*this};
};

/// After the transforms, turns each pursuer's current target into the unit direction from it to the target,
/// in all three coordinates; zero when they coincide. A pursuer without a current target, or whose target
/// has no world matrix, keeps its direction.
class TargetToDirectionSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

    struct PursuerJob
    {
        Engine::Lookup<const Engine::LocalToWorld> worldLookup;

        void Execute(const Engine::LocalToWorld& transform, const TargetComponent& target,
                     MoveTurnComponent& turn) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<PursuerTag, const TargetComponent, const Engine::LocalToWorld, MoveTurnComponent, InPlay>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
