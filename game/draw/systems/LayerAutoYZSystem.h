#pragma once

#include "engine/base/Type.h"
#include "engine/ecs/Baker.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/scene/Component.h"
#include "game/ground/LayerComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>

namespace Orvane
{

/// Marks an entity baked from a scene object with `InterlayerAuthoring`.
struct InterlayerTag
{
};

/// Gives the entity baked from its object `InterlayerTag`.
class InterlayerAuthoring final : public Engine::Component
{
    ORVANE_TYPE(InterlayerAuthoring, Engine::Component)
};

class InterlayerBaker final : public Engine::Baker<InterlayerAuthoring>
{
    void Bake(const InterlayerAuthoring& authoring) override;

    ORVANE_TYPE(InterlayerBaker, Engine::BakerBase)
};

/// The depth constants with which creators fill `LayerAutoYZComponent`.
class LayerCommonManager
{
public:
    static constexpr float AUTO_YZ_OFFSET = 0.1f;
    static constexpr float PLAYER_HP_Z_FIX = -10.0f;
    static constexpr float HERO_HP_Z_FIX = -8.0f;
    static constexpr float SOLDIER_HP_Z_FIX = -5.0f;
    static constexpr float MONSTER_HP_Z_FIX = -2.0f;

    LayerCommonManager() = delete;

    static void Initialize() {}
    static void Exit() {}
};

/// Sets the local z of the entities with `LayerAutoYZComponent`, before the transforms of the frame are
/// computed, unless the world ignores layers. Only the game-logic module makes it.
class LayerAutoYZSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

    struct RefreshZJob
    {
        Engine::ParallelCommands commands;

        void Execute(int entityIndexInQuery, Engine::Entity entity, const LayerAutoYZComponent& layer,
                     Engine::LocalTransform& transform) const;
    };

private:
    void OnCreate() override;
    void OnUpdate() override;

    Engine::Query<LayerAutoYZComponent, Engine::LocalTransform, Engine::Without<RemoveTag>> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
