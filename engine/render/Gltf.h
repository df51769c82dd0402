#pragma once

#include "engine/render/Mesh.h"

namespace Orvane::Engine
{

struct GltfMesh
{
    std::string name;
    MeshData data;
};

/// The meshes of a self-contained glTF file, binary or text, turned into our left-handed space. Each
/// primitive becomes a sub-mesh; nodes and materials are not read. Throws for a damaged file, or one with no
/// mesh. Any thread may call it.
std::vector<GltfMesh> ReadGltf(std::string_view file);

} // namespace Orvane::Engine
