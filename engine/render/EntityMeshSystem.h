#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/render/EntityMesh.h"

namespace Orvane::Engine
{

class Camera;

/// Late in the presentation, issues for each camera the entity meshes that it has in view. Opaque ones that
/// look alike share one instanced draw. The default world has this system.
class EntityMeshSystem final : public System
{
    struct Visible
    {
        const EntityMesh* look;
        const Matrix4* matrix;
        int queryIndex;
    };

    void OnCreate() override;
    void OnUpdate() override;
    void FindVisible(const Camera& camera);
    void Draw(Camera& camera);

    Query<EntityMesh, LocalToWorld> m_Query{*this, Required};
    std::vector<Visible> m_Visible;
    std::vector<Matrix4> m_Matrices;

    ORVANE_TYPE(EntityMeshSystem, System)
};

} // namespace Orvane::Engine
