/*
 * A new colour only has the quads built anew, whereas `OnChanged` also marks the layout, as the
 * change may affect the size.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Layout.h"

namespace Orvane::Engine
{

void Graphic::SetColor(const Color& color)
{
    if (std::exchange(m_Color, color) != color)
        MarkGeometryDirty();
}

Ref<Material> Graphic::GetMaterial() const
{
    return m_Material ? m_Material : Ref<Material>(Material::BuiltIn(Shader::mc_Interface));
}

void Graphic::OnChanged()
{
    MarkGeometryDirty();
    Layout::MarkDirty(GetRect());
}

} // namespace Orvane::Engine
