#pragma once

#include "engine/base/Enum.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// A copy of the main camera, on the static entity, for projections inside systems and jobs. All zero until
/// the first frame with a main camera; it keeps its last values when the camera goes.
struct CameraComponent
{
    bool orthographic = false;
    Engine::Vector2 pixelSize{0.0f};
    Engine::Vector3 forward{0.0f};
    Engine::Vector3 right{0.0f};
    Engine::Vector3 up{0.0f};
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Matrix4 rotationMatrix{0.0f};
    /// World to camera space, in which the camera looks along -z.
    Engine::Matrix4 viewMatrix{0.0f};
    Engine::Matrix4 invViewMatrix{0.0f};
    Engine::Matrix4 projectionMatrix{0.0f};
    Engine::Matrix4 viewProjMatrix{0.0f};
};

/// World units per screen pixel of an orthographic main camera.
struct CameraOrthoComponent
{
    float pixelToWorldX = 0.0f;
    float pixelToWorldY = 0.0f;
};

/// The camera follows the entity, at this offset from it.
struct CameraFollowComponent
{
    Engine::Vector3 offset{0.0f};
};

/// Where `EntityCameraManager::LocatePosition` moves a point beyond the screen's edge.
enum class OutsideLocateMode : std::int32_t
{
    ReverseCenter = 0,
    Horizontal = 1,
    Vertical = 2,
    Random = 3,
    Up = 4,
    Down = 5,
    Left = 6,
    Right = 7,
};
ORVANE_ENUM(OutsideLocateMode, ReverseCenter, Horizontal, Vertical, Random, Up, Down, Left, Right)

} // namespace Orvane
