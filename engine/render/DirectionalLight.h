#pragma once

#include "engine/render/PropertyBlock.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

/// Light from far away that shines along its object's forward axis. Only the newest enabled one counts.
class DirectionalLight final : public Component
{
public:
    Color color = Color::White;
    float intensity = 1.0f;

    /// Writes "_LightDirection" and "_LightColor", which is black when there is no light.
    static void Publish(PropertyBlock& globals);

private:
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(DirectionalLight, Component, color, intensity)
};

} // namespace Orvane::Engine
