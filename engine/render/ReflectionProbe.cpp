#include "engine/render/ReflectionProbe.h"

#include "engine/render/EnabledSet.h"

namespace Orvane::Engine
{

void ReflectionProbe::Publish(PropertyBlock& globals)
{
    static const PropertyID environment("_EnvironmentColor");
    const auto probes = EnabledSet<ReflectionProbe>::All();
    const ReflectionProbe* probe = probes.empty() ? nullptr : probes.back();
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
