#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>

namespace Orvane
{

/// Draws every shown bar in view facing the camera, all of one size, `healthBarScale` of the UI settings. Its
/// per-instance data is (show, progress, the colour's bits, 0).
class DrawHealthBarSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    /// The bar's matrix: the camera-facing `rotation` (its 3x3 part) scaled by `scale`, at the entity's
    /// position plus offset.
    static Engine::Matrix4 BarMatrix(const Engine::Matrix4& rotation, float scale,
                                     const Engine::LocalToWorld& world, const DrawHealthBarComponent& bar);
    static Engine::Vector4 DrawData(const DrawHealthBarComponent& bar);

private:
    void OnUpdate() override;

    Engine::Query<DrawCheckComponent, DrawHealthBarComponent, Engine::LocalToWorld, InPlay> m_Query{
        *this, Engine::Required};
};

} // namespace Orvane
