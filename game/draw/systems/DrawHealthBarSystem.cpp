/*
 * Queues one camera-facing bar per visible entity and then has `DrawManager` draw the batches. The
 * rotation and scale are worked out once per update and shared; only the position and the instance
 * data differ from bar to bar.
 */
#include "game/draw/systems/DrawHealthBarSystem.h"

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/UIGlobalSOConfig.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/media/draw/DrawManager.h"

#include <bit>

namespace Orvane
{

using namespace Engine;

Matrix4 DrawHealthBarSystem::BarMatrix(const Matrix4& rotation, float scale, const LocalToWorld& world,
                                       const DrawHealthBarComponent& bar)
{
    Matrix4 matrix{1.0f};
    // Scales the three axis columns and leaves their w at 0, so the translation set next is not
    // scaled.
    for (int column = 0; column < 3; ++column)
        matrix[column] = Vector4(Vector3(rotation[column]) * scale, 0.0f);
    // The offset is added in world space, so a turned or scaled entity keeps its bar at the same
    // distance.
    matrix[3] = Vector4(world.Position() + bar.offset, 1.0f);
    return matrix;
}

Vector4 DrawHealthBarSystem::DrawData(const DrawHealthBarComponent& bar)
{
    // `show` is converted by value, but the colour keeps its bits: 0x3F800000 would travel as
    // 1.0f. The shader has to read it back as bits.
    return {static_cast<float>(bar.show), bar.progress, std::bit_cast<float>(bar.color), 0.0f};
}

void DrawHealthBarSystem::OnUpdate()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera)
        return;

    const UIGlobalSOConfig* const table = DataSOManager::Get<UIGlobalSOConfig>();
    const UIGlobalSOData* settings = nullptr;
    if (!table || !table->TryCommon(settings))
        return;

    const float scale = settings->healthBarScale;
    // Built from the camera's forward direction, not from the line to each bar, so all bars are
    // parallel.
    const Matrix4 rotation = glm::mat4_cast(LookRotation(camera->GetTransform().Forward(), Axis::Up));
    m_Query.ForEach(
        [&](const DrawCheckComponent& check, const DrawHealthBarComponent& bar, const LocalToWorld& world) {
            if (bar.show == 0 || !check.draw)
                return;
            DrawManager::AddDrawElement({.drawID = bar.drawID,
                                         .drawData = DrawData(bar),
                                         .matrix = BarMatrix(rotation, scale, world, bar)});
        });
    DrawManager::DrawBuffers();
}

} // namespace Orvane
