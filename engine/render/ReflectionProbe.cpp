#include "engine/render/ReflectionProbe.h"

#include "engine/render/EnabledSet.h"

namespace Orvane::Engine
{

void ReflectionProbe::Publish(PropertyBlock& globals)
{
    static const PropertyID environment("_EnvironmentColor");
    const ReflectionProbe* probe = EnabledSet<ReflectionProbe>::Newest();
    globals.SetColor(environment, probe ? probe->color * probe->intensity : Color::Black);
}

void ReflectionProbe::OnEnable()
{
    EnabledSet<ReflectionProbe>::Add(*this);
}

void ReflectionProbe::OnDisable()
{
    EnabledSet<ReflectionProbe>::Remove(*this);
}

} // namespace Orvane::Engine
