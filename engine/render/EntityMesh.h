#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Orvane::Engine
{

/// Draws a mesh at the entity's `LocalToWorld`. The mesh and the material are not
/// owned, and nothing is drawn once either is gone.
struct EntityMesh
{
    Ref<Mesh> mesh;
    Ref<Material> material;
    int subMesh = 0;
    int layer = 0;
    ShadowCasting castShadows = ShadowCasting::Off;
    bool receiveShadows = false;
};

/// The box, in the entity's own space, by which cameras leave it out. Without one, the mesh's bounds count.
struct EntityMeshBounds
{
    Bounds value;
};

} // namespace Orvane::Engine
