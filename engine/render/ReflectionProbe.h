#pragma once

#include "engine/render/PropertyBlock.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

/// The light that the surroundings throw back onto lit surfaces, as one colour: a lit material reflects it
/// on every side, on top of the directional light. Only the newest enabled probe counts.
class ReflectionProbe final : public Component
{
public:
    Color color = Color::White;
    float intensity = 0.5f;

    /// Writes "_EnvironmentColor", which is black when no probe is enabled.
    static void Publish(PropertyBlock& globals);

private:
    void OnEnable() override;
    void OnDisable() override;

    ORVANE_TYPE(ReflectionProbe, Component, color, intensity)
};

} // namespace Orvane::Engine
