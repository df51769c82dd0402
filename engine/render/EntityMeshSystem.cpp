#include "engine/render/EntityMeshSystem.h"

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Graphics.h"

namespace Orvane::Engine
{
namespace
{

auto BatchKey(const EntityMesh& look)
{
    return std::tuple(look.material.ID(), look.mesh.ID(), look.subMesh, look.layer, look.castShadows,
                      look.receiveShadows);
}

/// Blended draws stay apart, so that the camera can sort them by distance.
bool CanShareDraw(const EntityMesh& a, const EntityMesh& b)
{
    return BatchKey(a) == BatchKey(b) && a.material->State().blend == BlendMode::Opaque;
}

} // namespace

void EntityMeshSystem::OnCreate()
{
    UpdateIn<PresentationSystemGroup>().UpdateLast();
}

void EntityMeshSystem::OnUpdate()
{
    for (Camera* const camera : EnabledSet<Camera>::All())
    {
        FindVisible(*camera);
        Draw(*camera);
    }
}

void EntityMeshSystem::FindVisible(const Camera& camera)
{
    const Frustum frustum(camera);
    m_Visible.clear();
    m_Query.ForEach([&](int queryIndex, const EntityMesh& look, const LocalToWorld& world,
                        const EntityMeshBounds* bounds) {
        if (look.mesh && look.material && camera.Sees(look.layer) &&
            frustum.Intersects((bounds ? bounds->value : look.mesh->GetBounds()).Transformed(world.value)))
            m_Visible.push_back({&look, &world.value, queryIndex});
    });
    std::ranges::sort(m_Visible, {}, [](const Visible& visible) {
        return std::pair(BatchKey(*visible.look), visible.queryIndex);
    });
}

void EntityMeshSystem::Draw(Camera& camera)
{
    for (auto next = m_Visible.begin(); next != m_Visible.end();)
    {
        const EntityMesh& look = *next->look;
        m_Matrices.clear();
        do
            m_Matrices.push_back(*next->matrix);
        while (++next != m_Visible.end() && CanShareDraw(look, *next->look));

        Graphics::DrawInstanced(*look.mesh, *look.material, m_Matrices, nullptr,
                                {.subMesh = look.subMesh,
                                 .layer = look.layer,
                                 .camera = &camera,
                                 .castShadows = look.castShadows,
                                 .receiveShadows = look.receiveShadows});
    }
}

} // namespace Orvane::Engine
