#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "kernel/world/GridOccupation.h"

namespace Orvane
{

/// Makes an entity a plain mesh of a draw row.
class DrawMeshManager
{
public:
    struct Parameter
    {
        std::int32_t drawID = 0;
        Engine::Vector3 boundSize{0.0f};
        /// Where the mesh is drawn from the entity's position, along the world's axes.
        Engine::Vector3 offset{0.0f};
    };

    DrawMeshManager() = delete;

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);

    /// Draws the entity's mesh `offset` away from its position, along the world's axes; a zero offset adds
    /// nothing.
    static void BornOffset(Engine::EntityWriterRef writer, Engine::Entity entity,
                           const Engine::Vector3& offset);

    /// The offset that draws a building of the footprint over the middle of the cells it claims, on a grid
    /// of the cell size.
    static Engine::Vector3 FootprintOffset(GridOccupation occupation, float cellSize)
    {
        const float offset = FootprintCentreOffset(occupation) * cellSize;
        return {offset, 0.0f, offset};
    }
};

/// Hands every plain mesh in view to the instanced renderer, shifted by its draw offset if it has one, and
/// then has it draw all batches of matrices.
class DrawMeshSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

private:
    void OnUpdate() override;

    Engine::Query<DrawCheckComponent, DrawComponent, DrawMeshComponent, Engine::LocalToWorld,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
