#pragma once

#include "engine/math/Curve.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <span>
#include <vector>

namespace Orvane
{

/// Merges the skinned and plain mesh renderers of a hierarchy into one skinned renderer, so that a composed
/// model draws in few calls and still bends with its bones. A plain part becomes a rigid part driven by one
/// bone, its former transform. The merged sources are destroyed; a source without a readable mesh, or a
/// skinned one without a weight per vertex and a bind pose per bone, is left alone. Main thread only.
class MeshCombiner
{
public:
    /// The sources of one shared material.
    struct MeshDataElement
    {
        Engine::Ref<Engine::Material> material;
        std::vector<Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMeshes;
        std::vector<Engine::Ref<Engine::MeshRenderer>> meshes;
    };

    MeshCombiner() = delete;

    /// Adds a skinned renderer to `go` and combines every renderer of `go` and its descendants into it;
    /// inactive objects and disabled renderers only with `includeInactive`.
    static Engine::Ref<Engine::SkinnedMeshRenderer> ConbineAndConvertGameObject(
        Engine::Ref<Engine::SceneObject> go, bool includeInactive);

    /// One sub-mesh and one material for each shared material, in order of first appearance, over one bone
    /// list; the mesh is named after the target's object without "(Clone)". Without a source the target is
    /// returned unchanged.
    static Engine::Ref<Engine::SkinnedMeshRenderer> Combine(
        Engine::Ref<Engine::SkinnedMeshRenderer> target,
        std::span<const Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMeshes,
        std::span<const Engine::Ref<Engine::MeshRenderer>> meshes);

    /// Only the sources of `mainMaterial`, as one sub-mesh; the others are left in place.
    static Engine::Ref<Engine::SkinnedMeshRenderer> Combine(
        Engine::Ref<Engine::SkinnedMeshRenderer> target,
        std::span<const Engine::Ref<Engine::SkinnedMeshRenderer>> skinnedMeshes,
        std::span<const Engine::Ref<Engine::MeshRenderer>> meshes,
        Engine::Ref<Engine::Material> mainMaterial);
};

/// Chains of level-of-detail meshes: copies of one mesh, simplified to a fraction of its triangles.
class MeshLodGenerator
{
public:
    MeshLodGenerator() = delete;

    /// Mesh i is a copy named "<name>_Lod<i>", simplified with `quality[i]` when that is below 1. Levels
    /// without a quality entry are left out; nothing for a missing mesh.
    static std::vector<Engine::Ref<Engine::Mesh>> GenerateLOD(Engine::Ref<Engine::Mesh> mesh, int lods,
                                                              std::span<const float> quality);

    /// The quality of level i is the curve at i / `lods`.
    static std::vector<Engine::Ref<Engine::Mesh>> GenerateLOD(Engine::Ref<Engine::Mesh> mesh, int lods,
                                                              const Engine::Curve& qualityCurve);
};

} // namespace Orvane
