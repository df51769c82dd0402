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
