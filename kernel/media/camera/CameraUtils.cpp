/*
 * Reads and changes the zoom of two camera kinds through one set of templates, and turns pointer
 * and touch input into positions and deltas. The public overloads forward to `TryGet`, `Set`,
 * `Add`, `Clamped` and `Smooth`, which reach the right field through `ZoomOf`. Nothing is kept
 * between calls: a zoom lives in its camera, and the speed that `SmoothZoom` adjusts belongs to
 * the caller.
 */
#include "kernel/media/camera/CameraUtils.h"

#include "engine/input/Input.h"
#include "engine/physics/ScenePhysics.h"
#include "engine/render/Screen.h"
#include "kernel/core/render/LayerUtils.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/events/EventDispatcher.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_MissDistance = 10.0f;
constexpr float mc_PinchStep = 0.1f;
constexpr float mc_PinchMin = 5.0f;
constexpr float mc_PinchMax = 100.0f;
constexpr float mc_RotateScale = 50.0f;
// Share of the overshoot removed per call, so the easing speed depends on how often `SmoothZoom`
// runs.
constexpr float mc_ZoomReturn = 0.1f;

void RefreshZoom()
{
    EventDispatcher::TriggerEvent(Events::CameraEvent::RefreshZoom);
}

float& ZoomOf(Camera& camera)
{
    // Returned by reference so that callers write straight into the field the projection uses; the
    // other field keeps its value.
    return camera.orthographic ? camera.orthographicSize : camera.fieldOfView;
}

float& ZoomOf(VirtualCamera& camera)
{
    return camera.lens.orthographic ? camera.lens.orthographicSize : camera.lens.fieldOfView;
}

template <class CameraRef>
bool TryGet(const CameraRef& camera, float& zoom)
{
    // A missing camera also overwrites `zoom`, with 0, so the caller's earlier value does not
    // survive a false result.
    zoom = camera ? ZoomOf(*camera) : 0.0f;
    return static_cast<bool>(camera);
}

template <class CameraRef>
void Set(const CameraRef& camera, float zoom)
{
    if (!camera)
        return;
    // Written before the event is triggered, so a handler that reads the zoom finds the new value.
    ZoomOf(*camera) = zoom;
    RefreshZoom();
}

template <class CameraRef>
void Add(const CameraRef& camera, float delta)
{
    if (Utils::IsZero(delta) || !camera)
        return;
    ZoomOf(*camera) += delta;
    RefreshZoom();
}

template <class CameraRef>
void Clamped(const CameraRef& camera, float delta, Vector2 limit)
{
    // An unset limit blocks the change altogether rather than letting it through unclamped.
    if (Utils::IsZero(delta) || !camera || !CameraUtils::IsLimitSet(limit))
        return;
    float& zoom = ZoomOf(*camera);
    // With zoom 58, delta 5 and limit (20, 60), 63 is cut to 60. The event follows even when
    // clamping leaves the zoom as it was.
    zoom = Clamp(zoom + delta, limit.x, limit.y);
    RefreshZoom();
}

template <class CameraRef>
void Smooth(const CameraRef& camera, float& delta, float damping, Vector2 limit)
{
    float zoom = 0.0f;
    // The negated test also rejects a NaN damping. `TryGet` comes last and fills `zoom` for the
    // steps below.
    if (!(damping > 0.0f) || !CameraUtils::IsLimitSet(limit) || !TryGet(camera, zoom))
        return;
    if (!Utils::IsZero(delta) && (zoom <= limit.x || zoom >= limit.y))
        delta = -delta * damping;
    const float clamped = Clamp(zoom, limit.x, limit.y);
    // With limit (5, 10) and zoom 12 the overshoot is 2, so this call sets 11.8 and the next
    // 11.62. Inside the limit nothing is set and no event is triggered.
    if (!Utils::IsEqual(zoom, clamped))
        CameraUtils::SetZoom(camera, zoom + (clamped - zoom) * mc_ZoomReturn);
}

} // namespace

bool CameraUtils::IsLimitSet(Vector2 limit)
{
    // Tests the length of the pair, so (0, 60) counts as set although its minimum is zero.
    return LengthSquared(limit) >= Utils::EPSILON_SQ;
}

Vector3 CameraUtils::MousePos(const Ref<Camera>& camera)
{
    if (!camera)
        return Vector3(0.0f);
    const Vector2 pointer = Input::PointerPosition();
    if (camera->orthographic)
        return Vector3(pointer, 0.0f);
    const Ray ray = camera->ScreenPointToRay(pointer);
    // The far clip distance bounds the ray, so a floor beyond it counts as a miss.
    if (const auto hit = ScenePhysics::Raycast(ray, camera->farClip, LayerUtils::FloorMask()))
        return hit->point;
    return camera->GetTransform().Position() + ray.direction * mc_MissDistance;
}

Vector3 CameraUtils::CalculateVelocity(const Ref<Camera>& camera, const Vector3& lastPos,
                                       const Vector3& currentPos)
{
    if (!camera)
        return Vector3(0.0f);
    // Perspective positions from `MousePos` are already in world space; orthographic ones are
    // pixels and need the conversion below.
    if (!camera->orthographic)
        return lastPos - currentPos;
    return camera->ScreenToWorldPoint(lastPos) - camera->ScreenToWorldPoint(currentPos);
}

bool CameraUtils::TryGetZoom(const Ref<Camera>& camera, float& zoom)
{
    return TryGet(camera, zoom);
}

bool CameraUtils::TryGetZoom(const Ref<VirtualCamera>& camera, float& zoom)
{
    return TryGet(camera, zoom);
}

void CameraUtils::SetZoom(const Ref<Camera>& camera, float zoom)
{
    Set(camera, zoom);
}

void CameraUtils::SetZoom(const Ref<VirtualCamera>& camera, float zoom)
{
    Set(camera, zoom);
}

void CameraUtils::Zooming(const Ref<Camera>& camera, float delta)
{
    Add(camera, delta);
}

void CameraUtils::Zooming(const Ref<VirtualCamera>& camera, float delta)
{
    Add(camera, delta);
}

void CameraUtils::ClampZoom(const Ref<Camera>& camera, float delta, Vector2 limit)
{
    Clamped(camera, delta, limit);
}

void CameraUtils::ClampZoom(const Ref<VirtualCamera>& camera, float delta, Vector2 limit)
{
    Clamped(camera, delta, limit);
}

void CameraUtils::SmoothZoom(const Ref<Camera>& camera, float& delta, float damping, Vector2 limit)
{
    Smooth(camera, delta, damping, limit);
}

void CameraUtils::SmoothZoom(const Ref<VirtualCamera>& camera, float& delta, float damping, Vector2 limit)
{
    Smooth(camera, delta, damping, limit);
}

bool CameraUtils::CheckZoom(float& zoomDelta)
{
    // Cleared first, so the early return leaves no delta from a previous call.
    zoomDelta = 0.0f;
    const std::span<const Touch> touches = Input::Touches();
    if (touches.size() < 2)
        return false;
    const Touch& first = touches[0];
    const Touch& second = touches[1];
    // Subtracting each touch's delta gives its previous position. A gap that shrinks from 120 to
    // 100 pixels yields 20, hence +0.1, which widens the view when added to the zoom.
    const float before = Distance(first.position - first.delta, second.position - second.delta);
    const float now = Distance(first.position, second.position);
    const float closed = before - now;
    // Both bounds are exclusive: a change of exactly 5 or 100 pixels gives 0.
    if (closed > mc_PinchMin && closed < mc_PinchMax)
        zoomDelta = mc_PinchStep;
    else if (closed < -mc_PinchMin && closed > -mc_PinchMax)
        zoomDelta = -mc_PinchStep;
    return true;
}

bool CameraUtils::CheckRotate(Vector2& deltaPos)
{
    deltaPos = Vector2(0.0f);
    const std::span<const Touch> touches = Input::Touches();
    // A second finger leaves the delta at zero, so a pinch does not rotate as well.
    if (touches.size() == 1 && touches[0].phase == TouchPhase::Moved)
    {
        // A move of 20 pixels on a screen 1000 wide gives 20 / 1000 * 50 = 1, so the same share of
        // the screen turns equally at any resolution.
        deltaPos = Vector2(touches[0].delta.x / float(Screen::Width()) * mc_RotateScale,
                           touches[0].delta.y / float(Screen::Height()) * mc_RotateScale);
    }
    return true;
}

} // namespace Orvane
