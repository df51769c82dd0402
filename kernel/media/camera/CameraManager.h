#pragma once

#include "engine/math/Ray.h"
#include "engine/render/Camera.h"

namespace Orvane
{

class CameraMainAttacher;

/// The registry of the main and interface cameras, and the answers to the screen questions about the main
/// camera. The main camera is a field read unless it is gone; only then is the scene asked for it. Without a
/// main camera every question has a defined answer: points and rays are zero, tests are false. Main thread
/// only.
class CameraManager
{
public:
    CameraManager() = delete;

    /// Depth of the screen-centre point when none is given.
    static constexpr float CENTER_Z = 50.0f;
    static constexpr float CLICK_Z = 50.0f;
    /// How far a click ray's origin moves forward when no offset is given.
    static constexpr float CLICK_ORIGIN_OFFSET = 5.0f;
    static constexpr std::string_view FIND_ROOT = "_ROOT_";
    static constexpr std::string_view MAINCAMERA_TAG = "MainCamera";

    static void Initialize() {}
    static void Exit() { UnsetMainCamera(); }

    /// Looks the scene's main camera up when the stored one is gone.
    static Engine::Ref<Engine::Camera> MainCamera();
    static bool ExistMainCamera();
    static void RefreshMainCamera();
    static void SetMainCamera(Engine::Ref<Engine::Camera> camera);
    static void UnsetMainCamera();
    static void SetUICamera(Engine::Ref<Engine::Camera> camera);
    static Engine::Ref<Engine::Camera> UICamera();

    /// The local Euler angles of the main camera.
    static Engine::Vector3 MainEulerAngles();

    /// Gives the main camera a `CameraFollow` when it has none.
    static void AddFollow();

    /// Inclusive bounds on the viewport, and in front of the camera.
    static bool WithinViewport(const Engine::Vector3& worldPosition);

    static Engine::Vector3 LocateCenter(float z = CENTER_Z);
    static Engine::Ray CenterRay();
    /// Where the centre ray meets the floor, or else the screen centre at its default depth.
    static Engine::Vector3 FloorCenter();

    /// The camera's ray through the point, with its origin moved forward by `originOffset`.
    static Engine::Ray ClickRay(float originOffset, Engine::Vector2 clickPosition);
    static Engine::Ray ClickRay(float originOffset);
    static Engine::Ray ClickRay(Engine::Vector2 clickPosition);
    static Engine::Ray ClickRay();

    /// Hangs the attacher on the main camera, keeping its world pose.
    static void Attach(Engine::Ref<CameraMainAttacher> attacher);
    /// Destroys the objects of the attachers that are still there.
    static void ClearAttacher();

    /// After a scene load: the main camera takes the pose and lens of the scene's tagged camera node under
    /// "_ROOT_", and every camera node there is destroyed.
    static void ClearCameraNodes();
};

} // namespace Orvane
