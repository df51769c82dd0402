#include "game/draw/render/DrawCheckSystem.h"

#include "engine/render/Camera.h"
#include "game/draw/render/CameraMainSystem.h"
#include "kernel/media/camera/CameraManager.h"

#include <cmath>

namespace Orvane
{

namespace
{

constexpr float mc_MovedBy = 0.01f;
constexpr float mc_CheckPeriod = 0.1f;

Vector4 Row(const Matrix4& matrix, int row)
{
    return {matrix[0][row], matrix[1][row], matrix[2][row], matrix[3][row]};
}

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

    const CheckJob job{ExtractFrustumPlanes(camera->viewProjMatrix)};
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
            const float difference = std::abs(m_LastViewProjMatrix[column][row] - current[column][row]);
            if (difference > largest)
                largest = difference;
        }
    }

    const double elapsed = Time().elapsedTime;
    const bool due =
        largest > mc_MovedBy || std::fmod(elapsed, static_cast<double>(mc_CheckPeriod)) < Time().deltaTime;
    if (due)
        m_LastViewProjMatrix = current;
    return due;
}

void DrawCheckSystem::DisableDraw()
{
    m_ResetQuery.ForEach([](DrawCheckComponent& check) { check.draw = false; });
}

DrawCheckSystem::FrustumPlanes DrawCheckSystem::ExtractFrustumPlanes(const Matrix4& matrix)
{
    const Vector4 r0 = Row(matrix, 0);
    const Vector4 r1 = Row(matrix, 1);
    const Vector4 r2 = Row(matrix, 2);
    const Vector4 r3 = Row(matrix, 3);
    return {{NormalizePlane(r3 + r0), NormalizePlane(r3 - r0), NormalizePlane(r3 - r1),
             NormalizePlane(r3 + r1), NormalizePlane(r3 - r2), NormalizePlane(r3 + r2)}};
}

Vector4 DrawCheckSystem::NormalizePlane(const Vector4& plane)
{
    return plane / glm::length(Vector3(plane));
}

void DrawCheckSystem::CheckJob::Execute(DrawCheckComponent& checkData, const LocalToWorld& world) const
{
    checkData.draw = TestFrustumAABB(frustum, {world.Position(), checkData.boundSize * 0.5f});
}

bool DrawCheckSystem::CheckJob::TestFrustumAABB(const FrustumPlanes& planes, const AABB& bounds)
{
    for (const Vector4& plane : planes.planes)
    {
        if (!TestPlane(plane, bounds.center, bounds.extents))
            return false;
    }
    return true;
}

bool DrawCheckSystem::CheckJob::TestPlane(const Vector4& plane, const Vector3& center, const Vector3& extents)
{
    const Vector3 normal(plane);
    const float distance = glm::dot(normal, center) + plane.w;
    const float reach = glm::dot(extents, glm::abs(normal));
    return distance > -reach;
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

    const Frustum frustum(*camera);
    m_Query.ForEach([&frustum](DrawCheckComponent& check, const LocalToWorld& world) {
        check.draw = frustum.Intersects(Bounds{world.Position(), check.boundSize * 0.5f});
    });
}

} // namespace Orvane
