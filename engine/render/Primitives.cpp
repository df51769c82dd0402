#include "engine/render/Primitives.h"

#include "engine/base/Immortal.h"
#include "engine/render/Material.h"
#include "engine/render/Renderers.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Orvane::Engine
{
namespace
{

constexpr float mc_Radius = 0.5f;
constexpr float mc_HalfHeight = 1.0f;
constexpr int mc_Segments = 24;
constexpr int mc_Rings = 16;
constexpr float mc_PlaneSize = 10.0f;
constexpr int mc_PlaneCells = 10;

/// Appends triangles so that each faces the side its vertices' normals point to: seen from there, its
/// corners run clockwise.
class MeshBuilder
{
public:
    MeshBuilder() { m_Data.subMeshes.emplace_back(); }

    std::uint32_t Vertex(const Vector3& position, const Vector3& normal, Vector2 uv)
    {
        m_Data.positions.push_back(position);
        m_Data.normals.push_back(normal);
        m_Data.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m_Data.positions.size() - 1);
    }

    /// A triangle of no area is left out.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const std::vector<Vector3>& positions = m_Data.positions;
        const Vector3 facing = Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (Dot(facing, facing) == 0.0f)
            return;
        const Vector3 outward = m_Data.normals[a] + m_Data.normals[b] + m_Data.normals[c];
        std::vector<std::uint32_t>& indices = m_Data.subMeshes.front().indices;
        if (Dot(facing, outward) >= 0.0f)
            indices.insert(indices.end(), {a, b, c});
        else
            indices.insert(indices.end(), {a, c, b});
    }

    /// Two triangles over the corners, which run around the quad in either direction.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    /// A grid of `columns` by `rows` cells over vertices laid out row by row, `columns` + 1 to a row.
    void Grid(std::uint32_t first, int columns, int rows)
    {
        const auto at = [&](int column, int row) {
            return first + static_cast<std::uint32_t>(row * (columns + 1) + column);
        };
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                Quad(at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1));
    }

    MeshData Take() { return std::move(m_Data); }

private:
    MeshData m_Data;
};

float Fraction(int step, int steps)
{
    return static_cast<float>(step) / static_cast<float>(steps);
}

/// The direction at `segment` around the y axis, starting at +z and turning towards +x.
Vector3 Around(int segment)
{
    const float angle = 2.0f * std::numbers::pi_v<float> * Fraction(segment, mc_Segments);
    return {std::sin(angle), 0.0f, std::cos(angle)};
}

/// A sphere cut at its equator, its upper half raised and its lower half lowered by `stretch`.
MeshData Sphere(float stretch)
{
    MeshBuilder builder;
    const std::uint32_t first = 0;
    const int half = mc_Rings / 2;
    // The equator ring appears twice when the halves are apart, so that the band between them is drawn.
    const int rows = stretch > 0.0f ? mc_Rings + 1 : mc_Rings;
    for (int row = 0; row <= rows; ++row)
    {
        const int ring = stretch > 0.0f && row > half ? row - 1 : row;
        const float polar = std::numbers::pi_v<float> * Fraction(ring, mc_Rings);
        const float lift = row <= half ? stretch : -stretch;
        for (int segment = 0; segment <= mc_Segments; ++segment)
        {
            const Vector3 normal = Around(segment) * std::sin(polar) + Vector3(0.0f, std::cos(polar), 0.0f);
            const Vector3 position = normal * mc_Radius + Vector3(0.0f, lift, 0.0f);
            const float height = (position.y + mc_Radius + stretch) / (2.0f * (mc_Radius + stretch));
            builder.Vertex(position, normal, {Fraction(segment, mc_Segments), height});
        }
    }
    builder.Grid(first, mc_Segments, rows);
    return builder.Take();
}

MeshData Cylinder()
{
    MeshBuilder builder;
    const std::uint32_t side = 0;
    for (int row = 0; row <= 1; ++row)
        for (int segment = 0; segment <= mc_Segments; ++segment)
        {
            const Vector3 normal = Around(segment);
            const float y = row == 0 ? mc_HalfHeight : -mc_HalfHeight;
            builder.Vertex(normal * mc_Radius + Vector3(0.0f, y, 0.0f), normal,
                           {Fraction(segment, mc_Segments), row == 0 ? 1.0f : 0.0f});
        }
    builder.Grid(side, mc_Segments, 1);

    for (const float y : {mc_HalfHeight, -mc_HalfHeight})
    {
        const Vector3 normal(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        const std::uint32_t center = builder.Vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        for (int segment = 0; segment <= mc_Segments; ++segment)
        {
            const Vector3 direction = Around(segment);
            builder.Vertex(direction * mc_Radius + Vector3(0.0f, y, 0.0f), normal,
                           Vector2(0.5f) + 0.5f * Vector2(direction.x, direction.z));
        }
        for (int segment = 0; segment < mc_Segments; ++segment)
            builder.Triangle(center, center + 1 + static_cast<std::uint32_t>(segment),
                             center + 2 + static_cast<std::uint32_t>(segment));
    }
    return builder.Take();
}

MeshData Cube()
{
    struct Face
    {
        Vector3 normal;
        Vector3 right;
        Vector3 up;
    };
    // Right and up as seen by someone who looks at the face from outside.
    constexpr std::array<Face, 6> faces{{{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
                                         {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                         {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                         {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                                         {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}}};
    MeshBuilder builder;
    for (const auto& [normal, right, up] : faces)
    {
        const Vector3 center = normal * mc_Radius;
        const auto corner = [&, &normal = normal, &right = right, &up = up](float x, float y) {
            return builder.Vertex(center + (right * x + up * y) * mc_Radius, normal,
                                  {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f});
        };
        const std::uint32_t bottomLeft = corner(-1.0f, -1.0f);
        const std::uint32_t topLeft = corner(-1.0f, 1.0f);
        const std::uint32_t topRight = corner(1.0f, 1.0f);
        const std::uint32_t bottomRight = corner(1.0f, -1.0f);
        builder.Quad(bottomLeft, topLeft, topRight, bottomRight);
    }
    return builder.Take();
}

MeshData Plane()
{
    MeshBuilder builder;
    for (int row = 0; row <= mc_PlaneCells; ++row)
        for (int column = 0; column <= mc_PlaneCells; ++column)
        {
            const Vector2 uv(Fraction(column, mc_PlaneCells), Fraction(row, mc_PlaneCells));
            builder.Vertex({(uv.x - 0.5f) * mc_PlaneSize, 0.0f, (uv.y - 0.5f) * mc_PlaneSize}, {0, 1, 0}, uv);
        }
    builder.Grid(0, mc_PlaneCells, mc_PlaneCells);
    return builder.Take();
}

MeshData Quad()
{
    MeshBuilder builder;
    const Vector3 normal(0.0f, 0.0f, -1.0f);
    const std::uint32_t bottomLeft = builder.Vertex({-0.5f, -0.5f, 0.0f}, normal, {0, 0});
    const std::uint32_t topLeft = builder.Vertex({-0.5f, 0.5f, 0.0f}, normal, {0, 1});
    const std::uint32_t topRight = builder.Vertex({0.5f, 0.5f, 0.0f}, normal, {1, 1});
    const std::uint32_t bottomRight = builder.Vertex({0.5f, -0.5f, 0.0f}, normal, {1, 0});
    builder.Quad(bottomLeft, topLeft, topRight, bottomRight);
    return builder.Take();
}

struct SharedMeshes
{
    std::array<Ref<Mesh>, 6> byType;
};

bool Listed(PrimitiveType type)
{
    return type >= PrimitiveType::Sphere && type <= PrimitiveType::Quad;
}

} // namespace

MeshData Primitives::Build(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::Sphere:
        return Sphere(0.0f);
    case PrimitiveType::Capsule:
        return Sphere(mc_HalfHeight - mc_Radius);
    case PrimitiveType::Cylinder:
        return Cylinder();
    case PrimitiveType::Cube:
        return Cube();
    case PrimitiveType::Plane:
        return Plane();
    case PrimitiveType::Quad:
        return Quad();
    }
    return {};
}

Ref<Mesh> Primitives::SharedMesh(PrimitiveType type)
{
    if (!Listed(type))
        return {};
    Ref<Mesh>& mesh = Immortal<SharedMeshes>().byType[static_cast<std::size_t>(type)];
    if (!mesh)
    {
        mesh = Asset::Create<Mesh>(Build(type));
        mesh->SetName(std::string(EnumName(type)));
    }
    return mesh;
}

Ref<SceneObject> Primitives::Create(PrimitiveType type)
{
    const Ref<Mesh> mesh = SharedMesh(type);
    if (!mesh)
        return {};
    const Ref<SceneObject> object = SceneObject::Create(mesh->Name());
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->SetSharedMaterial(Material::BuiltIn(Shader::mc_Lit));
    return object;
}

} // namespace Orvane::Engine
