/*
 * Finds the active cameras and converts points between world, viewport and screen space. Every
 * conversion rests on GetPixelRect, directly or through Aspect, so the target's size and the
 * viewport affect them all. World to screen goes through viewport space, and the way back runs the
 * same steps in reverse. Enabling and disabling a camera keeps up the shared set that Main and All
 * read.
 */
#include "engine/render/Camera.h"

#include "engine/math/Matrix.h"
#include "engine/render/EnabledSet.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

namespace Orvane::Engine
{
namespace
{

/// Half the width and height of what the camera sees at a distance.
Vector2 HalfExtent(const Camera& camera, float distance)
{
    // At a distance of 10, a field of view of 60 degrees gives 10 * tan(30°), about 5.77. An
    // orthographic view has the same extent at every distance.
    const float height = camera.orthographic
                             ? camera.orthographicSize
                             : distance * std::tan(camera.fieldOfView * DegreesToRadians / 2.0f);
    return {height * camera.Aspect(), height};
}

} // namespace

Ref<Camera> Camera::Main()
{
    for (Camera* camera : EnabledSet<Camera>::All())
    {
        if (camera->Owner().Tag() == mc_MainTag)
            return camera;
    }
    return {};
}

std::vector<Ref<Camera>> Camera::All()
{
    const auto enabled = EnabledSet<Camera>::All();
    std::vector<Ref<Camera>> cameras(enabled.begin(), enabled.end());
    // The sort is stable, so cameras of equal order keep their places from the enabled set.
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->order; });
    return cameras;
}

PixelRect Camera::GetPixelRect() const
{
    const Vector2 size = target ? Vector2(target->Width(), target->Height()) : Screen::Size();
    const Rect visible = viewport.Intersection({0.0f, 0.0f, 1.0f, 1.0f});
    // The edges are rounded, not the size, so that neighbouring viewports meet without a gap. On a
    // target 5 pixels wide, two halves share the edge 2.5, rounded to 2, and become 2 and 3 pixels
    // wide.
    const Vector2 min = glm::roundEven(visible.Min() * size);
    const Vector2 extent = glm::roundEven(visible.Max() * size) - min;
    return {Saturate<int>(min.x), Saturate<int>(min.y), Saturate<int>(extent.x), Saturate<int>(extent.y)};
}

float Camera::Aspect() const
{
    const PixelRect rect = GetPixelRect();
    // An empty rectangle counts as square, which avoids a division by zero.
    return rect.width > 0 && rect.height > 0 ? static_cast<float>(rect.width) / rect.height : 1.0f;
}

Matrix4 Camera::ViewMatrix() const
{
    return Engine::ViewMatrix(GetTransform().Position(), GetTransform().Rotation());
}

Matrix4 Camera::InverseViewMatrix() const
{
    // The transform looks along +z and camera space along -z, hence the mirrored z axis.
    return TRS(GetTransform().Position(), GetTransform().Rotation(), {1.0f, 1.0f, -1.0f});
}

Matrix4 Camera::ProjectionMatrix() const
{
    if (!orthographic)
        return Perspective(fieldOfView, Aspect(), nearClip, farClip);
    const Vector2 half = HalfExtent(*this, 0.0f);
    return Orthographic(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& point) const
{
    const Vector3 seen = TransformPoint(ViewMatrix(), point);
    return {Vector2(ProjectPoint(ProjectionMatrix(), seen)) * 0.5f + 0.5f, -seen.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& point) const
{
    // Undoes the projection by scaling with the extent at that depth. With orthographicSize 5 and
    // aspect 2, the point (1, 0.5, 3) becomes (10, 0, -3) in camera space.
    const Vector2 across = (Vector2(point) * 2.0f - 1.0f) * HalfExtent(*this, point.z);
    return TransformPoint(InverseViewMatrix(), Vector3(across, -point.z));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& point) const
{
    const PixelRect rect = GetPixelRect();
    // With a rectangle that starts at x = 100 and is 200 wide, pixel 150 becomes 0.25. The depth
    // passes through unchanged.
    return {(Vector2(point) - Vector2(rect.x, rect.y)) / Vector2(rect.width, rect.height), point.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& point) const
{
    const PixelRect rect = GetPixelRect();
    return {Vector2(rect.x, rect.y) + Vector2(point) * Vector2(rect.width, rect.height), point.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& point) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(point));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& point) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(point));
}

Ray Camera::ViewportPointToRay(Vector2 point) const
{
    // The sideways offset per unit of depth. It is zero for an orthographic camera, whose rays all
    // run parallel. The direction below uses +z as forward, because it is turned by the
    // transform's rotation and not by the view matrix.
    const Vector2 slope = orthographic ? Vector2() : (point * 2.0f - 1.0f) * HalfExtent(*this, 1.0f);
    return {ViewportToWorldPoint({point, nearClip}), GetTransform().Rotation() * Vector3(slope, 1.0f)};
}

Ray Camera::ScreenPointToRay(Vector2 point) const
{
    return ViewportPointToRay(ScreenToViewportPoint({point, 0.0f}));
}

void Camera::Render()
{
    Graphics::Render(*this);
}

void Camera::OnEnable()
{
    EnabledSet<Camera>::Add(*this);
}

void Camera::OnDisable()
{
    EnabledSet<Camera>::Remove(*this);
}

} // namespace Orvane::Engine
