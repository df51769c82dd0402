/*
 * Feeds two shared phases, one for pressing and one for hovering, from pointer events, and moves
 * them on in the late update. Events only set a beginning or an end; Settled then turns these into
 * a lasting state.
 */
#include "kernel/ui/input/UIToucher.h"

#include "engine/input/Input.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The phase that the end of a frame leaves behind.
int Settled(int phase)
{
    if (phase == UIToucher::mc_Began)
        return UIToucher::mc_Continuing;
    return phase == UIToucher::mc_Ended ? UIToucher::mc_None : phase;
}

int Interrupted(int phase)
{
    return phase == UIToucher::mc_Began || phase == UIToucher::mc_Continuing ? UIToucher::mc_Ended : phase;
}

} // namespace

Vector3 UIToucher::MousePosition()
{
    const Vector2 position = Input::PointerPosition();
    return Vector3(position.x, position.y, 0.0f);
}

void UIToucher::OnPointerDown(PointerEvent&)
{
    if (Input::IsHeld(PointerButton::Primary))
        ms_ClickStep = mc_Began;
}

void UIToucher::OnPointerUp(PointerEvent&)
{
    // Lifting another button while the primary one stays down does not end the press.
    if (!Input::IsHeld(PointerButton::Primary) || Input::WasReleased(PointerButton::Primary))
        ms_ClickStep = mc_Ended;
}

void UIToucher::OnPointerEnter(PointerEvent&)
{
    ms_EnterStep = mc_Began;
}

void UIToucher::OnPointerExit(PointerEvent&)
{
    ms_EnterStep = mc_Ended;
}

void UIToucher::OnLateUpdate()
{
    // Settling twice gives the same result as once, so several instances may do this in one frame.
    ms_ClickStep = Settled(ms_ClickStep);
    ms_EnterStep = Settled(ms_EnterStep);
}

void UIToucher::OnFocus(bool focused)
{
    if (focused)
        return;
    // Losing focus ends a running press.
    ms_ClickStep = Interrupted(ms_ClickStep);
    ms_EnterStep = Interrupted(ms_EnterStep);
}

void UIToucher::Reset()
{
    ms_ClickStep = mc_None;
    ms_EnterStep = mc_None;
}

} // namespace Orvane
