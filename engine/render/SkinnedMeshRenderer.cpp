/*
 * Bends the shared mesh on the processor and draws the result. Submit bakes into a mesh that the
 * renderer keeps between draws, then draws that once per material. BakeMesh adds the blend shapes
 * to the resting vertices first and moves the sum by the bones after, since the bone matrices
 * expect vertices in the bind pose. WorldBounds reads the kept mesh, so it follows the last draw.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Orvane::Engine
{

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_BlendWeights.size()
               ? m_BlendWeights[static_cast<std::size_t>(index)]
               : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (index < 0 || index >= BlendShapeCount())
        return;
    // The weights grow only here, so until a first call they may be fewer than the shapes, and
    // readers must check both counts. New entries start at 0.
    m_BlendWeights.resize(rig.blendShapes.size(), 0.0f);
    m_BlendWeights[static_cast<std::size_t>(index)] = weight;
}

void SkinnedMeshRenderer::BakeMesh(MeshData& baked) const
{
    if (!sharedMesh)
    {
        baked.Clear();
        return;
    }
    baked = sharedMesh->Data();
    for (std::size_t shape = 0; shape < rig.blendShapes.size() && shape < m_BlendWeights.size(); ++shape)
    {
        const BlendShape& blend = rig.blendShapes[shape];
        // A weight of 50 at a frame weight of 100 adds half of each offset. A frame weight of 0
        // turns the shape off instead of dividing by zero.
        const float share = blend.frameWeight != 0.0f ? m_BlendWeights[shape] / blend.frameWeight : 0.0f;
        if (share == 0.0f)
            continue;
        for (std::size_t vertex = 0; vertex < baked.positions.size() && vertex < blend.deltaPositions.size();
             ++vertex)
            baked.positions[vertex] += blend.deltaPositions[vertex] * share;
        for (std::size_t vertex = 0; vertex < baked.normals.size() && vertex < blend.deltaNormals.size();
             ++vertex)
            baked.normals[vertex] += blend.deltaNormals[vertex] * share;
    }
    // Bones need one weight entry per vertex; otherwise the mesh keeps the pose that the shapes
    // gave it.
    if (bones.empty() || rig.boneWeights.size() != baked.positions.size())
        return;

    const Matrix4 toLocal = GetTransform().WorldToLocal();
    std::vector<std::optional<Matrix4>> skins(bones.size());
    for (std::size_t bone = 0; bone < bones.size(); ++bone)
    {
        // Read from the right: mesh to bone by the bind pose, bone to world, then world to the
        // renderer's space, because Submit applies LocalToWorld when drawing. An entry left empty
        // marks a bone that cannot move anything.
        if (bones[bone] && bone < rig.bindPoses.size())
            skins[bone] = toLocal * bones[bone]->LocalToWorld() * rig.bindPoses[bone];
    }
    for (std::size_t vertex = 0; vertex < baked.positions.size(); ++vertex)
    {
        const BoneWeight& weight = rig.boneWeights[vertex];
        const Vector4 rest(baked.positions[vertex], 1.0f);
        Vector3 moved(0.0f);
        float total = 0.0f;
        for (std::size_t slot = 0; slot < weight.bones.size(); ++slot)
        {
            const int bone = weight.bones[slot];
            if (weight.weights[slot] == 0.0f || bone < 0 || static_cast<std::size_t>(bone) >= skins.size())
                continue;
            const auto& skin = skins[static_cast<std::size_t>(bone)];
            if (!skin)
                continue;
            moved += Vector3(*skin * rest) * weight.weights[slot];
            // Only bones that took part count: with 0.75 on a present bone and 0.25 on a missing
            // one, a quarter of the unmoved position remains.
            total += weight.weights[slot];
        }
        // The share of missing bones stays where the shapes put it.
        baked.positions[vertex] = moved + baked.positions[vertex] * (1.0f - total);
    }
    if (!baked.normals.empty())
        baked.RecalculateNormals();
}

Bounds SkinnedMeshRenderer::WorldBounds() const
{
    const Ref<Mesh> shown = m_Baked ? m_Baked : sharedMesh;
    return (shown ? shown->GetBounds() : Bounds()).Transformed(GetTransform().LocalToWorld());
}

void SkinnedMeshRenderer::Submit(DrawSettings settings)
{
    if (!sharedMesh || !sharedMesh->IsReadable())
        return;
    if (!m_Baked)
        m_Baked = Asset::Create<Mesh>();
    BakeMesh(m_Baked->Edit());
    const int count = materials.empty() ? m_Baked->SubMeshCount() : static_cast<int>(materials.size());
    for (int index = 0; index < count; ++index)
    {
        const Ref<Material> material =
            materials.empty() ? &Material::BuiltIn(Shader::mc_Lit) : materials[index];
        // Surplus materials draw the last sub-mesh again: three materials on two sub-meshes draw
        // 0, 1 and 1.
        settings.subMesh = std::min(index, m_Baked->SubMeshCount() - 1);
        if (material)
            Graphics::DrawMesh(*m_Baked, *material, GetTransform().LocalToWorld(), &properties, settings);
    }
}

} // namespace Orvane::Engine
