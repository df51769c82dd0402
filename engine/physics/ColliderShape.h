#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Bounds.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/Pose.h"
#include "engine/physics/SurfaceMaterial.h"

#include <array>
#include <span>
#include <variant>

namespace Orvane::Engine
{

struct SphereGeometry
{
    Vector3 center{0.0f};
    float radius = 0.0f;

    bool operator==(const SphereGeometry&) const = default;
};

struct BoxGeometry
{
    Vector3 center{0.0f};
    Quaternion orientation{1.0f, 0.0f, 0.0f, 0.0f};
    /// The full lengths of the edges.
    Vector3 size{0.0f};

    bool operator==(const BoxGeometry&) const = default;
};

/// A prism along its own y axis whose corners lie on the circle.
struct CylinderGeometry
{
    Vector3 center{0.0f};
    Quaternion orientation{1.0f, 0.0f, 0.0f, 0.0f};
    float height = 0.0f;
    float radius = 0.0f;
    /// From 3 to 64.
    int sideCount = 24;

    bool operator==(const CylinderGeometry&) const = default;
};

/// All that lies within `radius` of the segment.
struct CapsuleGeometry
{
    Vector3 vertex0{0.0f};
    Vector3 vertex1{0.0f};
    float radius = 0.0f;

    bool operator==(const CapsuleGeometry&) const = default;
};

/// The convex hull of the points.
struct HullGeometry
{
    std::vector<Vector3> points;

    bool operator==(const HullGeometry&) const = default;
};

/// Flat, and solid from both sides. The vertices walk the outline.
template <std::size_t Count>
struct PolygonGeometry
{
    std::array<Vector3, Count> vertices;

    bool operator==(const PolygonGeometry&) const = default;
};

using TriangleGeometry = PolygonGeometry<3>;
using QuadGeometry = PolygonGeometry<4>;

/// A compound has none: it holds `std::monostate`.
using ColliderGeometry = std::variant<std::monostate, HullGeometry, SphereGeometry, CapsuleGeometry,
                                      TriangleGeometry, QuadGeometry, BoxGeometry, CylinderGeometry>;

/// In the order of `ColliderGeometry`.
enum class ColliderKind
{
    Compound,
    Convex,
    Sphere,
    Capsule,
    Triangle,
    Quad,
    Box,
    Cylinder,
};
ORVANE_ENUM(ColliderKind, Compound, Convex, Sphere, Capsule, Triangle, Quad, Box, Cylinder)

class ColliderShape;
using ColliderBlob = Blob<ColliderShape>;

/// An immutable collider, shared by the bodies and queries that use it. It has exactly the size that it is
/// given; the sign of a size is ignored, and a collider that is not finite touches nothing.
class ColliderShape
{
public:
    struct Child
    {
        ColliderBlob shape;
        Pose pose;
    };

    /// Throws `std::invalid_argument` for a geometry without a point, or a side count out of range.
    static ColliderBlob Create(ColliderGeometry geometry, const CollisionFilter& filter = {},
                               const SurfaceMaterial& material = {});

    /// The leaves keep their filters and materials, and are keyed in order; a compound child gives its own
    /// leaves. Throws `std::invalid_argument` for a null child, or none.
    static ColliderBlob CreateCompound(std::span<const Child> children);

    ColliderKind Kind() const { return static_cast<ColliderKind>(m_Geometry.index()); }
    bool IsConvex() const { return m_Children.empty(); }
    const ColliderGeometry& Geometry() const { return m_Geometry; }

    /// Null for a collider of another kind.
    template <class T>
    const T* As() const
    {
        return std::get_if<T>(&m_Geometry);
    }

    /// Those of a compound are the defaults: ask its leaves.
    const CollisionFilter& Filter() const { return m_Filter; }
    const SurfaceMaterial& GetMaterial() const { return m_Material; }

    const Bounds& LocalBounds() const { return m_Bounds; }

    ColliderKey LeafCount() const { return IsConvex() ? 1 : static_cast<ColliderKey>(m_Children.size()); }

    /// A convex collider answers itself for every key; a compound answers null for a key that it lacks.
    const ColliderShape* Leaf(ColliderKey key) const
    {
        return IsConvex() ? this : key < m_Children.size() ? m_Children[key].shape.get() : nullptr;
    }

    /// The leaves of a compound.
    std::span<const Child> Children() const { return m_Children; }

    /// A convex collider is all that lies within `Rounding` of the hull of its `Corners`.
    std::span<const Vector3> Corners() const { return m_Corners; }
    float Rounding() const { return m_Rounding; }

private:
    ColliderShape() = default;

    ColliderGeometry m_Geometry;
    CollisionFilter m_Filter;
    SurfaceMaterial m_Material;
    Bounds m_Bounds;
    float m_Rounding = 0.0f;
    std::vector<Vector3> m_Corners;
    std::vector<Child> m_Children;
};

/// What the bounds of a collider in the world are made from.
struct ColliderExtent
{
    Bounds local;
    /// A sphere's bounds stay a cube about its centre however it turns.
    bool isSphere = false;

    static ColliderExtent Of(const ColliderShape& collider);
};

} // namespace Orvane::Engine
