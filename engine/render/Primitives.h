#pragma once

#include "engine/base/Enum.h"
#include "engine/render/Mesh.h"
#include "engine/scene/SceneObject.h"

namespace Orvane::Engine
{

/// The simple shapes that debug views and placeholders are made of.
enum class PrimitiveType
{
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5,
};
ORVANE_ENUM(PrimitiveType, Sphere, Capsule, Cylinder, Cube, Plane, Quad)

/// Ready-made shapes around the origin, with normals and texture coordinates:
///
/// | Shape | Size |
/// |---|---|
/// | `Sphere` | diameter 1 |
/// | `Capsule` | 2 high along y, diameter 1 |
/// | `Cylinder` | 2 high along y, diameter 1 |
/// | `Cube` | edges of 1 |
/// | `Plane` | 10 by 10 in the xz plane, facing +y, in 10 by 10 squares |
/// | `Quad` | 1 by 1 in the xy plane, facing -z |
///
/// Main thread only.
class Primitives
{
public:
    Primitives() = delete;

    /// One mesh of each kind, shared by everyone and made again when it was destroyed; none for a kind that
    /// is not listed. Edit a copy, not this.
    static Ref<Mesh> SharedMesh(PrimitiveType type);

    /// A new scene object named after the kind, drawing the shared mesh with the built-in lit material;
    /// none for a kind that is not listed.
    static Ref<SceneObject> Create(PrimitiveType type);

    /// The geometry of a kind, empty for one that is not listed.
    static MeshData Build(PrimitiveType type);
};

} // namespace Orvane::Engine
