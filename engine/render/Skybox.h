#pragma once

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

class Camera;

/// The sky that the camera on its object draws behind everything when it clears with the sky. Its material
/// sees the square that covers the camera's area and "_ClipToWorld", which takes a point of clip space to
/// the direction in which the camera looks through it.
class Skybox final : public Component
{
public:
    /// With none, the built-in gradient.
    Ref<Material> material;

    /// For the renderer: draws the sky of `camera` into the area that it has begun, without depth.
    static void Draw(const Camera& camera);

    ORVANE_TYPE(Skybox, Component, material)
};

} // namespace Orvane::Engine
