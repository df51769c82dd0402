#pragma once

#include "engine/render/Mesh.h"

#include <array>
#include <map>
#include <vector>

namespace Orvane
{

/// Reduces a mesh to a fraction of its triangles by collapsing the smallest triangle again and again: one
/// corner moves onto its nearest other corner, every triangle sharing that corner's position follows, and
/// the triangles that collapse are dropped. A plain greedy scheme for occasional use on small meshes; its
/// cost grows with the square of the triangle count. Main thread only.
class MeshSimplifier
{
public:
    /// Two points closer than this coincide.
    static constexpr float mc_Epsilon = 1e-5f;

    /// One triangle with copies of its corners' data; texture coordinates by channel (0 and 1).
    struct Triangle
    {
        std::array<Engine::Vector3, 3> vertices{};
        std::array<Engine::Vector3, 3> normals{};
        std::map<int, std::array<Engine::Vector2, 3>> uvs;

        float Perimeter() const;

        /// Two corners coincide.
        bool IsZero() const;

        /// The nearest corner that does not coincide with `vertex`, the lowest index on a tie; −1 when all
        /// do.
        int GetClosestVertexIndex(const Engine::Vector3& vertex) const;

        /// Corner `curVertexIndex` takes the data of corner `newVertexIndex`.
        void UpdateVertex(int curVertexIndex, int newVertexIndex);

        /// For another triangle: its first corner exactly at `srcTriangle`'s corner `srcVertexIndex` takes
        /// the data of `srcTriangle`'s corner `newSrcVertexIndex`; true when one did.
        bool UpdateVertex(const Triangle& srcTriangle, int srcVertexIndex, int newSrcVertexIndex);
    };

    MeshSimplifier() = delete;

    /// A new mesh of about `quality` × the input's triangles, named as the input, which is left empty. A
    /// quality of 1 or more only welds, one of 0 or less removes every triangle. Null, with an error and the
    /// input untouched, for a mesh that cannot be read or lacks one normal per vertex.
    static Engine::Ref<Engine::Mesh> Simplify(Engine::Ref<Engine::Mesh> mesh, float quality);

    /// The triangles of every sub-mesh.
    static std::vector<Triangle> ToTriangles(const Engine::Mesh& mesh);

    /// A mesh with corners of equal position and normal welded, in one sub-mesh.
    static Engine::Ref<Engine::Mesh> ToMesh(const std::vector<Triangle>& triangles);

    /// By ascending perimeter.
    static std::vector<Triangle>& SortByPerimeter(std::vector<Triangle>& triangles);
};

} // namespace Orvane
