/*
 * Rebuilds a mesh with fewer triangles in three stages: unpack into independent triangles,
 * collapse them one at a time, weld the survivors into an indexed mesh. Simplify drives the
 * stages. The unpacked triangles hold copies of their corner data and no links to each other, so a
 * collapse finds its neighbours by comparing positions. Each collapse must be passed on to the
 * other triangles before the collapsing triangle changes itself. No state outlives a call.
 */
#include "kernel/world/MeshSimplifier.h"

#include "engine/base/Numeric.h"
#include "kernel/core/log/LogManager.h"

#include <algorithm>
#include <tuple>

namespace Orvane
{

using namespace Engine;
namespace
{

// Compared with squared lengths, which spares a square root: 1e-5 squared is 1e-10.
constexpr float mc_EpsilonSquared = MeshSimplifier::mc_Epsilon * MeshSimplifier::mc_Epsilon;
constexpr int mc_ChannelCount = 2;

bool Coincide(const Vector3& a, const Vector3& b)
{
    return LengthSquared(a - b) < mc_EpsilonSquared;
}

// Channel 0 is the first coordinate set and every other number the second, so callers stay below
// mc_ChannelCount.
std::vector<Vector2>& Channel(MeshData& data, int channel)
{
    return channel == 0 ? data.uvs : data.secondUVs;
}

const std::vector<Vector2>& Channel(const MeshData& data, int channel)
{
    return channel == 0 ? data.uvs : data.secondUVs;
}

// Moves position, normal and texture coordinates together, so a moved corner looks exactly like
// the one it joins. Only channels that both triangles carry are copied: the target never gains a
// channel, and one that the source lacks keeps its old value.
void CopyCorner(MeshSimplifier::Triangle& target, int targetCorner, const MeshSimplifier::Triangle& source,
                int sourceCorner)
{
    target.vertices[targetCorner] = source.vertices[sourceCorner];
    target.normals[targetCorner] = source.normals[sourceCorner];
    for (auto& [channel, coordinates] : target.uvs)
        if (const auto found = source.uvs.find(channel); found != source.uvs.end())
            coordinates[targetCorner] = found->second[sourceCorner];
}

} // namespace

float MeshSimplifier::Triangle::Perimeter() const
{
    return Length(vertices[1] - vertices[0]) + Length(vertices[2] - vertices[1]) +
           Length(vertices[0] - vertices[2]);
}

bool MeshSimplifier::Triangle::IsZero() const
{
    return Coincide(vertices[0], vertices[1]) || Coincide(vertices[1], vertices[2]) ||
           Coincide(vertices[0], vertices[2]);
}

// Passing one of the triangle's own corners works because that corner coincides with itself and is
// skipped. With corners at x = 0, 1 and 3 and `vertex` at 0, the squared distances left are 1 and
// 9, so the result is 1.
int MeshSimplifier::Triangle::GetClosestVertexIndex(const Vector3& vertex) const
{
    int closest = -1;
    float nearest = 0.0f;
    for (int corner = 0; corner < 3; ++corner)
    {
        const float distance = LengthSquared(vertices[corner] - vertex);
        if (distance < mc_EpsilonSquared)
            continue;
        if (closest < 0 || distance < nearest)
        {
            closest = corner;
            nearest = distance;
        }
    }
    return closest;
}

// An index outside 0 to 2 changes nothing, which also covers the -1 of GetClosestVertexIndex.
void MeshSimplifier::Triangle::UpdateVertex(int curVertexIndex, int newVertexIndex)
{
    if (curVertexIndex < 0 || curVertexIndex > 2 || newVertexIndex < 0 || newVertexIndex > 2)
        return;
    const Triangle source = *this;
    CopyCorner(*this, curVertexIndex, source, newVertexIndex);
}

// Matching is by exact equality, not by mc_Epsilon, so only corners holding the same coordinates
// follow a move. A triangle that also has a corner at the destination ends up with two equal
// corners, and IsZero then reports it.
bool MeshSimplifier::Triangle::UpdateVertex(const Triangle& srcTriangle, int srcVertexIndex,
                                            int newSrcVertexIndex)
{
    if (&srcTriangle == this || srcVertexIndex < 0 || srcVertexIndex > 2 || newSrcVertexIndex < 0 ||
        newSrcVertexIndex > 2)
        return false;
    for (int corner = 0; corner < 3; ++corner)
        if (vertices[corner] == srcTriangle.vertices[srcVertexIndex])
        {
            CopyCorner(*this, corner, srcTriangle, newSrcVertexIndex);
            return true;
        }
    return false;
}

std::vector<MeshSimplifier::Triangle> MeshSimplifier::ToTriangles(const Mesh& mesh)
{
    const MeshData& data = mesh.Data();
    const std::size_t count = data.positions.size();
    std::vector<Triangle> triangles;
    for (const SubMesh& subMesh : data.subMeshes)
    {
        if (subMesh.topology != Topology::Triangles)
            continue;
        // Leftover indices that do not fill a triangle are ignored: 8 indices give two triangles.
        // Adding to `first` instead of subtracting from the size keeps an empty list from wrapping
        // around.
        for (std::size_t first = 0; first + 2 < subMesh.indices.size(); first += 3)
        {
            const std::uint32_t corners[3] = {subMesh.indices[first], subMesh.indices[first + 1],
                                              subMesh.indices[first + 2]};
            // One index past the positions drops the whole triangle, before any array is read with
            // it.
            if (corners[0] >= count || corners[1] >= count || corners[2] >= count)
                continue;
            Triangle triangle;
            for (int corner = 0; corner < 3; ++corner)
            {
                triangle.vertices[corner] = data.positions[corners[corner]];
                triangle.normals[corner] =
                    data.normals.size() == count ? data.normals[corners[corner]] : Vector3(0.0f);
            }
            for (int channel = 0; channel < mc_ChannelCount; ++channel)
            {
                const std::vector<Vector2>& coordinates = Channel(data, channel);
                // A channel without one entry per position is left out of the map altogether, so
                // later steps see it as absent rather than as zeros.
                if (coordinates.size() != count)
                    continue;
                auto& target = triangle.uvs[channel];
                for (int corner = 0; corner < 3; ++corner)
                    target[corner] = coordinates[corners[corner]];
            }
            triangles.push_back(std::move(triangle));
        }
    }
    return triangles;
}

// Two triangles that share an edge and a normal have six corners but give four vertices and six
// indices. An empty list gives a mesh with one sub-mesh and no indices.
Ref<Mesh> MeshSimplifier::ToMesh(const std::vector<Triangle>& triangles)
{
    MeshData data;
    SubMesh subMesh;
    // The first stored vertex at each exact position; a corner there is welded when the normals agree.
    std::map<std::tuple<float, float, float>, std::uint32_t> firstAt;
    for (const Triangle& triangle : triangles)
        for (int corner = 0; corner < 3; ++corner)
        {
            const Vector3& position = triangle.vertices[corner];
            const auto key = std::tuple(position.x, position.y, position.z);
            const auto found = firstAt.find(key);
            if (found != firstAt.end() && Coincide(data.normals[found->second], triangle.normals[corner]))
            {
                subMesh.indices.push_back(found->second);
                continue;
            }
            const auto index = static_cast<std::uint32_t>(data.positions.size());
            // Does nothing when the position is already known with another normal, so later
            // corners there are still compared with the first vertex only.
            firstAt.emplace(key, index);
            data.positions.push_back(position);
            data.normals.push_back(triangle.normals[corner]);
            // Coordinates are added only along with a new vertex, which keeps them parallel to the
            // positions.
            for (const auto& [channel, coordinates] : triangle.uvs)
                Channel(data, channel).push_back(coordinates[corner]);
            subMesh.indices.push_back(index);
        }
    // A channel that only some triangles carried would not match the positions.
    for (int channel = 0; channel < mc_ChannelCount; ++channel)
        if (Channel(data, channel).size() != data.positions.size())
            Channel(data, channel).clear();
    data.subMeshes.push_back(std::move(subMesh));
    return Asset::Create<Mesh>(std::move(data));
}

// Sorts in place and returns the same vector. The sort is stable, so triangles of equal perimeter
// keep their order and the result is repeatable.
std::vector<MeshSimplifier::Triangle>& MeshSimplifier::SortByPerimeter(std::vector<Triangle>& triangles)
{
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.Perimeter() < b.Perimeter(); });
    return triangles;
}

Ref<Mesh> MeshSimplifier::Simplify(Ref<Mesh> mesh, float quality)
{
    if (!mesh || !mesh->IsReadable() || mesh->Data().normals.size() != mesh->Data().positions.size())
    {
        LogManager::Error("MeshSimplifier needs a readable mesh with one normal per vertex: " +
                          (mesh ? mesh->Name() : std::string("null")));
        return nullptr;
    }
    std::vector<Triangle> triangles = ToTriangles(*mesh);
    // Rounded down and kept from going negative: 5 triangles at quality 0.5 give a target of 2.
    // The count is that of the unpacked triangles, without those that ToTriangles skipped.
    const std::size_t target = static_cast<std::size_t>(
        std::max<std::int64_t>(0, FloorToInt<std::int64_t>(static_cast<double>(triangles.size()) * quality)));
    std::size_t step = 0;
    while (triangles.size() > target)
    {
        // Sorting on every pass would be costly, so the order is refreshed only when the step
        // count is a multiple of the remaining count. Starting at 10 triangles and losing 2 a
        // pass, it sorts at step 0 and again at step 4, when 2 are left. The divisor cannot be 0,
        // since the loop needs more triangles than the target.
        if (step % triangles.size() == 0)
            SortByPerimeter(triangles);
        Triangle& first = triangles.front();
        const int closest = first.GetClosestVertexIndex(first.vertices[0]);
        // Without a corner to collapse onto, the triangle is zero already and goes below.
        if (closest >= 0)
        {
            // The others go first because they are matched against the old position of corner 0,
            // which the update of `first` overwrites.
            for (std::size_t other = 1; other < triangles.size(); ++other)
                triangles[other].UpdateVertex(first, 0, closest);
            first.UpdateVertex(0, closest);
        }
        // Removes `first`, whose corner 0 now equals another, and each neighbour flattened by the
        // same move, so one pass can end below the target. The reference `first` must not be used
        // after this.
        std::erase_if(triangles, [](const Triangle& triangle) { return triangle.IsZero(); });
        ++step;
    }
    const std::string name = mesh->Name();
    // The triangles hold copies by now, so the input can be emptied before the new mesh is built.
    mesh->Edit().Clear();
    const Ref<Mesh> simplified = ToMesh(triangles);
    simplified->SetName(name);
    return simplified;
}

} // namespace Orvane
