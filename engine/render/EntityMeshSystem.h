#pragma once

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/Transforms.h"
#include "engine/render/EntityMesh.h"

namespace Orvane::Engine
{

class Camera;

/// Late in the presentation, issues for each camera the entity meshes that it has in view. Opaque ones that
/// look alike share one instanced draw, which carries each entity's values of the bound properties (see
/// `EntityMeshProperties`). The default world has this system.
class EntityMeshSystem final : public System
{
public:
    using UpdateInGroup = PresentationSystemGroup;

    EntityMeshSystem() { UpdateLast(); }

private:
    struct Visible
    {
        const EntityMesh* look;
        const Matrix4* matrix;
        int queryIndex;
        /// Its values of the bound properties start here in `m_Values`.
        int firstValue;
        /// A bit for each bound property whose component it has.
        std::uint64_t present;
    };

    void OnUpdate() override;
    void FindVisible(const Camera& camera, std::span<const EntityMeshProperties::Binding> bindings);
    void Draw(Camera& camera, std::span<const EntityMeshProperties::Binding> bindings);
    /// The draw's own properties, or null when no entity of the batch has a bound component.
    const PropertyBlock* BatchProperties(std::span<const Visible> batch,
                                         std::span<const EntityMeshProperties::Binding> bindings);

    Query<EntityMesh, LocalToWorld> m_Query{*this, Required};
    std::vector<Visible> m_Visible;
    std::vector<Matrix4> m_Matrices;
    std::vector<Vector4> m_Values;
    std::vector<Vector4> m_Column;
    PropertyBlock m_Properties;

    ORVANE_TYPE(EntityMeshSystem, System)
};

} // namespace Orvane::Engine
