/*
 * Merges skinned and plain mesh renderers into one skinned mesh with a sub-mesh per material, and
 * builds chains of simplified meshes for levels of detail. Combining runs in two steps: sources
 * are filtered and grouped by shared material, then each group's vertices, weights and bones are
 * appended in world space and the result is handed to the target renderer. Source renderers are
 * destroyed as soon as they have been copied, so a source cannot be combined twice. The detail
 * chain works on clones and leaves its input mesh alone.
 */
#include "kernel/world/MeshCombiner.h"

#include "engine/math/Matrix.h"
#include "kernel/core/extensions/SceneObjectExtension.h"
#include "kernel/world/MeshSimplifier.h"
#include "kernel/world/MeshUtils.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>

namespace Orvane
{

using namespace Engine;
namespace
{

/// What the sources of all groups add up to: one bone list, its weights and bind poses, and the geometry.
struct Merged
{
    // Three pairs stay parallel: `rig.boneWeights` with `data.positions`, `rig.bindPoses` with
    // `bones`, and `materials` with `data.subMeshes`. Whatever appends to one must append as many
    // to its partner.
    MeshData data;
    MeshRig rig;
    std::vector<Ref<Transform>> bones;
    std::vector<Ref<Material>> materials;
};

bool Readable(const Ref<Mesh>& mesh)
{
    // A non-empty sub-mesh list is what lets `AppendGeometry` call `front()` unchecked.
    return mesh && mesh->IsReadable() && !mesh->Data().positions.empty() && !mesh->Data().subMeshes.empty();
}

/// Appends the geometry of `mesh`'s first sub-mesh, moved into the world by `toWorld`, to sub-mesh `subMesh`.
void AppendGeometry(Merged& merged, const Mesh& mesh, const Matrix4& toWorld, std::size_t subMesh)
{
    const MeshData& source = mesh.Data();
    MeshData& target = merged.data;
    // Taken before any vertex is added: with 100 vertices already merged, source index 5 becomes
    // 105.
    const auto offset = static_cast<std::uint32_t>(target.positions.size());
    const std::size_t count = source.positions.size();
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale,
    // where `toWorld` itself would tilt them.
    const Matrix4 normalMatrix = glm::inverseTranspose(toWorld);
    for (std::size_t vertex = 0; vertex < count; ++vertex)
    {
        target.positions.push_back(TransformPoint(toWorld, source.positions[vertex]));
        // A source without a full set of normals or UVs contributes zeros, so that both lists keep
        // one entry per merged vertex.
        const Vector3 normal = source.normals.size() == count ? source.normals[vertex] : Vector3(0.0f);
        target.normals.push_back(NormalizeSafe(TransformDirection(normalMatrix, normal)));
        target.uvs.push_back(source.uvs.size() == count ? source.uvs[vertex] : Vector2(0.0f));
    }
    for (const std::uint32_t index : source.subMeshes.front().indices)
        if (index < count)
            target.subMeshes[subMesh].indices.push_back(offset + index);
}

bool Usable(const SkinnedMeshRenderer& renderer)
{
    // One weight per vertex keeps the merged weights aligned with the positions, and a bind pose
    // for each bone keeps the loop in `AppendGroup` within range. Surplus bind poses are ignored.
    return Readable(renderer.sharedMesh) &&
           renderer.rig.boneWeights.size() == renderer.sharedMesh->Data().positions.size() &&
           renderer.rig.bindPoses.size() >= renderer.bones.size();
}

void AppendGroup(Merged& merged, const MeshCombiner::MeshDataElement& group)
{
    const std::size_t subMesh = merged.data.subMeshes.size();
    merged.data.subMeshes.emplace_back();
    merged.materials.push_back(group.material);
    for (const Ref<SkinnedMeshRenderer>& renderer : group.skinnedMeshes)
    {
        // Weights index the merged bone list, so they shift by the bones already there: after a
        // source with 20 bones, bone 3 of the next one becomes 23. Bones shared by several sources
        // are listed again for each.
        const int offset = static_cast<int>(merged.bones.size());
        for (BoneWeight weight : renderer->rig.boneWeights)
        {
            for (int& bone : weight.bones)
                bone += offset;
            merged.rig.boneWeights.push_back(weight);
        }
        // The vertices are stored in world space, while the source's bind poses expect its mesh
        // space. Multiplying by this matrix first takes a vertex back there, so the original pose
        // still applies.
        const Matrix4 worldToLocal = renderer->GetTransform().WorldToLocal();
        for (std::size_t bone = 0; bone < renderer->bones.size(); ++bone)
        {
            merged.bones.push_back(renderer->bones[bone]);
            merged.rig.bindPoses.push_back(renderer->rig.bindPoses[bone] * worldToLocal);
        }
        AppendGeometry(merged, *renderer->sharedMesh, renderer->GetTransform().LocalToWorld(), subMesh);
        // Only after weights, bones, bind poses and geometry have been read, since all of them are
        // reached through the renderer.
        DestroyNow(renderer);
    }
    for (const Ref<MeshRenderer>& renderer : group.meshes)
    {
        // A plain mesh becomes rigidly skinned: its own transform joins as a bone, and every
        // vertex follows it with full weight. At the moment of combining, bind pose and transform
        // cancel out, so nothing moves; later motion of the transform carries the vertices along.
        const int bone = static_cast<int>(merged.bones.size());
        BoneWeight rigid;
        rigid.bones = {bone, bone, bone, bone};
        rigid.weights = {1.0f, 0.0f, 0.0f, 0.0f};
        merged.rig.boneWeights.insert(merged.rig.boneWeights.end(), renderer->mesh->Data().positions.size(),
                                      rigid);
        merged.bones.push_back(&renderer->GetTransform());
        merged.rig.bindPoses.push_back(renderer->GetTransform().WorldToLocal());
        AppendGeometry(merged, *renderer->mesh, renderer->GetTransform().LocalToWorld(), subMesh);
        DestroyNow(renderer);
    }
}

Ref<SkinnedMeshRenderer> Apply(Ref<SkinnedMeshRenderer> target,
                               std::span<const MeshCombiner::MeshDataElement> groups)
{
    // Without usable sources the target keeps its present mesh, and without a target no source is
    // destroyed.
    if (!target || groups.empty())
        return target;
    Merged merged;
    for (const MeshCombiner::MeshDataElement& group : groups)
        AppendGroup(merged, group);
    const Ref<Mesh> mesh = Asset::Create<Mesh>(std::move(merged.data));
    std::string name = target->Owner().Name();
    // Removes every occurrence, 7 being the length of "(Clone)": "Hero(Clone)(Clone)" becomes
    // "Hero".
    for (std::size_t clone = name.find("(Clone)"); clone != std::string::npos; clone = name.find("(Clone)"))
        name.erase(clone, 7);
    mesh->SetName(name);
    target->sharedMesh = mesh;
    target->materials = std::move(merged.materials);
    target->bones = std::move(merged.bones);
    target->rig.boneWeights = std::move(merged.rig.boneWeights);
    target->rig.bindPoses = std::move(merged.rig.bindPoses);
    // Blend shapes the target held before belong to its former vertices and would not fit the new
    // mesh.
    target->rig.blendShapes.clear();
    return target;
}

/// The sources grouped by shared material, in order of first appearance, skinned renderers first.
std::vector<MeshCombiner::MeshDataElement> Group(std::span<const Ref<SkinnedMeshRenderer>> skinnedMeshes,
                                                 std::span<const Ref<MeshRenderer>> meshes,
                                                 const Ref<Material>* only)
{
    std::vector<MeshCombiner::MeshDataElement> groups;
    const auto groupOf = [&](const Ref<Material>& material) -> MeshCombiner::MeshDataElement* {
        // `only` is a pointer so that "no filter" differs from "no material": null accepts every
        // source, while a pointer to a null reference accepts just the sources without a material.
        if (only != nullptr && material != *only)
            return nullptr;
        for (MeshCombiner::MeshDataElement& group : groups)
            if (group.material == material)
                return &group;
        groups.push_back({material, {}, {}});
        // Valid only until the next group is added, which may move the vector's storage; the
        // callers below use it at once.
        return &groups.back();
    };
    for (const Ref<SkinnedMeshRenderer>& renderer : skinnedMeshes)
        if (renderer && Usable(*renderer))
            if (MeshCombiner::MeshDataElement* group = groupOf(renderer->SharedMaterial()))
                group->skinnedMeshes.push_back(renderer);
    for (const Ref<MeshRenderer>& renderer : meshes)
        if (renderer && Readable(renderer->mesh))
            if (MeshCombiner::MeshDataElement* group = groupOf(renderer->SharedMaterial()))
                group->meshes.push_back(renderer);
    return groups;
}

} // namespace

Ref<SkinnedMeshRenderer> MeshCombiner::ConbineAndConvertGameObject(Ref<SceneObject> go, bool includeInactive)
{
    if (!go)
        return nullptr;
    const Inactive inactive = includeInactive ? Inactive::Include : Inactive::Skip;
    const std::vector<Ref<SkinnedMeshRenderer>> skinned =
        go->GetComponentsInChildren<SkinnedMeshRenderer>(inactive);
    std::vector<Ref<MeshRenderer>> meshes;
    for (const Ref<MeshRenderer>& renderer : go->GetComponentsInChildren<MeshRenderer>(inactive))
        if (includeInactive || renderer->IsEnabled())
            meshes.push_back(renderer);
    // Added after the sources are gathered, so the new renderer is not among those to be merged
    // and destroyed.
    const Ref<SkinnedMeshRenderer> target = go->AddComponent<SkinnedMeshRenderer>();
    return Combine(target, skinned, meshes);
}

Ref<SkinnedMeshRenderer> MeshCombiner::Combine(Ref<SkinnedMeshRenderer> target,
                                               std::span<const Ref<SkinnedMeshRenderer>> skinnedMeshes,
                                               std::span<const Ref<MeshRenderer>> meshes)
{
    return Apply(target, Group(skinnedMeshes, meshes, nullptr));
}

Ref<SkinnedMeshRenderer> MeshCombiner::Combine(Ref<SkinnedMeshRenderer> target,
                                               std::span<const Ref<SkinnedMeshRenderer>> skinnedMeshes,
                                               std::span<const Ref<MeshRenderer>> meshes,
                                               Ref<Material> mainMaterial)
{
    return Apply(target, Group(skinnedMeshes, meshes, &mainMaterial));
}

std::vector<Ref<Mesh>> MeshLodGenerator::GenerateLOD(Ref<Mesh> mesh, int lods, std::span<const float> quality)
{
    std::vector<Ref<Mesh>> chain;
    if (!mesh)
        return chain;
    // The shorter of the two decides: 4 levels with 3 qualities give 3 meshes, and a count of zero
    // or less gives none.
    const int levels = std::min(lods, static_cast<int>(quality.size()));
    for (int level = 0; level < levels; ++level)
    {
        Ref<Mesh> copy = MeshUtils::Clone(mesh);
        // A failed clone leaves its level out, so a mesh's place in the chain can be lower than
        // the level in its name.
        if (!copy)
            continue;
        // Each level is simplified from a fresh copy of the original, not from the level before. A
        // quality of 1 or more keeps the full copy, as does a simplification that returns null.
        if (quality[static_cast<std::size_t>(level)] < 1.0f)
            if (const Ref<Mesh> simplified =
                    MeshSimplifier::Simplify(copy, quality[static_cast<std::size_t>(level)]))
            {
                Destroy(copy);
                copy = simplified;
            }
        copy->SetName(fmt::format("{0}_Lod{1}", mesh->Name(), level));
        chain.push_back(copy);
    }
    return chain;
}

std::vector<Ref<Mesh>> MeshLodGenerator::GenerateLOD(Ref<Mesh> mesh, int lods, const Curve& qualityCurve)
{
    std::vector<float> quality;
    // The clamp matters because a negative count would turn into a huge unsigned size.
    quality.reserve(static_cast<std::size_t>(std::max(lods, 0)));
    for (int level = 0; level < lods; ++level)
        quality.push_back(qualityCurve.Evaluate(static_cast<float>(level) / static_cast<float>(lods)));
    return GenerateLOD(mesh, lods, quality);
}

} // namespace Orvane
