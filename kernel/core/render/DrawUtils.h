/*
 * Declares static helpers that outline flat and solid shapes for debugging. The class keeps no
 * state, so each call passes all that its shape needs. The overloads that take a count but no
 * colour fill in the default colour and forward to the full version of the same function. The text
 * functions have empty bodies, so callers can go on calling them at no cost.
 */
#pragma once

#include "engine/math/Color.h"

#include <string_view>

namespace Orvane
{

/// Outlines shapes in the world for one frame, for debugging. Normals and axes are unit vectors, and sizes
/// are whole edges. A count of samples or segments below 1 draws nothing. Main thread only.
class DrawUtils
{
public:
    // Both the default argument of the drawing functions and what the overloads without a colour
    // pass on, so a change here reaches both kinds of call.
    static constexpr Engine::Color mc_DefaultColor = Engine::Color::Red;
    // Shared by the circles and the sphere. Spread evenly round a full circle, 30 samples lie 360
    // / 30 = 12 degrees apart.
    static constexpr int mc_CircleSamples = 30;
    static constexpr int mc_CylinderSegments = 16;
    // Hemisphere uses this default too, so a change here alters both shapes.
    static constexpr int mc_CapsuleSegments = 12;

    // Labels are not drawn, so there is nothing to set up or to clear.
    static void Initialize() {}
    static void Exit() {}
    static void Clear() {}
    // The parameter names are commented out because the body uses none of them, which keeps the
    // compiler from warning. The view is neither read nor kept, so a temporary string may be
    // passed.
    static void Text(std::uint32_t /*uniqueID*/, const Engine::Vector3& /*position*/,
                     std::string_view /*content*/, const Engine::Color& /*color*/ = mc_DefaultColor,
                     int /*size*/ = 20)
    {
    }
    static void RemoveText(std::uint32_t /*uniqueID*/) {}

    static void Line(const Engine::Vector3& from, const Engine::Vector3& to,
                     const Engine::Color& color = mc_DefaultColor);
    static void Triangle(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c,
                         const Engine::Color& color = mc_DefaultColor);

    // Has no overload that takes a count straight after the radius, unlike CircleXY and its
    // siblings. A caller who wants another count has to name the colour as well.
    static void Circle(const Engine::Vector3& center, const Engine::Vector3& normal, float radius,
                       const Engine::Color& color = mc_DefaultColor, int samples = mc_CircleSamples);
    static void CircleXY(const Engine::Vector3& center, float radius,
                         const Engine::Color& color = mc_DefaultColor, int samples = mc_CircleSamples);
    static void CircleXZ(const Engine::Vector3& center, float radius,
                         const Engine::Color& color = mc_DefaultColor, int samples = mc_CircleSamples);
    static void CircleYZ(const Engine::Vector3& center, float radius,
                         const Engine::Color& color = mc_DefaultColor, int samples = mc_CircleSamples);
    static void Sphere(const Engine::Vector3& center, float radius,
                       const Engine::Color& color = mc_DefaultColor, int samples = mc_CircleSamples);

    /// The half towards `normal`, without its rim.
    static void Hemisphere(const Engine::Vector3& center, const Engine::Vector3& normal, float radius,
                           const Engine::Color& color = mc_DefaultColor, int segments = mc_CapsuleSegments);

    // Since sizes are whole edges, a side of 4 reaches 2 to either side of the centre.
    static void RectangleXY(const Engine::Vector3& center, const Engine::Vector3& size,
                            const Engine::Color& color = mc_DefaultColor);
    static void RectangleXZ(const Engine::Vector3& center, const Engine::Vector3& size,
                            const Engine::Color& color = mc_DefaultColor);
    static void RectangleYZ(const Engine::Vector3& center, const Engine::Vector3& size,
                            const Engine::Color& color = mc_DefaultColor);
    static void SquareXY(const Engine::Vector3& center, float size,
                         const Engine::Color& color = mc_DefaultColor);
    static void SquareXZ(const Engine::Vector3& center, float size,
                         const Engine::Color& color = mc_DefaultColor);
    static void SquareYZ(const Engine::Vector3& center, float size,
                         const Engine::Color& color = mc_DefaultColor);

    static void Cube(const Engine::Vector3& center, float size, const Engine::Color& color = mc_DefaultColor);
    static void Cube(const Engine::Vector3& center, const Engine::Quaternion& rotation, float size,
                     const Engine::Color& color = mc_DefaultColor);
    static void Box(const Engine::Vector3& center, const Engine::Vector3& size,
                    const Engine::Color& color = mc_DefaultColor);
    static void Box(const Engine::Vector3& center, const Engine::Quaternion& rotation,
                    const Engine::Vector3& size, const Engine::Color& color = mc_DefaultColor);

    static void CylinderNoCaps(const Engine::Vector3& center, const Engine::Vector3& up, float height,
                               float radius, const Engine::Color& color = mc_DefaultColor,
                               int segments = mc_CylinderSegments);
    // Takes its direction as a rotation, where CylinderNoCaps takes the up vector itself. In both,
    // height comes before radius, and as both are floats the compiler cannot notice a swap.
    static void Cylinder(const Engine::Vector3& center, const Engine::Quaternion& rotation, float height,
                         float radius, const Engine::Color& color = mc_DefaultColor,
                         int segments = mc_CylinderSegments);

    /// `start` and `end` are its outermost points.
    static void Capsule(const Engine::Vector3& start, const Engine::Vector3& end, float radius,
                        const Engine::Color& color = mc_DefaultColor, int segments = mc_CapsuleSegments);

    // The same in the default colour.
    static void CircleXY(const Engine::Vector3& center, float radius, int samples)
    {
        // Naming the colour is what selects the full version: CircleXY(center, 2.0f, 8) becomes
        // CircleXY(center, 2.0f, mc_DefaultColor, 8). Without it the call would match this
        // overload again and recurse without end.
        CircleXY(center, radius, mc_DefaultColor, samples);
    }
    // The count has no default here. A call with only a centre and a radius therefore stays
    // unambiguous and goes to the version with a colour.
    static void CircleXZ(const Engine::Vector3& center, float radius, int samples)
    {
        CircleXZ(center, radius, mc_DefaultColor, samples);
    }
    static void CircleYZ(const Engine::Vector3& center, float radius, int samples)
    {
        CircleYZ(center, radius, mc_DefaultColor, samples);
    }
    static void Sphere(const Engine::Vector3& center, float radius, int samples)
    {
        Sphere(center, radius, mc_DefaultColor, samples);
    }
    static void Cylinder(const Engine::Vector3& center, const Engine::Quaternion& rotation, float height,
                         float radius, int segments)
    {
        Cylinder(center, rotation, height, radius, mc_DefaultColor, segments);
    }
    static void Capsule(const Engine::Vector3& start, const Engine::Vector3& end, float radius, int segments)
    {
        // The points go on unchanged and still mean the outermost tips. With tips 6 apart and a
        // radius of 1, the straight part between the round ends is 6 - 2 * 1 = 4 long.
        Capsule(start, end, radius, mc_DefaultColor, segments);
    }

    /// Two unit vectors at right angles to `normal` and to each other.
    static void CalculatePerpendicularVectors(const Engine::Vector3& normal, Engine::Vector3& right,
                                              Engine::Vector3& forward);
};

} // namespace Orvane
