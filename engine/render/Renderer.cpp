/*
 * Keeps the enabled renderers in a shared set and lets those in a camera's view issue their draws.
 * Subclasses supply the bounds that SubmitAll tests and the Submit that it calls, and can take
 * their material from the accessors here. The copy made by OwnMaterial sits in the first material
 * slot and is destroyed with the renderer.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"

namespace Orvane::Engine
{

Ref<Material> Renderer::SharedMaterial() const
{
    return materials.empty() ? Ref<Material>() : materials.front();
}

void Renderer::SetSharedMaterial(Ref<Material> material)
{
    if (materials.empty())
        materials.emplace_back();
    materials.front() = material;
}

Ref<Material> Renderer::OwnMaterial()
{
    const Ref<Material> shared = SharedMaterial();
    // Once the copy sits in the first slot, later calls return it as it is. Another material put
    // there is copied anew, and the old copy is destroyed.
    if (shared && shared != m_OwnMaterial)
    {
        Destroy(std::exchange(m_OwnMaterial, shared->Copy()));
        SetSharedMaterial(m_OwnMaterial);
    }
    return SharedMaterial();
}

void Renderer::SubmitAll(Camera& camera)
{
    const Frustum frustum = camera.GetFrustum();
    for (Renderer* renderer : EnabledSet<Renderer>::All())
    {
        const int layer = renderer->Owner().Layer();
        if (camera.Sees(layer) && frustum.Intersects(renderer->WorldBounds()))
            renderer->Submit({.layer = layer, .camera = &camera, .sortingOrder = renderer->sortingOrder});
    }
}

const Material& Renderer::MaterialOr(std::string_view shaderName) const
{
    const Ref<Material> material = SharedMaterial();
    return material ? *material : Material::BuiltIn(shaderName);
}

void Renderer::OnEnable()
{
    EnabledSet<Renderer>::Add(*this);
}

void Renderer::OnDisable()
{
    EnabledSet<Renderer>::Remove(*this);
}

void Renderer::OnDestroy()
{
    Destroy(m_OwnMaterial);
}

} // namespace Orvane::Engine
