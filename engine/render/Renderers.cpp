/*
 * Turns meshes, sprites and lines into draws for one camera. Each class gives world bounds for the
 * view test and a Submit that is called once they pass, so both must place the shape alike: the
 * sprite shares QuadToWorld between them and the line shares WorldPoint. Without a mesh or sprite
 * nothing is drawn.
 */
#include "engine/render/Renderers.h"

#include "engine/math/Matrix.h"
#include "engine/render/Camera.h"
#include "engine/render/FacingBand.h"

namespace Orvane::Engine
{

Bounds MeshRenderer::WorldBounds() const
{
    return (mesh ? mesh->GetBounds() : Bounds()).Transformed(GetTransform().LocalToWorld());
}

void MeshRenderer::Submit(DrawSettings settings)
{
    if (!mesh)
        return;
    // With two sub-meshes, three materials draw sub-meshes 0, 1 and 1, while a single material
    // draws sub-mesh 0 alone. An empty slot is skipped.
    const int count = materials.empty() ? mesh->SubMeshCount() : static_cast<int>(materials.size());
    for (int index = 0; index < count; ++index)
    {
        const Ref<Material> material =
            materials.empty() ? &Material::BuiltIn(Shader::mc_Lit) : materials[index];
        settings.subMesh = std::min(index, mesh->SubMeshCount() - 1);
        if (material)
            Graphics::DrawMesh(*mesh, *material, GetTransform().LocalToWorld(), &properties, settings);
    }
}

Bounds SpriteRenderer::WorldBounds() const
{
    return Mesh::Quad().GetBounds().Transformed(QuadToWorld());
}

Matrix4 SpriteRenderer::QuadToWorld() const
{
    const Rect rect = sprite ? sprite->LocalRect() : Rect();
    return GetTransform().LocalToWorld() * TRS({rect.Center(), 0.0f}, {}, {rect.Size(), 1.0f});
}

void SpriteRenderer::Submit(DrawSettings settings)
{
    if (!sprite)
        return;
    const Material& material = MaterialOr(Shader::mc_Sprite);
    const Rect uv = sprite->UVRect();
    // The order decides who wins: this renderer's properties override the material, and the
    // sprite's own texture and region override both.
    m_Values = material;
    m_Values.Merge(properties);
    m_Values.SetTexture(Material::mc_MainTexture, sprite->GetTexture());
    // The shader multiplies by xy and then adds zw, so a region with u from 0.5 to 1 has size 0.5
    // and corner 0.5, and the quad's u of 0 to 1 lands on it.
    m_Values.SetVector(Material::mc_MainTextureTransform, Vector4(uv.Size(), uv.Min()));
    m_Values.SetColor(Material::mc_MainColor, color * m_Values.GetColor(Material::mc_MainColor));
    Graphics::DrawMesh(Mesh::Quad(), material, QuadToWorld(), &m_Values, settings);
}

Vector3 LineRenderer::WorldPoint(std::size_t index) const
{
    return worldSpace ? points[index] : TransformPoint(GetTransform().LocalToWorld(), points[index]);
}

Bounds LineRenderer::WorldBounds() const
{
    Bounds bounds{points.empty() ? GetTransform().Position() : WorldPoint(0)};
    for (std::size_t index = 1; index < points.size(); ++index)
        bounds.Encapsulate(WorldPoint(index));
    // The band can turn any way, so the box grows by half the greater width: widths 1 and 3 add
    // 1.5.
    bounds.extents += std::max(startWidth, endWidth) / 2.0f;
    return bounds;
}

void LineRenderer::Submit(DrawSettings settings)
{
    m_WorldPoints.resize(points.size());
    for (std::size_t index = 0; index < points.size(); ++index)
        m_WorldPoints[index] = WorldPoint(index);
    m_Band.Draw(m_WorldPoints, {startWidth, endWidth, startColor, endColor}, MaterialOr(Shader::mc_Sprite),
                properties, settings);
}

void LineRenderer::OnDestroy()
{
    Renderer::OnDestroy();
    m_Band.Release();
}

} // namespace Orvane::Engine
