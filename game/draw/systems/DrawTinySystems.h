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
#include "kernel/Kernel.h"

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
        Vector3 boundSize{0.0f};
    };

    DrawInfluenceManager() = delete;

    static void Born(Engine::EntityWriterRef writer, Entity entity, const Parameter& parameter);
};

/// Draws a shadow under every entity in view that has one, at its world position plus the offset, without its
/// rotation and scale.
class DrawShadowSystem final : public System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    static Matrix4 ShadowMatrix(const LocalToWorld& world, const DrawShadowComponent& shadow);

private:
    void OnUpdate() override;

    Query<DrawCheckComponent, DrawShadowComponent, LocalToWorld, Without<RemoveTag>> m_Query{*this, Required};
};

/// Draws the team mark of every flag and trap in view with its world matrix.
class DrawInfluenceSystem final : public System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    static std::int32_t DrawID(const DrawInfluenceComponent& influence, const InfluenceTag& team);

private:
    void OnUpdate() override;

    Query<DrawCheckComponent, DrawInfluenceComponent, InfluenceTag, LocalToWorld, Without<RemoveTag>> m_Query{
        *this, Required};
};

/// Draws every item in view by its draw row and world matrix.
class DrawItemSystem final : public System
{
public:
    using UpdateInGroup = DrawRenderGroup;

private:
    void OnUpdate() override;

    Query<ItemTag, DrawCheckComponent, DrawComponent, LocalToWorld, Without<RemoveTag>> m_Query{*this,
                                                                                                Required};
};

} // namespace Orvane
