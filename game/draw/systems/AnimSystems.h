#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/DieComponents.h"
#include "game/ground/AnimComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/GhostTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Gives entities their animation requests and the idle and move switch, and changes their animation.
class AnimManager
{
public:
    struct Parameter
    {
        std::uint8_t idleAnimID = 0;
        std::uint8_t moveAnimID = 0;
        float switchInterval = 0.0f;
        /// Where the entity is born.
        Engine::Vector3 position{0.0f};
    };

    AnimManager() = delete;

    /// An empty request buffer, for entities whose animation changes only on request.
    static void BornAnim(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// The request buffer, the idle and move switch, and `IgnoreAnimSwitchTag` switched off.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Switches the idle and move switch back on and drops the pending requests.
    static void Reset(Engine::Entity entity);

    /// Requests the animation; it is shown from the next simulation update on, unless the entity dies.
    static void ChangeAnim(Engine::Entity entity, std::uint8_t animID);
};

/// Requests the idle animation of an entity that stands and the move animation of one that moves, checked
/// every `interval` seconds while it shows either of the two.
class AnimStateAutoSwitchSystem final : public Engine::System
{
public:
    using UpdateInGroup = SyncShaderGroup;

    AnimStateAutoSwitchSystem();

    struct DetectionJob
    {
        float deltaTime = 0.0f;
        float epsilon = 0.0f;

        void Execute(const DrawAnimComponent& anim, const Engine::LocalToWorld& world,
                     AnimAutoSwitchComponent& autoSwitch, Engine::Buffer<AnimBufElement>& requests) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<DrawAnimComponent, Engine::LocalToWorld, AnimAutoSwitchComponent, AnimBufElement, InPlay,
                  Engine::Without<GhostTag, IgnoreAnimSwitchTag>>
        m_Query{*this, Engine::Required};
};

/// Applies each entity's last animation request, unless it shows its death animation, and empties the
/// requests.
class AnimBufferSystem final : public Engine::System
{
public:
    using UpdateInGroup = SyncShaderGroup;

    struct RefreshAnimJob
    {
        float originTime = 0.0f;

        void Execute(const Die2DComponent& die, DrawAnimComponent& anim,
                     Engine::Buffer<AnimBufElement>& requests) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<Die2DComponent, DrawAnimComponent, AnimBufElement, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
