#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Copies the main camera into `CameraComponent` and, for an orthographic one, its pixel scale into
/// `CameraOrthoComponent`, first of the drawing. Without a main camera both keep their values.
class CameraMainSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    CameraMainSystem() { UpdateFirst(); }

    bool TryGetCameraData(CameraComponent& data) const;
    bool TryGetOrthoData(CameraOrthoComponent& data) const;

private:
    void OnCreate() override { Require<CameraComponent>(); }
    void OnUpdate() override;
};

/// Has the scene camera follow the entities with `CameraFollowComponent`; with several, the last one counts.
class CameraFollowSystem final : public Engine::System
{
public:
    using UpdateInGroup = PostTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<Engine::LocalToWorld, CameraFollowComponent, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

/// Outlines the screen on the plane z = 0, for debugging. Only the game-logic module makes it.
class CameraDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

private:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace Orvane
