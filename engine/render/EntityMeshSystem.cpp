/*
 * Draws entities that carry a mesh, batched into instanced draws. For each enabled camera in turn,
 * one pass gathers the entities it sees with their bound property values and sorts them, and a
 * second cuts the sorted list into batches and issues them. The two passes share member buffers
 * that are refilled for each camera, so gathering has to come right before drawing.
 */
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

using Binding = EntityMeshProperties::Binding;

/// The width of `Visible::present`.
constexpr std::size_t mc_MaxBindings = 64;

// Equal keys mean that one draw call's mesh, material and settings fit both entities. The material
// leads, so sorting puts draws of one material side by side.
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

/// Where a run's values of one bound component begin, and how far apart they lie.
struct BoundColumn
{
    // Null when the run's entities lack the component.
    const std::byte* first = nullptr;
    std::size_t stride = 0;
};

} // namespace

void EntityMeshSystem::OnUpdate()
{
    std::span<const Binding> bindings = EntityMeshProperties::All();
    // Bindings past the 64th are ignored, as `present` has one bit for each.
    bindings = bindings.first(std::min(bindings.size(), mc_MaxBindings));
    for (Camera* const camera : EnabledSet<Camera>::All())
    {
        FindVisible(*camera, bindings);
        Draw(*camera, bindings);
    }
}

void EntityMeshSystem::FindVisible(const Camera& camera, std::span<const Binding> bindings)
{
    const Frustum frustum = camera.GetFrustum();
    m_Visible.clear();
    m_Values.clear();
    std::array<BoundColumn, mc_MaxBindings> columns;
    m_Query.ForEachRun([&](const QueryRun& run) {
        // Columns belong to one run's storage, so they are looked up again for each run.
        for (std::size_t index = 0; index < bindings.size(); ++index)
            columns[index] = {static_cast<const std::byte*>(run.Find(bindings[index].type)),
                              bindings[index].type.Info().value.size};

        const auto* const looks = static_cast<const EntityMesh*>(run.Get(ComponentType::Of<EntityMesh>()));
        const auto* const worlds =
            static_cast<const LocalToWorld*>(run.Get(ComponentType::Of<LocalToWorld>()));
        // Optional, hence `Find`: null makes the whole run fall back on the mesh's bounds.
        const auto* const bounds =
            static_cast<const EntityMeshBounds*>(run.Find(ComponentType::Of<EntityMeshBounds>()));
        for (int row = 0; row < run.count; ++row)
        {
            const EntityMesh& look = looks[row];
            const Matrix4& world = worlds[row].value;
            if (!look.mesh || !look.material || !camera.Sees(look.layer) ||
                !frustum.Intersects((bounds ? bounds[row].value : look.mesh->GetBounds()).Transformed(world)))
                continue;

            // Keeps pointers into the run's storage, not copies, so they must stay valid until
            // this camera is drawn.
            Visible& visible = m_Visible.emplace_back(
                Visible{&look, &world, run.firstQueryIndex + row, static_cast<int>(m_Values.size()), 0});
            // Each visible entity adds one value per binding, present or not, which keeps the
            // values at a fixed spacing. With 3 bindings the second entity starts at 3, and its
            // value for binding 2 is at 5.
            for (std::size_t index = 0; index < bindings.size(); ++index)
            {
                const BoundColumn& column = columns[index];
                if (!column.first)
                {
                    m_Values.push_back(
                        EntityMeshProperties::DefaultOf(*look.material, bindings[index].property));
                    continue;
                }
                m_Values.push_back(bindings[index].read(column.first + column.stride * row));
                visible.present |= std::uint64_t{1} << index;
            }
        }
    });
    // Brings equal keys together, which batching relies on, and keeps query order within a key.
    // The values stay where they are, since `firstValue` moves along with its entity.
    std::ranges::sort(m_Visible, {}, [](const Visible& visible) {
        return std::pair(BatchKey(*visible.look), visible.queryIndex);
    });
}

void EntityMeshSystem::Draw(Camera& camera, std::span<const Binding> bindings)
{
    for (auto next = m_Visible.begin(); next != m_Visible.end();)
    {
        const auto first = next;
        const EntityMesh& look = *next->look;
        m_Matrices.clear();
        // The first entity is taken without a test, so a blended one still gets a draw of its own.
        // Opaque keys A, A, B give batches of 2 and 1.
        do
            m_Matrices.push_back(*next->matrix);
        while (++next != m_Visible.end() && CanShareDraw(look, *next->look));

        Graphics::DrawInstanced(*look.mesh, *look.material, m_Matrices,
                                BatchProperties(std::span(first, next), bindings),
                                {.subMesh = look.subMesh,
                                 .layer = look.layer,
                                 .camera = &camera,
                                 .castShadows = look.castShadows,
                                 .receiveShadows = look.receiveShadows});
    }
}

const PropertyBlock* EntityMeshSystem::BatchProperties(std::span<const Visible> batch,
                                                       std::span<const Binding> bindings)
{
    // One block serves all batches, so the returned pointer describes this batch only until the
    // next call.
    m_Properties.Clear();
    std::uint64_t present = 0;
    for (const Visible& visible : batch)
        present |= visible.present;

    // A property is sent if at least one entity in the batch has its component: masks 101 and 010
    // join to 111. The others then contribute the material's value stored for them, so the array
    // has one element per matrix, in the same order.
    for (std::size_t index = 0; index < bindings.size(); ++index)
    {
        if (!(present >> index & 1))
            continue;
        m_Column.clear();
        for (const Visible& visible : batch)
            m_Column.push_back(m_Values[static_cast<std::size_t>(visible.firstValue) + index]);
        m_Properties.SetVectorArray(bindings[index].property, m_Column);
    }
    return m_Properties.IsEmpty() ? nullptr : &m_Properties;
}

} // namespace Orvane::Engine
