#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Frustum.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Sets `DrawCheckComponent.draw` from the view of the camera singleton: when the camera has moved, and about
/// ten times a second. An entity that moves while the camera rests keeps its flag until the next check.
class DrawCheckSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    /// The test of one entity: its box, centred on its world position and along the world's axes, against the
    /// planes of the camera's view.
    struct CheckJob
    {
        Engine::Frustum frustum;

        void Execute(DrawCheckComponent& checkData, const Engine::LocalToWorld& world) const;
    };

    DrawCheckSystem();

private:
    void OnCreate() override { Require<CameraComponent>(); }
    void OnUpdate() override;

    bool ShouldUpdate(const Engine::Matrix4& current);
    void DisableDraw();

    Engine::Query<Engine::LocalToWorld, DrawCheckComponent, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
    Engine::Query<DrawComponent, Engine::LocalToWorld, DrawCheckComponent, Engine::Without<RemoveTag>>
        m_ResetQuery{*this};
    Engine::Matrix4 m_LastViewProjMatrix{0.0f};
};

/// Tests the drawn entities against the main camera's own frustum, every frame on the main thread. Only the
/// game-logic module makes it.
class DrawCheckCameraSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    DrawCheckCameraSystem();

private:
    void OnUpdate() override;

    Engine::Query<DrawComponent, Engine::LocalToWorld, DrawCheckComponent, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
