/*
 * Publishes the main camera's state as singleton components, so that other systems can read it
 * without touching the scene camera. Data also flows the other way: entity positions are handed to
 * `CameraFollow`, which moves the view. The debug system reads the published singletons, so its
 * outline shows what was last copied, not the live camera. The two `TryGet` methods hand out
 * copies of the same data.
 */
#include "game/draw/render/CameraMainSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "game/core/camera/EntityCameraManager.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/StaticComponents.h"
#include "kernel/core/render/DrawUtils.h"
#include "kernel/media/camera/CameraFollow.h"
#include "kernel/media/camera/CameraManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <glm/gtc/constants.hpp>

#include <bit>

namespace Orvane
{

using namespace Engine;

namespace
{

const SharedEntityPart<CameraComponent> camera{SharedEntity::Static};
const SharedEntityPart<CameraOrthoComponent> cameraOrtho{SharedEntity::Static};

} // namespace

void CameraMainSystem::OnUpdate()
{
    const Ref<Camera> camera = CameraManager::MainCamera();
    CameraComponent* const data = Entities().Singleton<CameraComponent>();
    if (!camera || !data)
        return;

    const Transform& transform = camera->GetTransform();
    data->orthographic = camera->orthographic;
    data->pixelSize = Vector2(camera->PixelWidth(), camera->PixelHeight());
    data->forward = transform.Forward();
    data->right = transform.Right();
    data->up = transform.Up();
    data->position = transform.Position();
    data->rotation = transform.Rotation();
    // Built from the rotation stored on the line before, so the two must stay in this order.
    data->rotationMatrix = glm::mat4_cast(data->rotation);
    data->viewMatrix = camera->ViewMatrix();
    data->invViewMatrix = camera->InverseViewMatrix();
    data->projectionMatrix = camera->ProjectionMatrix();
    // The view matrix stands on the right and is applied first, taking world points to clip space.
    // `DrawCheckSystem` compares this product between updates and cuts its frustum from it.
    data->viewProjMatrix = data->projectionMatrix * data->viewMatrix;

    CameraOrthoComponent* const ortho = Entities().Singleton<CameraOrthoComponent>();
    if (camera->orthographic && ortho)
    {
        // World units per pixel: twice the orthographic size is the visible height. With size 5 on
        // a 1920 by 1080 screen, 10 / 1080 gives about 0.0093, and the width, 17.78 / 1920, gives
        // the same. Under a perspective camera the previous values stay.
        ortho->pixelToWorldX = 2.0f * camera->orthographicSize * camera->Aspect() / Screen::Width();
        ortho->pixelToWorldY = 2.0f * camera->orthographicSize / Screen::Height();
    }
}

void CameraFollowSystem::OnUpdate()
{
    if (m_Query.IsEmpty())
        return;

    // Reached only with a matching entity, so an empty query leaves the current target type as it
    // is.
    CameraFollow::SetType(CameraFollow::TargetType::Entity);
    for (const Entity entity : m_Query.ToEntities())
    {
        const LocalToWorld* const world = Entities().Find<LocalToWorld>(entity);
        const CameraFollowComponent* const follow = Entities().Find<CameraFollowComponent>(entity);
        // The offset is added along the world's axes and does not turn with the entity.
        if (world && follow)
            CameraFollow::Synchronize(world->Position() + follow->offset);
    }
}

void CameraDebugSystem::OnCreate()
{
    Require<CameraComponent>();
    Require<CameraOrthoComponent>();
    Require<StaticParamComponent>();
}

void CameraDebugSystem::OnUpdate()
{
    const CameraComponent* const camera = Entities().Singleton<CameraComponent>();
    const CameraOrthoComponent* const ortho = Entities().Singleton<CameraOrthoComponent>();
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    if (!camera || !ortho || !param)
        return;

    const int width = param->screenWidth;
    const int height = param->screenHeight;
    const auto corner = [&](int x, int y) {
        // Corners are given in pixels of the stored screen size, and 0.0f is the plane on which
        // the world point is wanted.
        return EntityCameraManager::ScreenToWorld(static_cast<float>(x), static_cast<float>(y), 0.0f, width,
                                                  height, *camera, *ortho);
    };
    const Color yellow(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);
    // Listed around the rectangle, so that neighbours in the array share a side. The modulo below
    // closes the loop: side 3 runs from corner 3 back to corner 0.
    const std::array corners{corner(0, 0), corner(width, 0), corner(width, height), corner(0, height)};
    for (std::size_t side = 0; side < corners.size(); ++side)
        DrawUtils::Line(corners[side], corners[(side + 1) % corners.size()], yellow);
}

bool CameraMainSystem::TryGetCameraData(CameraComponent& data) const
{
    const CameraComponent* const found = Entities().Singleton<CameraComponent>();
    // On failure the caller's data is overwritten with defaults, so nothing from an earlier call
    // survives a false result.
    data = found ? *found : CameraComponent();
    return found != nullptr;
}

bool CameraMainSystem::TryGetOrthoData(CameraOrthoComponent& data) const
{
    const CameraOrthoComponent* const found = Entities().Singleton<CameraOrthoComponent>();
    data = found ? *found : CameraOrthoComponent();
    return found != nullptr;
}

} // namespace Orvane
