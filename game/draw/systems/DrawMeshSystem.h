#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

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
    };

    DrawMeshManager() = delete;

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
};

/// Hands every plain mesh in view to the instanced renderer, and then has it draw all batches of matrices.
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
