/*
 * Answers camera questions from one shared registry. Queries about points and rays go through
 * `MainCamera`, which fills an empty slot from the scene, while `ExistMainCamera`, `AddFollow` and
 * `ClearCameraNodes` take the slot as it stands. The `ClickRay` overloads all end in the one with
 * both an offset and a position. `Attach` collects attachers until `ClearAttacher` destroys them
 * together.
 */
#include "kernel/media/camera/CameraManager.h"

#include "engine/base/Immortal.h"
#include "engine/input/Input.h"
#include "engine/physics/ScenePhysics.h"
#include "engine/render/Screen.h"
#include "kernel/core/render/LayerUtils.h"
#include "kernel/media/camera/CameraComponents.h"
#include "kernel/media/camera/CameraFollow.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct CameraRegistry
{
    Ref<Camera> mainCamera;
    Ref<Camera> uiCamera;
    std::vector<Ref<CameraMainAttacher>> attachers;
};

CameraRegistry& Registry()
{
    return Immortal<CameraRegistry>();
}

Vector2 ScreenCenter()
{
    return Vector2(float(Screen::Width()) * 0.5f, float(Screen::Height()) * 0.5f);
}

Vector2 PointerPosition()
{
    return Input::PointerPosition();
}

Ray ZeroRay()
{
    return Ray(Vector3(0.0f), Vector3(0.0f));
}

} // namespace

Ref<Camera> CameraManager::MainCamera()
{
    CameraRegistry& registry = Registry();
    // When the scene has no main camera, null is stored, so the next call asks the scene again.
    if (!registry.mainCamera)
        registry.mainCamera = Camera::Main();
    return registry.mainCamera;
}

bool CameraManager::ExistMainCamera()
{
    // Does no lookup: this can be false although `MainCamera` would find a camera.
    return static_cast<bool>(Registry().mainCamera);
}

void CameraManager::RefreshMainCamera()
{
    Registry().mainCamera = Camera::Main();
}

void CameraManager::SetMainCamera(Ref<Camera> camera)
{
    Registry().mainCamera = camera;
}

void CameraManager::UnsetMainCamera()
{
    // Not a lasting "none": the next `MainCamera` call looks the scene's camera up again.
    Registry().mainCamera = nullptr;
}

void CameraManager::SetUICamera(Ref<Camera> camera)
{
    Registry().uiCamera = camera;
}

Ref<Camera> CameraManager::UICamera()
{
    return Registry().uiCamera;
}

Vector3 CameraManager::MainEulerAngles()
{
    const Ref<Camera> camera = MainCamera();
    return camera ? camera->GetTransform().LocalEulerAngles() : Vector3(0.0f);
}

void CameraManager::AddFollow()
{
    const Ref<Camera> camera = Registry().mainCamera;
    // A second `CameraFollow` would take over the instance slot, so an existing one is left in
    // place.
    if (camera && !camera->Owner().GetComponent<CameraFollow>())
        camera->Owner().AddComponent<CameraFollow>();
}

bool CameraManager::WithinViewport(const Vector3& worldPosition)
{
    const Ref<Camera> camera = MainCamera();
    if (!camera)
        return false;
    const Vector3 point = camera->WorldToViewportPoint(worldPosition);
    // The depth test is needed because a point behind the camera can still have x and y in range:
    // (0.5, 0.5, -3) fails, while the corner (1, 0, 0) passes.
    return point.x >= 0.0f && point.x <= 1.0f && point.y >= 0.0f && point.y <= 1.0f && point.z >= 0.0f;
}

Vector3 CameraManager::LocateCenter(float z)
{
    const Ref<Camera> camera = MainCamera();
    return camera ? camera->ScreenToWorldPoint(Vector3(ScreenCenter(), z)) : Vector3(0.0f);
}

Ray CameraManager::CenterRay()
{
    const Ref<Camera> camera = MainCamera();
    return camera ? camera->ScreenPointToRay(ScreenCenter()) : ZeroRay();
}

Vector3 CameraManager::FloorCenter()
{
    const Ref<Camera> camera = MainCamera();
    if (!camera)
        return Vector3(0.0f);
    // The ray ends at the far clip distance, so floor beyond what the camera can show does not
    // count as a hit.
    if (const auto hit = ScenePhysics::Raycast(CenterRay(), camera->farClip, LayerUtils::FloorMask()))
        return hit->point;
    return LocateCenter();
}

Ray CameraManager::ClickRay(float originOffset, Vector2 clickPosition)
{
    const Ref<Camera> camera = MainCamera();
    if (!camera)
        return ZeroRay();
    const Ray ray = camera->ScreenPointToRay(clickPosition);
    // Moves the start along the ray and keeps the direction: origin (0, 10, 0) looking down with
    // offset 5 starts at (0, 5, 0). Anything nearer than that is passed over.
    return Ray(ray.origin + ray.direction * originOffset, ray.direction);
}

Ray CameraManager::ClickRay(float originOffset)
{
    return ClickRay(originOffset, PointerPosition());
}

Ray CameraManager::ClickRay(Vector2 clickPosition)
{
    return ClickRay(CLICK_ORIGIN_OFFSET, clickPosition);
}

Ray CameraManager::ClickRay()
{
    return ClickRay(CLICK_ORIGIN_OFFSET, PointerPosition());
}

void CameraManager::Attach(Ref<CameraMainAttacher> attacher)
{
    const Ref<Camera> camera = attacher ? MainCamera() : nullptr;
    if (!camera)
        return;
    attacher->GetTransform().SetParent(&camera->GetTransform(), KeepPose::World);
    // Recorded only once it hangs on a camera, so `ClearAttacher` leaves an attacher that found
    // none alone.
    Registry().attachers.push_back(attacher);
}

void CameraManager::ClearAttacher()
{
    CameraRegistry& registry = Registry();
    // The list is emptied before the first object goes, so an attacher added meanwhile lands in
    // the new list and does not disturb this loop.
    for (const Ref<CameraMainAttacher>& attacher : std::exchange(registry.attachers, {}))
    {
        if (attacher)
            Destroy(&attacher->Owner());
    }
}

void CameraManager::ClearCameraNodes()
{
    const Ref<SceneObject> root = SceneObject::Find(FIND_ROOT);
    if (!root)
        return;
    // Reads the slot directly. `MainCamera` could fill an empty slot with one of the scene's own
    // nodes, which would then be spared below.
    const Ref<Camera> main = Registry().mainCamera;
    for (const Ref<Camera>& node : root->GetComponentsInChildren<Camera>(Inactive::Include))
    {
        // Destroying an earlier node at once also takes the cameras beneath it, so later entries
        // can be gone.
        if (!node)
            continue;
        // With several tagged nodes, the last one still alive decides the pose and lens.
        if (main && main != node && node->Owner().Tag() == MAINCAMERA_TAG)
        {
            main->GetTransform().SetPosition(node->GetTransform().Position());
            main->GetTransform().SetRotation(node->GetTransform().Rotation());
            main->orthographic = node->orthographic;
            if (node->orthographic)
                main->orthographicSize = node->orthographicSize;
            else
                main->fieldOfView = node->fieldOfView;
        }
        // The stored main camera may itself sit under the root and is kept. For the others the
        // whole object goes, so the copying has to come first.
        if (node != main)
            DestroyNow(&node->Owner());
    }
}

} // namespace Orvane
