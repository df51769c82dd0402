#include "engine/render/EntityMesh.h"

#include "engine/base/Immortal.h"

namespace Orvane::Engine
{
namespace
{

std::vector<EntityMeshProperties::Binding>& Bindings()
{
    return Immortal<std::vector<EntityMeshProperties::Binding>>();
}

} // namespace

void EntityMeshProperties::Bind(const Binding& binding)
{
    std::vector<Binding>& bindings = Bindings();
    const auto bound = std::ranges::find(bindings, binding.type, &Binding::type);
    if (bound != bindings.end())
        *bound = binding;
    else
        bindings.push_back(binding);
}

std::span<const EntityMeshProperties::Binding> EntityMeshProperties::All()
{
    return Bindings();
}

Vector4 EntityMeshProperties::DefaultOf(const Material& material, PropertyID property)
{
    // A float reads as no vector and a vector as no float, so whichever the material holds wins.
    const Vector4 vector = material.GetVector(property);
    return vector != Vector4(0.0f) ? vector : Vector4(material.GetFloat(property), 0.0f, 0.0f, 0.0f);
}

} // namespace Orvane::Engine
