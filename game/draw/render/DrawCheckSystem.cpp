/*
 * Decides per entity whether its bounding box is in view and stores the answer in
 * `DrawCheckComponent`. Both systems run after `CameraMainSystem`; the first depends on that
 * order, as it builds its frustum from the matrix copied there. The second asks the scene camera
 * directly and has no throttle.
 */
#include "game/draw/render/DrawCheckSystem.h"

#include "engine/render/Camera.h"
#include "game/draw/render/CameraMainSystem.h"
#include "kernel/media/camera/CameraManager.h"

#include <cmath>

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_MovedBy = 0.01f;
constexpr float mc_CheckPeriod = 0.1f;

} // namespace

DrawCheckSystem::DrawCheckSystem()
{
    UpdateFirst().UpdateAfter<CameraMainSystem>();
}

void DrawCheckSystem::OnUpdate()
{
    const CameraComponent* const camera = Entities().Singleton<CameraComponent>();
    if (!camera)
    {
        DisableDraw();
        return;
    }
    if (!ShouldUpdate(camera->viewProjMatrix))
        return;

    const CheckJob job{Frustum::FromMatrix(camera->viewProjMatrix)};
    m_Query.ForEachParallel(
        [&job](DrawCheckComponent& check, const LocalToWorld& world) { job.Execute(check, world); });
}

bool DrawCheckSystem::ShouldUpdate(const Matrix4& current)
{
    float largest = 0.0f;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            // The largest change of a single matrix entry counts, so turning, moving and zooming
            // are caught alike.
            const float difference = std::abs(m_LastViewProjMatrix[column][row] - current[column][row]);
            if (difference > largest)
                largest = difference;
        }
    }

    const double elapsed = Time().elapsedTime;
    // The remainder falls below the frame time once per period: with 0.016 s frames, 10.005 s
    // leaves 0.005 and is due, 10.021 s leaves 0.021 and is not. Frames longer than the period are
    // all due.
    const bool due =
        largest > mc_MovedBy || std::fmod(elapsed, static_cast<double>(mc_CheckPeriod)) < Time().deltaTime;
    // Stored only when due, so slow drift adds up against the last checked view until it passes
    // the threshold.
    if (due)
        m_LastViewProjMatrix = current;
    return due;
}

void DrawCheckSystem::DisableDraw()
{
    m_ResetQuery.ForEach([](DrawCheckComponent& check) { check.draw = false; });
}

void DrawCheckSystem::CheckJob::Execute(DrawCheckComponent& checkData, const LocalToWorld& world) const
{
    // `boundSize` is the full edge length and `Bounds` takes half of it: size 2 reaches 1 to each
    // side.
    checkData.draw = frustum.Intersects(Bounds{world.Position(), checkData.boundSize * 0.5f});
}

DrawCheckCameraSystem::DrawCheckCameraSystem()
{
    UpdateFirst().UpdateAfter<CameraMainSystem>();
}

void DrawCheckCameraSystem::OnUpdate()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    if (!camera)
        return;

    const Frustum frustum = camera->GetFrustum();
    m_Query.ForEach([&frustum](DrawCheckComponent& check, const LocalToWorld& world) {
        check.draw = frustum.Intersects(Bounds{world.Position(), check.boundSize * 0.5f});
    });
}

} // namespace Orvane
