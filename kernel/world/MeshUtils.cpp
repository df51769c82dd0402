/*
 * Builds quads as plain vertex, coordinate and index arrays, and adds a few mesh helpers and a
 * timed debug shape. Whole batch quads are written by FillQuadMeshParameter alone:
 * AddQuadMeshParameter makes room in a mesh and calls it, and CreateQuadMesh starts from no mesh
 * at all. Later texture changes go through the same WriteUVs, so both keep one corner order.
 * Rotations come from a shared table of whole degrees, filled on first use.
 */
#include "kernel/world/MeshUtils.h"

#include "engine/base/Numeric.h"
#include "engine/base/Text.h"
#include "engine/math/Rotation.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderers.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/core/time/TimerManager.h"

#include <array>
#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr int mc_Degrees = 360;
constexpr int mc_QuadVertices = 4;
constexpr int mc_QuadIndices = 6;
constexpr std::string_view mc_PositionFormat = "F2";

// One turn about the up axis for each whole degree, the index being the angle. `filled` is set
// after the last entry; there is no lock.
struct RotationCache
{
    std::array<Quaternion, mc_Degrees> rotations;
    bool filled = false;
};

RotationCache& Cache()
{
    static RotationCache cache;
    return cache;
}

// Checks no bounds, so the caller must have made sure that the quad exists. With uv00 (0, 0) and
// uv11 (0.5, 1) the four entries become (0.5, 1), (0, 1), (0, 0) and (0.5, 0).
void WriteUVs(std::span<Vector2> uvs, int index, Vector2 uv00, Vector2 uv11)
{
    const std::size_t first = static_cast<std::size_t>(index) * mc_QuadVertices;
    uvs[first] = {uv11.x, uv11.y};
    uvs[first + 1] = {uv00.x, uv11.y};
    uvs[first + 2] = {uv00.x, uv00.y};
    uvs[first + 3] = {uv11.x, uv00.y};
}

// Counts whole quads only: 10 vertices hold quads 0 and 1. Dividing the count, rather than
// multiplying the index, leaves nothing to overflow.
bool HasQuad(std::size_t vertexCount, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < vertexCount / mc_QuadVertices;
}

} // namespace

void MeshUtils::CacheQuaternionEuler()
{
    RotationCache& cache = Cache();
    if (cache.filled)
        return;
    for (int degrees = 0; degrees < mc_Degrees; ++degrees)
        cache.rotations[degrees] = FromEuler(0.0f, static_cast<float>(degrees), 0.0f);
    cache.filled = true;
}

Quaternion MeshUtils::GetQuaternionEulerY(float rotation)
{
    CacheQuaternionEuler();
    // The remainder of an infinite or NaN angle is NaN, which has no table index.
    if (!std::isfinite(rotation))
        return Cache().rotations[0];

    // Reduced first, so that a huge angle converts to an integer in range.
    const double reduced = std::fmod(static_cast<double>(rotation), static_cast<double>(mc_Degrees));
    // The second remainder is needed because rounding can reach 360: 359.7 becomes 360 and then 0.
    // A negative angle keeps its sign through both, so -90 is lifted to 270 below.
    int index = RoundToInt(reduced) % mc_Degrees;
    if (index < 0)
        index += mc_Degrees;
    return Cache().rotations[index];
}

// The corners run bottom left, bottom right, top left, top right, unlike those of the batch quads.
// A width of 2 and a height of 4 put them at x = ±1 and y = ±2.
Ref<Mesh> MeshUtils::Create2DMesh(float width, float height)
{
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    MeshData data;
    data.positions = {{-hw, -hh, 0.0f}, {hw, -hh, 0.0f}, {-hw, hh, 0.0f}, {hw, hh, 0.0f}};
    data.normals.assign(4, Vector3(0.0f, 0.0f, -1.0f));
    data.uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    data.subMeshes = {{.indices = {0, 2, 1, 2, 3, 1}}};
    return Asset::Create<Mesh>(std::move(data));
}

// Starts with one empty sub-mesh, the one that AddQuadMeshParameter appends its indices to.
Ref<Mesh> MeshUtils::CreateQuadEmptyMesh()
{
    return Asset::Create<Mesh>(MeshData{.subMeshes = {SubMesh{}}});
}

// Replaces whatever the arrays held. Three quads give 12 vertices, 12 coordinates and 18 indices;
// a negative count gives empty arrays. While its indices are all 0, a quad that has not been
// filled has no area and draws nothing.
void MeshUtils::CreateQuadEmptyMeshParameters(int quadCount, std::vector<Vector3>& vertices,
                                              std::vector<Vector2>& uvs,
                                              std::vector<std::uint32_t>& triangles)
{
    const std::size_t count = static_cast<std::size_t>(std::max(quadCount, 0));
    vertices.assign(count * mc_QuadVertices, Vector3(0.0f));
    uvs.assign(count * mc_QuadVertices, Vector2(0.0f));
    triangles.assign(count * mc_QuadIndices, 0);
}

bool MeshUtils::FillQuadMeshParameter(std::span<Vector3> vertices, std::span<Vector2> uvs,
                                      std::span<std::uint32_t> triangles, int index, const Vector3& pos,
                                      float rot, const Vector3& baseSize, Vector2 uv00, Vector2 uv11)
{
    // All three arrays are checked before the first write. The cast of `index` is reached only
    // after HasQuad has ruled out a negative one.
    const bool fits = HasQuad(vertices.size(), index) && HasQuad(uvs.size(), index) &&
                      static_cast<std::size_t>(index) < triangles.size() / mc_QuadIndices;
    if (!fits)
        return false;

    // The y part shifts all corners alike, so the quad lies baseSize.y / 2 above `pos`; a y of 0
    // puts it at the height of `pos`.
    const Vector3 half = baseSize / 2.0f;
    const std::size_t first = static_cast<std::size_t>(index) * mc_QuadVertices;
    const Quaternion turn = GetQuaternionEulerY(rot);
    // In a square each corner is the previous one turned by -90 degrees, so one vector gives all
    // four: half (1, 0, 1) at rotation 0 yields (1, 0, 1), (-1, 0, 1), (-1, 0, -1) and (1, 0, -1).
    // With unequal sides those turns would swap width and depth, hence the explicit corners in the
    // other branch.
    if (Utils::IsEqual(half.x, half.z))
    {
        for (int corner = 0; corner < mc_QuadVertices; ++corner)
            vertices[first + corner] =
                pos + GetQuaternionEulerY(rot - 90.0f * static_cast<float>(corner)) * half;
    }
    else
    {
        // The square's order, so that rectangles face and are textured alike.
        const std::array<Vector3, mc_QuadVertices> corners{
            Vector3(half.x, half.y, half.z), Vector3(-half.x, half.y, half.z),
            Vector3(-half.x, half.y, -half.z), Vector3(half.x, half.y, -half.z)};
        for (int corner = 0; corner < mc_QuadVertices; ++corner)
            vertices[first + corner] = pos + turn * corners[corner];
    }
    WriteUVs(uvs, index, uv00, uv11);

    const auto base = static_cast<std::uint32_t>(first);
    // Both triangles share the diagonal from corner 1 to corner 3 and wind clockwise seen from
    // above. Quad 2 starts at vertex 8 and gets 8, 11, 9 and 9, 11, 10.
    const std::array<std::uint32_t, mc_QuadIndices> quad{base,     base + 3, base + 1,
                                                         base + 1, base + 3, base + 2};
    std::ranges::copy(quad, triangles.begin() + static_cast<std::ptrdiff_t>(index) * mc_QuadIndices);
    return true;
}

// Callers must keep the returned reference, since an empty `mesh` is replaced by a new one.
Ref<Mesh> MeshUtils::AddQuadMeshParameter(Ref<Mesh> mesh, const Vector3& pos, float rot,
                                          const Vector3& baseSize, Vector2 uv00, Vector2 uv11)
{
    if (!mesh)
        mesh = CreateQuadEmptyMesh();

    MeshData& data = mesh->Edit();
    if (data.subMeshes.empty())
        data.subMeshes.emplace_back();
    // The new quad's index is the number of whole quads present: 8 positions make it quad 2, and
    // the arrays grow to 12 positions and 18 indices. They must grow before the fill, which
    // refuses a quad without room.
    const int quad = static_cast<int>(data.positions.size() / mc_QuadVertices);
    data.positions.resize(static_cast<std::size_t>(quad + 1) * mc_QuadVertices);
    data.uvs.resize(data.positions.size());
    std::vector<std::uint32_t>& triangles = data.subMeshes.front().indices;
    triangles.resize(static_cast<std::size_t>(quad + 1) * mc_QuadIndices);
    FillQuadMeshParameter(data.positions, data.uvs, triangles, quad, pos, rot, baseSize, uv00, uv11);
    return mesh;
}

Ref<Mesh> MeshUtils::CreateQuadMesh(const Vector3& pos, float rot, const Vector3& baseSize, Vector2 uv00,
                                    Vector2 uv11)
{
    return AddQuadMeshParameter({}, pos, rot, baseSize, uv00, uv11);
}

void MeshUtils::ChangeQuadMeshUVParameter(Ref<Mesh> mesh, int index, Vector2 uv00, Vector2 uv11)
{
    const MeshUVParameter parameter{index, uv00, uv11};
    ChangeQuadMeshUVParameter(mesh, std::span(&parameter, 1));
}

// Opens the mesh for editing once for the whole list, and not at all when there is nothing to
// change. An index out of range skips that entry, and the rest still apply.
void MeshUtils::ChangeQuadMeshUVParameter(Ref<Mesh> mesh, std::span<const MeshUVParameter> parameters)
{
    if (!mesh || parameters.empty())
        return;

    MeshData& data = mesh->Edit();
    for (const MeshUVParameter& parameter : parameters)
    {
        if (HasQuad(data.uvs.size(), parameter.index))
            WriteUVs(data.uvs, parameter.index, parameter.uv00, parameter.uv11);
    }
}

// Indices are appended unchanged because the vertex arrays are copied whole: sub-meshes of 6 and 3
// indices become one of 9. The joined sub-mesh takes the topology of the first, and a mesh without
// sub-meshes gets an empty one.
Ref<Mesh> MeshUtils::Clone(Ref<Mesh> mesh)
{
    if (!mesh)
        return {};

    MeshData data = mesh->Data();
    SubMesh joined;
    for (const SubMesh& subMesh : data.subMeshes)
        joined.indices.insert(joined.indices.end(), subMesh.indices.begin(), subMesh.indices.end());
    if (!data.subMeshes.empty())
        joined.topology = data.subMeshes.front().topology;
    data.subMeshes = {std::move(joined)};

    const Ref<Mesh> copy = Asset::Create<Mesh>(std::move(data));
    copy->SetName(mesh->Name());
    return copy;
}

void MeshUtils::Finalize(Ref<Mesh> mesh)
{
    if (mesh)
        mesh->Seal();
}

Ref<SceneObject> MeshUtils::CreateDelayMesh(int type, const Vector3& pos, const Vector3& scale,
                                            std::uint32_t delay, float alpha, Ref<Transform> parent)
{
    const Ref<SceneObject> shape = Primitives::Create(static_cast<PrimitiveType>(type));
    if (!shape)
        return {};

    const Ref<Material> material = shape->GetComponent<MeshRenderer>()->OwnMaterial();
    material->SetColor(Material::mc_MainColor, Color(1.0f, 0.0f, 1.0f, alpha));
    // Without depth writes, a translucent shape does not hide what is drawn behind it afterwards.
    if (alpha < 1.0f)
        material->SetState({.blend = BlendMode::Alpha, .depthWrite = false});

    Transform& transform = shape->GetTransform();
    transform.SetPosition(pos);
    transform.SetLocalScale(scale);
    shape->SetName(fmt::format("TmpDelay({}, {}, {})", FormatNumber(pos.x, mc_PositionFormat),
                               FormatNumber(pos.y, mc_PositionFormat),
                               FormatNumber(pos.z, mc_PositionFormat)));
    // Attached after the position is set and with the world pose kept, so `pos` stays a world
    // position under any parent.
    if (parent)
        transform.SetParent(parent, KeepPose::World);

    // The shape may already be gone when the timer fires, so the captured reference is tested
    // again.
    TimerManager::AddTimer(delay, Action<>([shape] {
                               if (shape)
                                   DestroyNow(shape);
                           }));
    return shape;
}

} // namespace Orvane
