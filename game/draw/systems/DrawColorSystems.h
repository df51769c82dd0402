#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Color.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>

namespace Orvane
{

/// A tint requested for the entity; the last one queued in a frame wins.
struct DrawColorBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    Engine::Color color;
};

/// The tint the entity is drawn with.
struct DrawPropertyColorComponent
{
    Engine::Color color;
};

/// The animation of an entity whose skeletal animation is baked for its shader.
struct DrawSkeletalAnimComponent
{
    std::uint8_t animEnable = 0;
    std::uint8_t animIndex = 0;
    std::uint8_t animSpeed = 0;
    /// The shader time at which the animation started.
    float originTime = 0.0f;
};

/// Makes each entity's last queued tint its drawn one and empties the queue.
class DrawColorSystem final : public Engine::System
{
public:
    using UpdateInGroup = SyncShaderGroup;

    struct RefreshColorJob
    {
        void Execute(DrawPropertyColorComponent& property, Engine::Buffer<DrawColorBufElement>& colors) const;
    };

private:
    void OnUpdate() override;

    Engine::Query<DrawPropertyColorComponent, DrawColorBufElement, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

/// Draws each baked skeletal entity in view with a mesh draw of its own, its animation in "_AnimData" as
/// (start time, enable flag, index, speed) and its tint in "_Color". Only the game-logic module makes it.
class DrawSkeletalSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    static Engine::Vector4 AnimData(const DrawSkeletalAnimComponent& anim);

private:
    void OnUpdate() override;

    Engine::Query<DrawCheckComponent, DrawComponent, DrawPropertyColorComponent, DrawSkeletalAnimComponent,
                  Engine::LocalToWorld, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
