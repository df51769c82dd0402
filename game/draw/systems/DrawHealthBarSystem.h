#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "kernel/Kernel.h"

#include <cstdint>

namespace Orvane
{

/// A health bar beside the entity. Combat writes `show` and `progress`; `color` reaches the shader as bits.
struct DrawHealthBarComponent
{
    std::uint8_t show = 0;
    std::int32_t drawID = 0;
    /// 1 for full.
    float progress = 1.0f;
    std::uint32_t color = 0;
    /// From the entity's world position, in world axes.
    Engine::Vector3 offset{0.0f};
};

/// Draws every shown bar in view facing the camera, all of one size, `healthBarScale` of the UI settings. Its
/// per-instance data is (show, progress, the colour's bits, 0).
class DrawHealthBarSystem final : public System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    /// The bar's matrix: the camera-facing `rotation` (its 3x3 part) scaled by `scale`, at the entity's
    /// position plus offset.
    static Matrix4 BarMatrix(const Matrix4& rotation, float scale, const LocalToWorld& world,
                             const DrawHealthBarComponent& bar);
    static Vector4 DrawData(const DrawHealthBarComponent& bar);

private:
    void OnUpdate() override;

    Query<DrawCheckComponent, DrawHealthBarComponent, LocalToWorld, Without<RemoveTag, DieTag>> m_Query{
        *this, Required};
};

} // namespace Orvane
