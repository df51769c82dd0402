#pragma once

#include "engine/render/Graphics.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

/// Base of the components that draw their object, on its layer, while they are enabled.
class Renderer : public Component
{
public:
    /// Shared with whoever else uses them; material i draws sub-mesh i.
    std::vector<Ref<Material>> materials;
    /// Values for this renderer alone.
    PropertyBlock properties;
    int sortingOrder = 0;

    /// The first material.
    Ref<Material> SharedMaterial() const;
    void SetSharedMaterial(Ref<Material> material);

    /// The first material, which is replaced by a copy on the first call. The copy goes with the renderer.
    Ref<Material> OwnMaterial();

    virtual Bounds WorldBounds() const = 0;

    /// Lets every enabled renderer that the camera has in view issue its draws.
    static void SubmitAll(Camera& camera);

protected:
    /// Issues the draws for one camera, which are carried out before the next camera asks. The settings
    /// hold the camera, the layer and the sorting order.
    virtual void Submit(DrawSettings settings) = 0;

    /// The first material, or else that of a built-in shader.
    const Material& MaterialOr(std::string_view shaderName) const;

    // A subclass that overrides one of these calls it too.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Ref<Material> m_OwnMaterial;

    ORVANE_TYPE(Renderer, Component, materials, sortingOrder)
};

} // namespace Orvane::Engine
