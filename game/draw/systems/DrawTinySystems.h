#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/field/ItemTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// The team mark under a flag or trap: the red row for teams 0 and 1, the blue one for the others.
struct DrawInfluenceComponent
{
    std::int32_t redDrawID = 0;
    std::int32_t blueDrawID = 0;
};

/// Gives an entity its team mark and a culling box.
class DrawInfluenceManager
{
public:
    struct Parameter
    {
        std::int32_t redDrawID = 0;
        std::int32_t blueDrawID = 0;
        Engine::Vector3 boundSize{0.0f};
    };

    DrawInfluenceManager() = delete;

    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, const Parameter& parameter);
};

/// Draws a shadow under every entity in view that has one, at its world position plus the offset, without its
/// rotation and scale.
class DrawShadowSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    static Engine::Matrix4 ShadowMatrix(const Engine::LocalToWorld& world, const DrawShadowComponent& shadow);

private:
    void OnUpdate() override;

    Engine::Query<DrawCheckComponent, DrawShadowComponent, Engine::LocalToWorld, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Draws the team mark of every flag and trap in view with its world matrix.
class DrawInfluenceSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    static std::int32_t DrawID(const DrawInfluenceComponent& influence, const InfluenceTag& team);

private:
    void OnUpdate() override;

    Engine::Query<DrawCheckComponent, DrawInfluenceComponent, InfluenceTag, Engine::LocalToWorld,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

/// Draws every item in view by its draw row and world matrix.
class DrawItemSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

private:
    void OnUpdate() override;

    Engine::Query<ItemTag, DrawCheckComponent, DrawComponent, Engine::LocalToWorld,
                  Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
