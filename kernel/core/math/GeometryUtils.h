#pragma once

#include "engine/math/Vector.h"

namespace Orvane
{

/// Right triangles, camera angles in degrees, and bouncing between boundaries given as (low, high).
class GeometryUtils
{
public:
    static constexpr float ms_Sqrt2 = std::numbers::sqrt2_v<float>;

    static float IsoscelesRightTriangleHypotenuse(float cathetus) { return ms_Sqrt2 * cathetus; }
    static float IsoscelesRightTriangleCathetus(float hypotenuse) { return hypotenuse / ms_Sqrt2; }

    static float CalculateHalfFrustumHeight(float distance, float fov);

    /// A distance of 0 counts as 1.
    static float CalculateHalfFieldOfView(float distance, float frustumHeight);
    static float CalculateFieldOfViewVtoH(float distance, float verticalFov, float aspect);

    /// 1 at or below the low end, -1 at or above the high end, and `direction` in between.
    static int BoundaryBounce(int direction, float position, const Engine::Vector2& boundary);

    /// The same for each component.
    static void BounceDirection(Engine::Vector2& direction, const Engine::Vector3& position,
                                const Engine::Vector2& boundaryX, const Engine::Vector2& boundaryY);
    static void BounceDirection(Engine::Vector3& direction, const Engine::Vector3& position,
                                const Engine::Vector2& boundaryX, const Engine::Vector2& boundaryY,
                                const Engine::Vector2& boundaryZ);
};

} // namespace Orvane
