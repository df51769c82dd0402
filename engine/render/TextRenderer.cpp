/*
 * Turns a text into a mesh of glyph quads and draws it with the font atlas as its texture. Bounds
 * and drawing share one cached mesh, rebuilt on demand when the present inputs differ from those
 * of the last build. The atlas version is among them, since quads hold for one version of the
 * atlas.
 */
#include "engine/render/TextRenderer.h"

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{
namespace
{

constexpr float UnitsPerPoint = 0.1f;
constexpr float PixelsPerPoint = 2.0f;

} // namespace

TextRenderer::Inputs TextRenderer::PresentInputs() const
{
    return {text, fontSize, characterSize, color, anchor, alignment, Font::AtlasVersion()};
}

const Mesh& TextRenderer::UpToDateMesh() const
{
    if (m_Mesh && m_BuiltFrom == PresentInputs())
        return *m_Mesh;
    if (!m_Mesh)
        m_Mesh = Asset::Create<Mesh>();

    TextLayout layout(StyledText::FromPlain(text, {.size = float(fontSize)}), {.emptySize = float(fontSize)});
    const Vector2 offset = layout.Size() * LeadingShare(anchor);
    const float lineShare = 0.5f * float(alignment);
    // With an alignment of value 1 the share is 0.5, so in a text 8 wide the middle of each line
    // goes to 4 less the anchor's offset.
    layout.Place(layout.Size().x * lineShare - offset.x, lineShare, offset.y);

    MeshData& data = m_Mesh->Edit();
    data.Clear();
    const Matrix4 scale(glm::mat3(characterSize * UnitsPerPoint));
    for (const Quad& quad : layout.BuildQuads(color, PixelsPerPoint))
        AppendQuad(data, quad, scale);
    // Taken again, because building the quads can change the atlas version.
    m_BuiltFrom = PresentInputs();
    return *m_Mesh;
}

Bounds TextRenderer::WorldBounds() const
{
    return UpToDateMesh().GetBounds().Transformed(GetTransform().LocalToWorld());
}

void TextRenderer::Submit(DrawSettings settings)
{
    const Mesh& mesh = UpToDateMesh();
    if (mesh.VertexCount() == 0)
        return;
    properties.SetTexture(Material::mc_MainTexture, Font::Atlas());
    Graphics::DrawMesh(mesh, MaterialOr(Shader::mc_Sprite), GetTransform().LocalToWorld(), &properties,
                       settings);
}

void TextRenderer::OnDestroy()
{
    Destroy(m_Mesh);
    Renderer::OnDestroy();
}

} // namespace Orvane::Engine
