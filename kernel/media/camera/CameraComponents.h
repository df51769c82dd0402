#pragma once

#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/Tween.h"

// The components on the scene's camera objects that bind them to the rest of the system.

namespace Orvane
{

/// Makes its camera the main one, clearing with the sky and with post-processing on, and runs the timed zooms
/// and shakes that the camera events ask for.
class CameraMain final : public Engine::Component
{
public:
    static constexpr float mc_DefaultBlend = 1.5f;
    /// How far a shake moves the camera at its start, in world units.
    static constexpr float mc_ShakeStrength = 0.3f;

    /// Stops the drag movers, moves the zoom from `begin` to `end` over `time` unscaled seconds, and then
    /// lets them move again if `movable`. `ended` runs at the end, or at once without a camera.
    void Asymptotic(float begin, float end, float time, bool movable, Engine::Action<> ended);
    /// Shakes the camera about its place, less and less, for `time` unscaled seconds, then calls `ended`.
    void Shake(float time, Engine::Action<> ended);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Engine::Ref<Engine::Camera> m_Camera;
    Engine::Tween m_Shaking;
    Engine::Vector3 m_ShakeOrigin{0.0f};

    ORVANE_TYPE(CameraMain, Engine::Component)
};

/// Rides with the main camera from its first frame on.
class CameraMainAttacher final : public Engine::Component
{
    void OnStart() override;

    ORVANE_TYPE(CameraMainAttacher, Engine::Component)
};

/// Registers the camera that draws the interface.
class CameraUI final : public Engine::Component
{
    void OnCreate() override;

    ORVANE_TYPE(CameraUI, Engine::Component)
};

/// Stacks its camera over the main camera's picture.
class CameraUIAddMainStack final : public Engine::Component
{
    void OnStart() override;

    ORVANE_TYPE(CameraUIAddMainStack, Engine::Component)
};

/// The minimap's camera: off until "MinimapEvent.CameraOn", zoomed in steps within the range of the UI's
/// global row.
class CameraMinimap final : public Engine::Component
{
public:
    static Engine::Ref<CameraMinimap> Instance();
    /// Takes the zoom step and range from the UI's global row once it has arrived.
    static void Initialize();
    static void Exit() {}
    static void SetZoom(float orthographicSize);
    /// 0 without a minimap camera.
    static float GetZoom();
    static void ZoomIn();
    static void ZoomOut();

    static float ZoomAmount();
    static float ZoomMin();
    static float ZoomMax();

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void CameraOn();
    void CameraOff();

    Engine::Ref<Engine::Camera> m_Camera;
    float m_Zoom = 0.0f;

    ORVANE_TYPE(CameraMinimap, Engine::Component)
};

/// Folds the corrections of a virtual camera's last stage into its raw pose, so that whatever reads the
/// state sees them applied.
class VirtualCameraCorrection final : public Engine::VirtualCameraExtension
{
public:
    void PostPipelineStageCallback(Engine::VirtualCamera& camera, Engine::CameraStage stage,
                                   Engine::CameraState& state, float deltaTime) override;

    ORVANE_TYPE(VirtualCameraCorrection, Engine::VirtualCameraExtension)
};

} // namespace Orvane
