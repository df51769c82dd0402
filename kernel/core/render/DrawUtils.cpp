#include "kernel/core/render/DrawUtils.h"

#include "engine/render/Graphics.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float SteepNormal = 0.9f;
constexpr float ShortestCapsule = 0.001f;

/// A plane through the origin, as two unit vectors at right angles.
struct Axes
{
    Vector3 first;
    Vector3 second;

    static Axes Around(const Vector3& normal)
    {
        Axes axes;
        DrawUtils::CalculatePerpendicularVectors(normal, axes.first, axes.second);
        return axes;
    }

    Vector3 At(double angle, float radius = 1.0f) const
    {
        return first * radius * static_cast<float>(std::cos(angle)) +
               second * radius * static_cast<float>(std::sin(angle));
    }
};

constexpr Axes XY{Axis::Right, Axis::Up};
constexpr Axes XZ{Axis::Right, Axis::Forward};
constexpr Axes YZ{Axis::Up, Axis::Forward};

float TurnAngle(int step, int steps)
{
    return 2.0f * Pi / static_cast<float>(steps) * static_cast<float>(step);
}

/// Advances all the circles together.
void Circles(std::initializer_list<Axes> planes, const Vector3& center, float radius, const Color& color,
             int samples)
{
    for (int step = 0; step < samples; ++step)
    {
        for (const Axes& plane : planes)
        {
            DrawUtils::Line(center + plane.At(TurnAngle(step, samples), radius),
                            center + plane.At(TurnAngle(step + 1, samples), radius), color);
        }
    }
}

using Corners = std::array<Vector3, 4>;

Corners CornersOf(const Vector3& center, const Vector3& firstHalf, const Vector3& secondHalf)
{
    return {center - firstHalf - secondHalf, center - firstHalf + secondHalf, center + firstHalf + secondHalf,
            center + firstHalf - secondHalf};
}

void Loop(std::span<const Vector3> points, const Color& color)
{
    for (std::size_t index = 0; index < points.size(); ++index)
        DrawUtils::Line(points[index], points[(index + 1) % points.size()], color);
}

void Rectangle(const Axes& plane, const Vector3& center, const Vector3& size, const Color& color)
{
    Loop(CornersOf(center, plane.first * size / 2.0f, plane.second * size / 2.0f), color);
}

} // namespace

void DrawUtils::Line(const Vector3& from, const Vector3& to, const Color& color)
{
    Graphics::DrawDebugLine(from, to, color);
}

void DrawUtils::Triangle(const Vector3& a, const Vector3& b, const Vector3& c, const Color& color)
{
    Loop(std::array{a, b, c}, color);
}

void DrawUtils::Circle(const Vector3& center, const Vector3& normal, float radius, const Color& color,
                       int samples)
{
    Circles({Axes::Around(normal)}, center, radius, color, samples);
}

void DrawUtils::CircleXY(const Vector3& center, float radius, const Color& color, int samples)
{
    Circles({XY}, center, radius, color, samples);
}

void DrawUtils::CircleXZ(const Vector3& center, float radius, const Color& color, int samples)
{
    Circles({XZ}, center, radius, color, samples);
}

void DrawUtils::CircleYZ(const Vector3& center, float radius, const Color& color, int samples)
{
    Circles({YZ}, center, radius, color, samples);
}

void DrawUtils::Sphere(const Vector3& center, float radius, const Color& color, int samples)
{
    Circles({XY, XZ, YZ}, center, radius, color, samples);
}

void DrawUtils::Hemisphere(const Vector3& center, const Vector3& normal, float radius, const Color& color,
                           int segments)
{
    const int bands = segments / 2;
    if (bands < 1)
        return;
    const auto tilt = [bands](int band) {
        return static_cast<float>(band) / static_cast<float>(bands) * (Pi / 2.0f);
    };

    const Axes rim = Axes::Around(normal);
    for (int segment = 0; segment < segments; ++segment)
    {
        const Axes meridian{normal, rim.At(TurnAngle(segment, segments))};
        Vector3 previous = center + normal * radius;
        for (int band = 1; band <= bands; ++band)
        {
            const Vector3 point = center + radius * NormalizeSafe(meridian.At(tilt(band)));
            Line(std::exchange(previous, point), point, color);
        }
    }
    for (int band = 1; band < bands; ++band)
        Circle(center + normal * radius * std::cos(tilt(band)), normal, radius * std::sin(tilt(band)), color,
               segments);
}

void DrawUtils::RectangleXY(const Vector3& center, const Vector3& size, const Color& color)
{
    Rectangle(XY, center, size, color);
}

void DrawUtils::RectangleXZ(const Vector3& center, const Vector3& size, const Color& color)
{
    Rectangle(XZ, center, size, color);
}

void DrawUtils::RectangleYZ(const Vector3& center, const Vector3& size, const Color& color)
{
    Rectangle(YZ, center, size, color);
}

void DrawUtils::SquareXY(const Vector3& center, float size, const Color& color)
{
    Rectangle(XY, center, Vector3(size), color);
}

void DrawUtils::SquareXZ(const Vector3& center, float size, const Color& color)
{
    Rectangle(XZ, center, Vector3(size), color);
}

void DrawUtils::SquareYZ(const Vector3& center, float size, const Color& color)
{
    Rectangle(YZ, center, Vector3(size), color);
}

void DrawUtils::Cube(const Vector3& center, float size, const Color& color)
{
    Box(center, Vector3(size), color);
}

void DrawUtils::Cube(const Vector3& center, const Quaternion& rotation, float size, const Color& color)
{
    Box(center, rotation, Vector3(size), color);
}

void DrawUtils::Box(const Vector3& center, const Vector3& size, const Color& color)
{
    Box(center, Quaternion(), size, color);
}

void DrawUtils::Box(const Vector3& center, const Quaternion& rotation, const Vector3& size,
                    const Color& color)
{
    const auto half = [&](const Vector3& axis) { return rotation * (axis * size / 2.0f); };
    const Corners top = CornersOf(center + half(Axis::Up), half(Axis::Right), half(Axis::Forward));
    const Corners bottom = CornersOf(center - half(Axis::Up), half(Axis::Right), half(Axis::Forward));
    Loop(top, color);
    Loop(bottom, color);
    for (std::size_t corner = 0; corner < top.size(); ++corner)
        Line(top[corner], bottom[corner], color);
}

void DrawUtils::CylinderNoCaps(const Vector3& center, const Vector3& up, float height, float radius,
                               const Color& color, int segments)
{
    const Axes across = Axes::Around(up);
    const Vector3 half = up * height / 2.0f;
    for (int segment = 0; segment < segments; ++segment)
    {
        const Vector3 offset = across.At(TurnAngle(segment, segments), radius);
        Line(center + half + offset, center - half + offset, color);
    }
}

void DrawUtils::Cylinder(const Vector3& center, const Quaternion& rotation, float height, float radius,
                         const Color& color, int segments)
{
    const Vector3 up = rotation * Axis::Up;
    Circle(center + up * height / 2.0f, up, radius, color, segments);
    Circle(center - up * height / 2.0f, -up, radius, color, segments);
    CylinderNoCaps(center, up, height, radius, color, segments);
}

void DrawUtils::Capsule(const Vector3& start, const Vector3& end, float radius, const Color& color,
                        int segments)
{
    const float length = Distance(start, end);
    if (length < ShortestCapsule)
        return Sphere(start, radius, color, segments);

    const Vector3 direction = (end - start) / length;
    CylinderNoCaps((start + end) / 2.0f, direction, length - 2.0f * radius, radius, color, segments);
    Hemisphere(end - direction * radius, direction, radius, color, segments);
    Hemisphere(start + direction * radius, -direction, radius, color, segments);
}

void DrawUtils::CalculatePerpendicularVectors(const Vector3& normal, Vector3& right, Vector3& forward)
{
    right = NormalizeSafe(Cross(normal, std::abs(normal.y) < SteepNormal ? Axis::Up : Axis::Right));
    forward = NormalizeSafe(Cross(normal, right));
}

} // namespace Orvane
