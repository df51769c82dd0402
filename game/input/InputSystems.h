#pragma once

#include "engine/ecs/System.h"
#include "engine/math/Ray.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/input/InputComponents.h"

namespace Orvane
{

/// The click ray's length in world units.
inline constexpr float mc_ClickRayLength = 400.0f;

/// Copies this frame's single-finger touch into `InputStateComponent`. Two or more fingers count as none.
class InputCollectSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnCreate() override { Require<InputStateComponent>(); }
    void OnUpdate() override;
};

/// Follows the primary button: keeps the floor point under the pointer in `MouseStateComponent`, gives the
/// clickable entity under the pointer `ClickedTag` while the button is down and `ClickUpTag` when it is let
/// go over the same entity. Over the interface, or without a main camera, it does nothing.
class InputManageSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnCreate() override { Require<MouseStateComponent>(); }
    void OnUpdate() override;

    /// The last clickable hit of the click ray in the physics engine's order, or the zero hit.
    Engine::RaycastHit ClickHit(const Engine::Ray& ray) const;
};

} // namespace Orvane
