/*
 * Lights enter and leave the enabled set from their hooks, and the newest of them supplies two
 * shader globals.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/render/EnabledSet.h"

namespace Orvane::Engine
{

void DirectionalLight::Publish(PropertyBlock& globals)
{
    static const PropertyID direction("_LightDirection");
    static const PropertyID shade("_LightColor");
    const DirectionalLight* light = EnabledSet<DirectionalLight>::Newest();
    // Both globals are written even without a light, so a disabled light's values do not linger.
    globals.SetVector(direction, Vector4(light ? light->GetTransform().Forward() : Axis::Down, 0.0f));
    globals.SetColor(shade, light ? light->color * light->intensity : Color::Black);
}

void DirectionalLight::OnEnable()
{
    EnabledSet<DirectionalLight>::Add(*this);
}

void DirectionalLight::OnDisable()
{
    EnabledSet<DirectionalLight>::Remove(*this);
}

} // namespace Orvane::Engine
