#pragma once

#include "engine/ecs/Query.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Color.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/bullets/BulletComponents.h"

namespace Orvane
{

/// Outlines every bullet socket of every entity as a magenta box of (2, 1, 0.5) for one frame, so that the
/// socket table can be compared with the models. It belongs to the debug group but is not among the systems
/// that the group creates: it runs only once something has added it. It changes no data.
class BulletSocketDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

    static constexpr Engine::Vector3 mc_Size{2.0f, 1.0f, 0.5f};
    static constexpr Engine::Color mc_Color{1.0f, 0.0f, 1.0f, 1.0f};

private:
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, const BulletSocketBufElement, Engine::Without<RemoveTag>>
        m_Query{*this, Engine::Required};
};

} // namespace Orvane
