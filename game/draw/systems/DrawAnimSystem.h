#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Matrix.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/combat/HitComponents.h"

namespace Orvane
{

/// A sprite sheet of `frameCount` frames side by side, stepped every `timeInterval` seconds.
struct DrawSequenceFrameAnimComponent
{
    int currentFrame = 0;
    int frameCount = 1;
    float timeInterval = 0.0f;
    /// Seconds towards the next frame.
    float frameTime = 0.0f;
    /// The texture scale and offset of the current frame.
    Engine::Vector4 uv{1.0f, 1.0f, 0.0f, 0.0f};
    /// The world matrix at the last frame step, with which the entity is drawn.
    Engine::Matrix4 matrix{1.0f};
};

/// Hands every animated entity in view to the instanced renderer with its animation state and hit flash
/// packed into one 4-vector, and then has it draw all batches with data. The x word holds, from the lowest
/// byte, the hit flag, the animation flag, the animation index and its speed, as bits; y the shader time at
/// which the animation began, z the shader time of the last hit.
class DrawAnimSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    /// The per-instance data of one entity; `hit` may be null.
    static Engine::Vector4 DrawData(const DrawAnimComponent& anim, const HitComponent* hit);

private:
    void OnUpdate() override;

    Engine::Query<DrawCheckComponent, DrawComponent, DrawAnimComponent, Engine::LocalToWorld,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Steps sprite sheets at their interval and draws each one in view with a mesh draw of its own, giving the
/// shader the current frame as "_MainTex_UV". Only the game-logic module makes it.
class DrawSequenceFrameSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    struct TimeJob
    {
        float deltaTime = 0.0f;

        /// An interval that is not above 0 or a sheet without frames does not step.
        void Execute(const Engine::LocalToWorld& world, DrawSequenceFrameAnimComponent& frames) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<DrawCheckComponent, DrawComponent, Engine::LocalToWorld, DrawSequenceFrameAnimComponent,
                  Engine::Without<RemoveTag>>
        m_StepQuery{*this, Engine::Required};
    Engine::Query<DrawCheckComponent, DrawComponent, DrawSequenceFrameAnimComponent,
                  Engine::Without<RemoveTag>>
        m_DrawQuery{*this};
};

} // namespace Orvane
