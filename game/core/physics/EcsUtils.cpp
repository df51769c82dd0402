/*
 * Stateless maths, animation timing and collision helpers used by the physics code. The largest
 * path turns a mesh into a collider: CreateCollider hands the mesh to GeometryOf, which fits the
 * requested shape from the bounds, the raw vertices or the first triangles, and the result goes to
 * ColliderShape::Create. Input that cannot form the shape ends in an exception, whereas the
 * trigger queries answer false when there is no leaf. The two frame functions work as a pair, one
 * giving the index that the other takes.
 */
#include "game/core/physics/EcsUtils.h"

#include "engine/base/Numeric.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float Epsilon = 1e-5f;

// Returns null both for an empty blob and for a key that yields no leaf, so callers have one check
// to make.
const SurfaceMaterial* LeafMaterial(const ColliderBlob& collider, ColliderKey key)
{
    const ColliderShape* const leaf = collider ? collider->Leaf(key) : nullptr;
    return leaf ? &leaf->GetMaterial() : nullptr;
}

// Counts across submesh borders, so the two triangles of a quad may sit in different submeshes.
// The result is shorter than count when the mesh runs out, which the caller has to check.
std::vector<std::uint32_t> FirstIndices(const MeshData& data, std::size_t count)
{
    std::vector<std::uint32_t> indices;
    for (const SubMesh& subMesh : data.subMeshes)
    {
        if (subMesh.topology != Topology::Triangles)
            continue;
        for (std::uint32_t index : subMesh.indices)
        {
            if (indices.size() == count)
                return indices;
            indices.push_back(index);
        }
    }
    return indices;
}

const Vector3& VertexAt(const MeshData& data, std::uint32_t index)
{
    if (index >= data.positions.size())
        throw std::invalid_argument("A triangle index of the mesh lies beyond its vertices.");
    return data.positions[index];
}

// The longest extent gives the axis and the middle one the radius. Extents (1, 3, 2) give axis y
// and radius 2, with end points 1 below and above the centre, so the caps still reach 3.
CapsuleGeometry CapsuleOf(const Bounds& bounds)
{
    const Vector3& e = bounds.extents;
    const float largest = std::max({e.x, e.y, e.z});
    const float smallest = std::min({e.x, e.y, e.z});
    // Exact float comparison works here because std::max returns one of the inputs unchanged. On a
    // tie x wins over y, and y over z.
    const int axis = e.x == largest ? 0 : e.y == largest ? 1 : 2;
    float radius = e.y;
    if (e.x != largest && e.x != smallest)
        radius = e.x;
    else if ((e.y == smallest && e.x != smallest) || axis == 1)
        radius = e.z;
    Vector3 vertex0 = bounds.center;
    Vector3 vertex1 = bounds.center;
    // Pulling each end in by the radius keeps the rounded caps within the longest extent; equal
    // extents collapse both ends onto the centre, making a sphere.
    vertex0[axis] -= largest - radius;
    vertex1[axis] += largest - radius;
    return {vertex0, vertex1, radius};
}

QuadGeometry QuadOf(const MeshData& data)
{
    const std::vector<std::uint32_t> t = FirstIndices(data, 6);
    if (t.size() < 6)
        throw std::invalid_argument("A quad needs two triangles of the mesh.");
    const auto inSecond = [&](std::uint32_t index) {
        return index == t[3] || index == t[4] || index == t[5];
    };
    std::array<std::uint32_t, 4> corners{};
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (inSecond(t[i]))
            continue;
        // Starts from the corner the second triangle lacks and puts its neighbours on either side,
        // keeping the first triangle's winding. Indices 0 1 2, 2 1 3 become 2 0 1 and then 3,
        // which walks the outline instead of crossing it.
        corners = {t[(i + 2) % 3], t[i], t[(i + 1) % 3], 0};
        break;
    }
    for (std::size_t i = 3; i < 6; ++i)
    {
        if (t[i] != corners[0] && t[i] != corners[1] && t[i] != corners[2])
        {
            corners[3] = t[i];
            break;
        }
    }
    QuadGeometry quad;
    for (std::size_t i = 0; i < corners.size(); ++i)
        quad.vertices[i] = VertexAt(data, corners[i]);
    return quad;
}

ColliderGeometry GeometryOf(const Mesh& mesh, ColliderKind type)
{
    const MeshData& data = mesh.Data();
    switch (type)
    {
    case ColliderKind::Convex:
        return HullGeometry{data.positions};
    case ColliderKind::Sphere:
    {
        const Bounds& bounds = mesh.GetBounds();
        return SphereGeometry{bounds.center,
                              std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z})};
    }
    case ColliderKind::Capsule:
        return CapsuleOf(mesh.GetBounds());
    case ColliderKind::Triangle:
        if (data.positions.size() < 3)
            throw std::invalid_argument("A triangle needs three vertices of the mesh.");
        // Takes the first three vertices as stored and ignores the index list, unlike the quad.
        return TriangleGeometry{{data.positions[0], data.positions[1], data.positions[2]}};
    case ColliderKind::Quad:
        return QuadOf(data);
    case ColliderKind::Box:
    {
        const Bounds& bounds = mesh.GetBounds();
        return BoxGeometry{.center = bounds.center, .size = bounds.Size()};
    }
    default:
        throw std::logic_error("A collider of this kind is not made from a mesh.");
    }
}

} // namespace

bool EcsUtils::IsEqual(const Vector3& a, const Vector3& b)
{
    return std::abs(a.x - b.x) <= Epsilon && std::abs(a.y - b.y) <= Epsilon && std::abs(a.z - b.z) <= Epsilon;
}

// Time outside 0 to 1 is clamped, and the ends are returned directly so that they are exact, free
// of rounding.
Vector3 EcsUtils::Lerp(const Vector3& origin, const Vector3& terminus, float time)
{
    if (time <= 0.0f)
        return origin;
    if (time >= 1.0f)
        return terminus;
    return origin + (terminus - origin) * time;
}

// Splits a 0 to 1 position over count keys into a key and the fraction towards the next. With
// count 4 and percent 0.5 the position is 1.5, giving index 1 and lerp 0.5. At percent 1 the index
// is already the last key, so index + 1 needs a bound.
void EcsUtils::CalculateLerpIndex(float percent, int count, int& index, float& lerp)
{
    const auto last = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) - 1u);
    const float position = static_cast<float>(last) * percent;
    index = FloorToInt(position);
    lerp = position - static_cast<float>(index);
}

// The divisor sampleRate is the duration of one frame, not a number of frames per second.
int EcsUtils::CalculateFrameIndex(float currentTime, float sampleRate)
{
    return Saturate<int>(currentTime / sampleRate);
}

// Gives the progress through the frame as a fraction, not in time units: frame 2, time 0.625 and
// sampleRate 0.25 give 0.5. It is not clamped, so a frameIndex that doesn't match the time yields
// values outside 0 to 1.
float EcsUtils::CalculateTimeOffset(int frameIndex, float currentTime, float sampleRate)
{
    const float start = static_cast<float>(frameIndex) * sampleRate;
    const float elapsed = currentTime - start;
    const float rate = 1.0f / sampleRate;
    return rate * elapsed;
}

// Expects the radius already squared, which avoids a square root; a distance of exactly the radius
// counts as a hit.
bool EcsUtils::CheckCollisionBySphere(const Vector3& pos1, const Vector3& pos2, float radiusSqr)
{
    const Vector3 d = pos1 - pos2;
    return (d.x * d.x + d.y * d.y) + d.z * d.z <= radiusSqr;
}

bool EcsUtils::CheckCollisionBySphereNoY(const Vector3& pos1, const Vector3& pos2, float radiusSqr)
{
    const Vector3 d = pos1 - pos2;
    return d.x * d.x + d.z * d.z <= radiusSqr;
}

bool EcsUtils::CheckTriggerByConvex(const ColliderBlob& collider, ColliderKey key)
{
    const SurfaceMaterial* const material = LeafMaterial(collider, key);
    return material && material->IsTrigger();
}

bool EcsUtils::CheckTriggerByConvexTags(const ColliderBlob& collider, ColliderKey key, int tags)
{
    const SurfaceMaterial* const material = LeafMaterial(collider, key);
    // One shared bit is enough. The cast keeps the low eight bits of tags, so a value of 256
    // matches nothing.
    return material && (material->customTags & static_cast<std::uint8_t>(tags)) != 0;
}

ColliderBlob EcsUtils::CreateCollider(const Mesh* mesh, ColliderKind type)
{
    if (!mesh)
        throw std::invalid_argument("There is no mesh to make a collider of.");
    return ColliderShape::Create(GeometryOf(*mesh, type));
}

// Angles are in radians and turn about the fixed x axis first, then y, then z. They are combined
// into one quaternion, with axis as its vector part and w as its scalar.
Vector3 EcsUtils::RotateAroundPivot(const Vector3& point, const Vector3& pivot, const Vector3& angles)
{
    const Vector3 half = angles * 0.5f;
    const Vector3 s(std::sin(half.x), std::sin(half.y), std::sin(half.z));
    const Vector3 k(std::cos(half.x), std::cos(half.y), std::cos(half.z));
    const Vector3 axis(s.x * k.y * k.z - s.y * s.z * k.x, s.y * k.x * k.z + s.x * s.z * k.y,
                       s.z * k.x * k.y - s.x * s.y * k.z);
    const float w = k.x * k.y * k.z + s.y * s.z * s.x;
    const Vector3 v = point - pivot;
    // This short form of the quaternion rotation holds for unit length, which the sines and
    // cosines above ensure.
    const Vector3 t = 2.0f * Cross(axis, v);
    return pivot + (v + w * t + Cross(axis, t));
}

// Reads the scale from the lengths of the first three columns, so a mirrored axis still comes out
// positive.
Vector3 EcsUtils::Scale(const Matrix4& matrix)
{
    const auto length = [](const glm::vec4& column) {
        return std::sqrt((column.x * column.x + column.y * column.y) + column.z * column.z);
    };
    return {length(matrix[0]), length(matrix[1]), length(matrix[2])};
}

} // namespace Orvane
