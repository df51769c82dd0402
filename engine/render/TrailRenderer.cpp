/*
 * Records where the object has been and draws a band through those places. After each late update
 * the newest place is at the front of the queue and the oldest at the back, so expiry works from
 * the back. Drawing starts at the object itself and then follows the places from new to old.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/scene/FrameTime.h"

namespace Orvane::Engine
{

void TrailRenderer::Clear()
{
    m_Places.clear();
}

Bounds TrailRenderer::WorldBounds() const
{
    Bounds bounds{GetTransform().Position()};
    for (const Place& place : m_Places)
        bounds.Encapsulate(place.position);
    bounds.extents += std::max(startWidth, endWidth) / 2.0f;
    return bounds;
}

void TrailRenderer::ForgetOldPlaces()
{
    // With a `time` of 5, a place taken at 10 goes at 15 exactly. A `time` of 0 empties the trail.
    while (!m_Places.empty() && !(FrameTime::NowPrecise() - m_Places.back().taken < time))
        m_Places.pop_back();
}

void TrailRenderer::OnLateUpdate()
{
    ForgetOldPlaces();
    const Vector3 here = GetTransform().Position();
    const bool hasMoved =
        m_Places.empty() || !(Distance(here, m_Places.front().position) < minVertexDistance);
    if (time > 0.0f && hasMoved)
        m_Places.push_front({here, FrameTime::NowPrecise()});
}

void TrailRenderer::Submit(DrawSettings settings)
{
    const Vector3 here = GetTransform().Position();
    // Keeps the band attached to the object while it is still nearer than `minVertexDistance` to
    // the last place.
    m_Points.assign(1, here);
    for (const Place& place : m_Places)
    {
        // The place taken in this very frame is the object's own.
        if (place.position != m_Points.back())
            m_Points.push_back(place.position);
    }
    m_Band.Draw(m_Points, {startWidth, endWidth, startColor, endColor}, MaterialOr(Shader::mc_Sprite),
                properties, settings);
}

void TrailRenderer::OnDestroy()
{
    Renderer::OnDestroy();
    m_Band.Release();
}

} // namespace Orvane::Engine
