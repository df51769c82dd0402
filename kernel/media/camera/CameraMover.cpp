/*
 * Turns pointer drags and pinches into camera movement, and holds a separate top-down view. Both
 * movers take input first, then glide on the leftover velocity, and ease zoom and bounds last, so
 * the bounds act on whatever moved the view in that frame. A zero `m_LastPos` means there is no
 * drag point yet; `ClearMove` relies on this to make the next drag start afresh. `CameraMover`
 * keeps that point as `CameraUtils::MousePos` gives it, while `CameraVirtualMover` keeps screen
 * coordinates and converts them on use. `CameraOverlook` shares no state with the movers.
 */
#include "kernel/media/camera/CameraMover.h"

#include "engine/base/Immortal.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "kernel/core/runtime/Utils.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/media/camera/CameraUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

struct Interface
{
    CameraMover::InterfaceGate gate = nullptr;
};

// Returns a reference, so `SetInterfaceGate` writes the stored gate through it.
CameraMover::InterfaceGate& Gate()
{
    return Immortal<Interface>().gate;
}

bool OverInterface()
{
    const CameraMover::InterfaceGate gate = Gate();
    return gate && gate();
}

constexpr float mc_MoveThreshold = 0.001f;
constexpr float mc_GlideMinimum = 0.01f;
constexpr float mc_BoundaryReturn = 0.1f;
// A squared length, to match `LengthSquared`: points within 0.001 of zero count as not set.
constexpr float mc_PointerZeroSq = 1e-6f;

using Events::CameraEvent;

bool IsSet(const Vector3& point)
{
    return LengthSquared(point) > mc_PointerZeroSq;
}

bool MovedFrom(const Vector3& last, const Vector3& now)
{
    return !Utils::IsEqual(last, now, mc_MoveThreshold);
}

} // namespace

void CameraMoverBase::ClearMove()
{
    m_LastPos = Vector3(0.0f);
    m_Velocity = Vector3(0.0f);
}

void CameraMoverBase::ClampMove()
{
    if (!m_Transform)
        return;
    // The limit packs x into its first two parts and y into its last two; z is never limited.
    const Vector3 p = m_Transform->Position();
    m_Transform->SetPosition(
        Vector3(Clamp(p.x, m_MoveLimit.x, m_MoveLimit.y), Clamp(p.y, m_MoveLimit.z, m_MoveLimit.w), p.z));
}

void CameraMoverBase::ApplyBoundarySmoothness()
{
    if (!m_Transform)
        return;
    const Vector3 p = m_Transform->Position();
    if (LengthSquared(m_Velocity) >= Utils::EPSILON_SQ)
    {
        // The bounds count as touched, and the axes bounce separately. At a damping of 0.5, an x
        // velocity of 2 becomes -1 while y keeps its value.
        if (p.x <= m_MoveLimit.x || p.x >= m_MoveLimit.y)
            m_Velocity.x = m_BoundaryDamping * -m_Velocity.x;
        if (p.y <= m_MoveLimit.z || p.y >= m_MoveLimit.w)
            m_Velocity.y = m_BoundaryDamping * -m_Velocity.y;
    }
    const Vector3 bounded(Clamp(p.x, m_MoveLimit.x, m_MoveLimit.y), Clamp(p.y, m_MoveLimit.z, m_MoveLimit.w),
                          p.z);
    // With a maximum x of 10, a view at 12 goes to 11.8 and then 11.62. The threshold ends this
    // approach, which would otherwise keep making ever smaller steps.
    if (MovedFrom(p, bounded))
        m_Transform->SetPosition(p + (bounded - p) * mc_BoundaryReturn);
}

void CameraMoverBase::StopMove()
{
    // Ends the current drag only. `m_Enable` is untouched, so a new press can start another.
    m_Moving = false;
    ClearMove();
}

void CameraMoverBase::ReturnOrigin()
{
    if (m_Transform)
        m_Transform->SetPosition(m_InitialPos);
    // Clears the velocity as well, or the view would glide away from the place it was just
    // returned to.
    StopMove();
}

void CameraMoverBase::Glide(bool local)
{
    // Written as a negated "greater than" so that a NaN velocity also stops here instead of
    // reaching the transform. The callers check `m_Transform` beforehand.
    if (!(Length(m_Velocity) > mc_GlideMinimum))
        return;
    if (local)
        m_Transform->SetLocalPosition(m_Transform->LocalPosition() + m_Velocity);
    else
        m_Transform->SetPosition(m_Transform->Position() + m_Velocity);
    // The velocity is a step per frame, not per second. From 1.0 at a damping of 0.9 the steps are
    // 1.0, 0.9, 0.81 and so on, and the glide ends after 44 of them.
    m_Velocity *= m_InertiaDamping;
}

void CameraMover::OnCreate()
{
    m_Camera = Owner().GetComponent<Camera>();
    m_Transform = &GetTransform();
    // The place `ReturnOrigin` goes back to, taken once at creation.
    m_InitialPos = m_Transform->Position();
}

void CameraMover::OnStart()
{
    Listen(true);
}

void CameraMover::OnDestroy()
{
    Listen(false);
}

void CameraMover::Listen(bool on)
{
    const auto listen = on ? &EventDispatcher::AddEventListener : &EventDispatcher::RemoveEventListener;
    // `MoverOn` and `MoverOff` switch the whole component, while `MoveOn` and `MoveOff` switch
    // just its dragging.
    listen(CameraEvent::MoverOn, {this, &CameraMover::On});
    listen(CameraEvent::MoverOff, {this, &CameraMover::Off});
    listen(CameraEvent::ZoomOn, {this, &CameraMover::ZoomOn});
    listen(CameraEvent::ZoomOff, {this, &CameraMover::ZoomOff});
    listen(CameraEvent::MoveOn, {this, &CameraMover::MoveOn});
    listen(CameraEvent::MoveOff, {this, &CameraMover::MoveOff});
    listen(CameraEvent::StopMove, {this, &CameraMover::StopMove});
    listen(CameraEvent::ReturnOrigin, {this, &CameraMover::ReturnOrigin});
    listen(CameraEvent::Resize, {this, &CameraMover::Resize});
}

void CameraMover::On()
{
    // Also turns zooming and dragging back on, undoing an earlier `ZoomOff` or `MoveOff`.
    m_Enable = true;
    m_Zoom = true;
    m_Move = true;
}

void CameraMover::Off()
{
    m_Enable = false;
    m_Zooming = false;
    m_Moving = false;
    // Without this, leftover velocity would carry the view on when the mover is next enabled.
    ClearMove();
}

void CameraMover::ZoomOff()
{
    m_Zoom = false;
    m_Zooming = false;
}

void CameraMover::MoveOff()
{
    m_Move = false;
    m_Moving = false;
    ClearMove();
}

void CameraMover::ZoomingOn()
{
    m_Zooming = true;
    // The drag point from before the pinch is stale, and leftover velocity must not push the view
    // during it.
    ClearMove();
}

void CameraMover::Zoom()
{
    CameraUtils::Zooming(m_Camera, m_ZoomDelta);
}

void CameraMover::ClampZoom()
{
    CameraUtils::ClampZoom(m_Camera, m_ZoomDelta, m_ZoomLimit);
}

void CameraMover::ApplyZoomSmoothness()
{
    CameraUtils::SmoothZoom(m_Camera, m_ZoomDelta, m_ZoomDamping, m_ZoomLimit);
}

void CameraMover::OnUpdate()
{
    if (!m_Enable || !m_Transform || !m_Camera)
        return;
    // The pinch comes first because `Drag` tests `m_Zooming`, which `Pinch` sets or clears for
    // this frame.
    if (m_Zoom)
        Pinch();
    if (m_Move)
        Drag();
    if (!m_Moving && !m_Zooming)
        Glide(false);
    // Both easings run even with zooming and dragging switched off, so a view outside its limits
    // still comes back.
    ApplyZoomSmoothness();
    ApplyBoundarySmoothness();
}

void CameraMover::Pinch()
{
    float step = 0.0f;
    if (CameraUtils::CheckZoom(step))
    {
        ZoomingOn();
        // A pinch held still keeps the mover in its zooming state, but leaves the last delta
        // unchanged.
        if (!Utils::IsZero(step))
        {
            m_ZoomDelta = step * m_ZoomSpeed;
            Zoom();
        }
        return;
    }
    // From here on the pinch is over; the rest runs once, on the frame it ends.
    if (!m_Zooming)
        return;
    m_Zooming = false;
    m_ZoomDelta = 0.0f;
    // A finger may stay down after a pinch. The drag then goes on from where that finger is now.
    if (Input::IsHeld(PointerButton::Primary))
        m_LastPos = CameraUtils::MousePos(m_Camera);
}

void CameraMover::SetInterfaceGate(InterfaceGate gate)
{
    Gate() = gate;
}

void CameraMover::Drag()
{
    if (!m_Zooming && Input::WasPressed(PointerButton::Primary))
    {
        m_LastPos = CameraUtils::MousePos(m_Camera);
        m_Moving = true;
    }
    if (!m_Zooming && Input::IsHeld(PointerButton::Primary) && !OverInterface())
    {
        const Vector3 pointer = CameraUtils::MousePos(m_Camera);
        // On the frame of the press the last point has just been taken, so there is normally no
        // movement yet. After `ClearMove` the unset point blocks the move, and the line below the
        // block records a new one.
        if (m_Moving && IsSet(m_LastPos) && MovedFrom(m_LastPos, pointer))
        {
            // The last step is kept in `m_Velocity`, and `Glide` carries on from it after the
            // release.
            m_Velocity = CameraUtils::CalculateVelocity(m_Camera, m_LastPos, pointer);
            m_Transform->SetPosition(m_Transform->Position() + m_Velocity);
        }
        m_LastPos = pointer;
    }
    // Clearing this here lets `OnUpdate` start the glide in the same frame.
    if (Input::WasReleased(PointerButton::Primary))
        m_Moving = false;
}

void CameraVirtualMover::OnCreate()
{
    if (!m_Camera)
        m_Camera = Camera::Main();
    // The virtual camera is the one moved when there is one. `m_Camera` is needed even then,
    // because it converts the screen points and `OnUpdate` does nothing without it.
    if (m_VirtualCamera)
        m_Transform = &m_VirtualCamera->GetTransform();
    else if (m_Camera)
        m_Transform = &m_Camera->GetTransform();
    if (m_Transform)
        m_InitialPos = m_Transform->Position();
}

void CameraVirtualMover::Listen(bool on)
{
    // A repeated enable or disable must not add or remove the listeners twice.
    if (m_Listening == on)
        return;
    m_Listening = on;
    const auto listen = on ? &EventDispatcher::AddEventListener : &EventDispatcher::RemoveEventListener;
    listen(CameraEvent::MoveOn, {this, &CameraVirtualMover::MoveOn});
    listen(CameraEvent::MoveOff, {this, &CameraVirtualMover::MoveOff});
    listen(CameraEvent::StopMove, {this, &CameraVirtualMover::StopMove});
    listen(CameraEvent::ReturnOrigin, {this, &CameraVirtualMover::ReturnOrigin});
    listen(CameraEvent::Resize, {this, &CameraVirtualMover::Resize});
}

void CameraVirtualMover::MoveOff()
{
    m_Moving = false;
    // `m_Enable` gates all of `OnUpdate`, so this also stops pinch zoom and easing, unlike
    // `CameraMover::MoveOff`.
    m_Enable = false;
    ClearMove();
}

void CameraVirtualMover::ZoomOn()
{
    // Marks a pinch in progress, as `CameraMover::ZoomingOn` does; it is not a permission switch.
    m_Zooming = true;
    ClearMove();
}

void CameraVirtualMover::Zoom()
{
    if (m_VirtualCamera)
        CameraUtils::Zooming(m_VirtualCamera, m_ZoomDelta);
    else
        CameraUtils::Zooming(m_Camera, m_ZoomDelta);
}

void CameraVirtualMover::ClampZoom()
{
    if (m_VirtualCamera)
        CameraUtils::ClampZoom(m_VirtualCamera, m_ZoomDelta, m_ZoomLimit);
    else
        CameraUtils::ClampZoom(m_Camera, m_ZoomDelta, m_ZoomLimit);
}

void CameraVirtualMover::ApplyZoomSmoothness()
{
    if (m_VirtualCamera)
        CameraUtils::SmoothZoom(m_VirtualCamera, m_ZoomDelta, m_ZoomDamping, m_ZoomLimit);
    else
        CameraUtils::SmoothZoom(m_Camera, m_ZoomDelta, m_ZoomDamping, m_ZoomLimit);
}

void CameraVirtualMover::OnUpdate()
{
    if (!m_Enable || !m_Transform || !m_Camera)
        return;
    float step = 0.0f;
    if (CameraUtils::CheckZoom(step))
    {
        ZoomOn();
        m_ZoomDelta = step * m_ZoomSpeed;
        Zoom();
    }
    else
    {
        m_Zooming = false;
        m_ZoomDelta = 0.0f;
    }
    if (Input::WasPressed(PointerButton::Primary))
    {
        m_LastPos = Vector3(Input::PointerPosition(), 0.0f);
        m_Moving = true;
    }
    if (!m_Zooming && Input::IsHeld(PointerButton::Primary))
    {
        const Vector3 pointer(Input::PointerPosition(), 0.0f);
        if (m_Moving && IsSet(m_LastPos) && MovedFrom(m_LastPos, pointer))
        {
            // Both points are converted with the camera's present pose, so its own movement since
            // last frame does not count as drag. Last minus current moves the view against the
            // finger: a drag from world x 3 to 5 gives -2, and the scene seems to follow the
            // finger.
            m_Velocity = m_Camera->ScreenToWorldPoint(m_LastPos) - m_Camera->ScreenToWorldPoint(pointer);
            // A drag must not change the view's depth.
            m_Velocity.z = 0.0f;
            m_Transform->SetLocalPosition(m_Transform->LocalPosition() + m_Velocity);
        }
        m_LastPos = pointer;
    }
    const bool released = Input::WasReleased(PointerButton::Primary);
    if (released)
        m_Moving = false;
    // Glides in local space, like the drag step above. During a pinch the velocity is already
    // zero, because `ZoomOn` cleared it.
    if (released || !m_Moving)
        Glide(true);
    ApplyZoomSmoothness();
    ApplyBoundarySmoothness();
}

Quaternion CameraOverlook::MakeDown()
{
    // A quarter turn about x takes the forward axis (0, 0, 1) to (0, -1, 0), straight down.
    return AngleAxis(90.0f, Vector3(1, 0, 0));
}

void CameraOverlook::OnStart()
{
    EventDispatcher::AddEventListener(CameraEvent::OverlookOn, {this, &CameraOverlook::On});
    EventDispatcher::AddEventListener(CameraEvent::OverlookOff, {this, &CameraOverlook::Off});
}

void CameraOverlook::OnDestroy()
{
    EventDispatcher::RemoveEventListener(CameraEvent::OverlookOn, {this, &CameraOverlook::On});
    EventDispatcher::RemoveEventListener(CameraEvent::OverlookOff, {this, &CameraOverlook::Off});
}

void CameraOverlook::On(const Vector3& position)
{
    m_Enabled = true;
    // With a height of 50, the point (4, 2, 7) puts the camera at (4, 52, 7). The rotation follows
    // in `OnUpdate`.
    GetTransform().SetPosition(Vector3(position.x, position.y + m_Height, position.z));
}

void CameraOverlook::Off()
{
    m_Enabled = false;
    // The pose from before `On` is not stored; the camera goes back to its parent's origin, so the
    // parent decides where it rests.
    GetTransform().SetLocalPosition(Vector3(0.0f));
    GetTransform().SetLocalRotation(Quaternion(1, 0, 0, 0));
}

void CameraOverlook::OnUpdate()
{
    const Quaternion rotation = GetTransform().Rotation();
    // Checked each frame while enabled, so a turn made elsewhere is overridden, and the transform
    // is written only when the rotation differs.
    if (m_Enabled && rotation != m_Down)
        GetTransform().SetRotation(m_Down);
}

} // namespace Orvane
