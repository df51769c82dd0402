#pragma once

#include "engine/render/FacingBand.h"
#include "engine/render/Renderer.h"

#include <deque>

namespace Orvane::Engine
{

/// Draws a band behind its object through the places where it was during the last `time` seconds of game
/// time, turning its face to each camera. The start width and colour are those at the object, the end ones
/// those of the oldest place.
class TrailRenderer final : public Renderer
{
public:
    /// How long a place stays on the trail, in seconds.
    float time = 5.0f;
    /// A place is taken only this far, in world units, from the last one taken.
    float minVertexDistance = 0.1f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor = Color::White;
    Color endColor = Color::White;

    /// Forgets every place taken so far; the trail starts again from where the object is.
    void Clear();

    /// The places taken, of which the newest may be where the object is now.
    int PositionCount() const { return static_cast<int>(m_Places.size()); }

    Bounds WorldBounds() const override;

private:
    struct Place
    {
        Vector3 position;
        /// In game time.
        double taken = 0.0;
    };

    void OnLateUpdate() override;
    void Submit(DrawSettings settings) override;
    void OnDestroy() override;
    void ForgetOldPlaces();

    std::deque<Place> m_Places;
    std::vector<Vector3> m_Points;
    FacingBand m_Band;

    ORVANE_TYPE(TrailRenderer, Renderer, time, minVertexDistance, startWidth, endWidth, startColor, endColor)
};

} // namespace Orvane::Engine
