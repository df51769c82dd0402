#pragma once

#include "engine/render/Material.h"
#include "engine/render/Quad.h"
#include "engine/ui/UiComponent.h"

namespace Orvane::Engine
{

/// Base of what a canvas draws: parents first, and siblings in their order. One to an object.
class Graphic : public UiComponent
{
public:
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color);

    /// Multiplies the colour. It belongs to the control that shows its state on this graphic, and is not
    /// stored.
    const Color& Tint() const { return m_Tint; }
    void SetTint(const Color& tint) { m_Tint = tint; }

    /// The built-in interface material unless one was set. Its shader gets positions in the root canvas's
    /// space.
    Ref<Material> GetMaterial() const;
    void SetMaterial(Ref<Material> material) { m_Material = material; }

    bool IsRaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool target) { m_RaycastTarget = target; }

    /// Has the quads built anew before the next drawing.
    void MarkGeometryDirty() { m_GeometryDirty = true; }

protected:
    /// Appends the quads in the object's own space. `pixelsPerUnit` tells how fine the screen is.
    virtual void BuildQuads(const Rect& rect, float pixelsPerUnit, std::vector<Quad>& quads) = 0;

    /// With none, the quads are plain colour.
    virtual Ref<Texture> MainTexture() const { return nullptr; }

    /// Whether each quad is moved on to whole pixels of the screen.
    virtual bool SnapsToPixels() const { return false; }

    void OnChanged() override;

    Color m_Color = Color::White;
    bool m_RaycastTarget = true;

private:
    friend class CanvasTree;

    struct Conditions
    {
        Rect rect;
        float pixelsPerUnit = 0.0f;
        std::uint32_t atlasVersion = 0;

        bool operator==(const Conditions&) const = default;
    };

    Ref<Material> m_Material;
    Color m_Tint = Color::White;

    std::vector<Quad> m_Quads;
    Conditions m_BuiltFor;
    bool m_GeometryDirty = true;

    ORVANE_TYPE(Graphic, UiComponent, m_Color, m_Material, m_RaycastTarget)
};

} // namespace Orvane::Engine
