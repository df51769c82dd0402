#pragma once

#include "engine/render/Camera.h"
#include "kernel/ui/input/TouchRegulator.h"

namespace Orvane
{

/// Player input for the world: the per-frame tick switch, the owner of a drag, and where in the world the
/// user clicked or touches. Phones read the touches, the desktop the primary button. Main thread only.
///
/// Each position query writes the position it found, or zero, and answers whether it found one. A missing
/// camera finds nothing.
class InputManager
{
public:
    InputManager() = delete;

    /// Listens to "InputEvent.TickOn" and "InputEvent.TickOff".
    static void Initialize();
    static void Exit();

    /// Once a frame, after the updates. While the tick is on and there is a main camera, it asks the
    /// interface gate, so that the gate's pointer record follows the pointer.
    static void Tick();

    /// The layers that the position ray-casts hit; one layer, counted modulo 32.
    static void SetHorizontalMask(int layer);
    static int HorizontalMask();
    static void SetEntityFiltMask(int layer);
    static int EntityFiltMask();
    /// No camera filters entities.
    static bool CheckEntityFilt(const Engine::Ref<Engine::Camera>& camera);

    /// How often `DetectionClickPosition` may detect a click, normalised as `TouchRegulator::SetPeriod`.
    static void SetDetectionPeriod(float period);

    // The owner of a drag

    /// Takes the drag for `obj` unless somebody drags already.
    static void DragOn(Engine::Ref<Engine::Object> obj);
    /// Ends the drag, then runs and forgets the registered callback.
    static void DragOff();
    /// Ends the drag without the callback.
    static void UnsetDrag();
    static bool IsDragging();
    /// Whether somebody other than `obj` drags.
    static bool IsDragging(const Engine::Ref<Engine::Object>& obj);
    /// The one callback for the end of the next drag; a new one replaces it.
    static void RegisterDragOffed(Engine::Action<> callback);

    // Where in the world

    /// A single tap or a release of the primary button in this frame, rate-limited, by a ray into the scene.
    static bool DetectionClickPosition(const Engine::Ref<Engine::Camera>& camera, Engine::Vector3& worldPos);
    /// The same without the limit, at depth `z` in front of the camera.
    static bool DetectionClickWorldPosition(const Engine::Ref<Engine::Camera>& camera, float z,
                                            Engine::Vector3& worldPos);
    static bool DetectionClickWorldPosition(float z, Engine::Vector3& worldPos);
    /// A single touch that has not ended, or the primary button pressed or held, at depth `z`.
    static bool AlwaysClickWorldPosition(const Engine::Ref<Engine::Camera>& camera, float z,
                                         Engine::Vector3& worldPos);
    static bool AlwaysClickWorldPosition(float z, Engine::Vector3& worldPos);
    /// The first touch, or on the desktop the pointer, by a ray into the scene.
    static bool TryConvertPosition(const Engine::Ref<Engine::Camera>& camera, Engine::Vector3& worldPos);
    /// The middle of the screen, by a ray into the scene.
    static bool ScreenCenterPosition(const Engine::Ref<Engine::Camera>& camera, Engine::Vector3& worldPos);

    // The same through the main camera, as a position or zero.

    static Engine::Vector3 GetClickWorldPosition();
    static Engine::Vector3 GetClickWorldPositionYZero();
    static Engine::Vector3 GetScreenCenterWorldPosition();
    static Engine::Vector3 GetScreenCenterWorldPositionYZero();

private:
    static void TickOn();
    static void TickOff();
};

} // namespace Orvane
