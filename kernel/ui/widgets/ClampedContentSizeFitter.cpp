/*
 * Caps the size that the base fitter computes, and marks the layout dirty when a limit changes or
 * the fitter is disabled.
 */
#include "kernel/ui/widgets/ClampedContentSizeFitter.h"

namespace Orvane
{

using namespace Engine;

void ClampedContentSizeFitter::SetMaxWdith(float width)
{
    m_MaxWidth = width;
    Layout::MarkDirty(GetRect());
}

void ClampedContentSizeFitter::SetMaxHeight(float height)
{
    m_MaxHeight = height;
    Layout::MarkDirty(GetRect());
}

float ClampedContentSizeFitter::FittedSize(UiAxis axis)
{
    const float size = SizeFitter::FittedSize(axis);
    const float limit = axis == UiAxis::Horizontal ? m_MaxWidth : m_MaxHeight;
    // With a limit of 200, 350 becomes 200 and 120 stays; a limit of 0 still counts.
    return limit >= 0.0f && size > limit ? limit : size;
}

void ClampedContentSizeFitter::OnDisable()
{
    SizeFitter::OnDisable();
    Layout::MarkDirty(GetRect());
}

} // namespace Orvane
