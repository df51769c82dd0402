#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

#include <array>
#include <string>
#include <vector>

namespace Orvane::Engine
{

/// Up to four bones that move one vertex, by index into the renderer's bone list.
struct BoneWeight
{
    std::array<int, 4> bones{};
    std::array<float, 4> weights{};
};

/// One shape of a mesh: the offsets of its vertices at `frameWeight`.
struct BlendShape
{
    std::string name;
    float frameWeight = 100.0f;
    std::vector<Vector3> deltaPositions;
    std::vector<Vector3> deltaNormals;
    std::vector<Vector3> deltaTangents;
};

/// What bends a mesh: bone weights and bind poses by vertex and bone, and its blend shapes.
struct MeshRig
{
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4> bindPoses;
    std::vector<BlendShape> blendShapes;
};

/// Draws a mesh bent by its blend shapes and bones, on the processor: each draw bakes the shared mesh into a
/// mesh of the renderer's own. Without bones the mesh keeps its pose; a bone that is missing, or an index
/// beyond the list, leaves its share of a vertex where the shape put it.
class SkinnedMeshRenderer final : public Renderer
{
public:
    Ref<Mesh> sharedMesh;
    MeshRig rig;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;

    int BlendShapeCount() const { return static_cast<int>(rig.blendShapes.size()); }
    /// From 0 to the shape's frame weight; 0 for an index beyond the shapes.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    /// The current pose in the renderer's own space; the shared mesh must be readable.
    void BakeMesh(MeshData& baked) const;

    Bounds WorldBounds() const override;

private:
    void Submit(DrawSettings settings) override;

    std::vector<float> m_BlendWeights;
    Ref<Mesh> m_Baked;

    ORVANE_TYPE(SkinnedMeshRenderer, Renderer, sharedMesh, bones, rootBone)
};

} // namespace Orvane::Engine
