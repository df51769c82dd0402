/*
 * Places points on and around the screen by turning world points into screen points, moving them
 * in pixels and turning them back at the same depth. The static methods share one LocatorState,
 * filled by OnCreate of the latest locator, and take the camera from that instance. LocatePosition
 * and RandomOffscreen first ask Guard and hand the point back unchanged when it returns true. The
 * centre and the reaches keep their values from creation, while the edge calculations ask the
 * screen for its size at each call.
 */
#include "kernel/media/camera/CameraCenterLocator.h"

#include "engine/base/Immortal.h"
#include "engine/math/Random.h"
#include "engine/render/Screen.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float mc_CenterNudge = 5.0f;
// Stays below one half so that the two insets of LocateBoundary cannot meet: on a 1920 wide screen
// the largest insets leave x from 864 to 1056.
constexpr float mc_BoundaryShareMax = 0.45f;
constexpr float mc_DirectionMinimum = 1e-5f;
// The square of mc_DirectionMinimum, for comparing a squared length without taking a root.
constexpr float mc_DirectionZeroSq = 1e-10f;

struct LocatorState
{
    Ref<CameraCenterLocator> instance;
    // Until a locator is created, these answer HalfWidth and HalfHeight as for a 1920 by 1080
    // screen with no margin; OnCreate stores halves that include m_Outside.
    float halfWidth = 960.0f;
    float halfHeight = 540.0f;
    float distance = 1000.0f;
    Vector3 center{0.0f};
    Ref<Transform> transform;
};

LocatorState& State()
{
    return Immortal<LocatorState>();
}

float ScreenWidth()
{
    return float(Screen::Width());
}

float ScreenHeight()
{
    return float(Screen::Height());
}

/// The transform whose pose stands for the locator.
Ref<Transform> PoseTransform()
{
    // The instance's camera comes first, then the instance's own transform, and the main camera
    // only when there is no instance. LocatorCamera is stricter and never falls back to the main
    // camera, so a pose can exist while the screen conversions have no camera.
    const LocatorState& state = State();
    if (state.instance)
        return state.instance->m_Camera ? &state.instance->m_Camera->GetTransform()
                                        : &state.instance->GetTransform();
    const Ref<Camera> main = Camera::Main();
    return main ? &main->GetTransform() : nullptr;
}

} // namespace

Ref<CameraCenterLocator> CameraCenterLocator::Instance()
{
    return State().instance;
}

float CameraCenterLocator::HalfWidth()
{
    return State().halfWidth;
}

float CameraCenterLocator::HalfHeight()
{
    return State().halfHeight;
}

float CameraCenterLocator::Distance()
{
    return State().distance;
}

Vector3 CameraCenterLocator::Center()
{
    return State().center;
}

void CameraCenterLocator::OnCreate()
{
    if (!m_Camera)
        m_Camera = Camera::Main();
    LocatorState& state = State();
    // A later locator replaces an earlier one here, and its margin and camera then serve all the
    // static methods.
    state.instance = this;
    const float halfWidth = ScreenWidth() * 0.5f;
    const float halfHeight = ScreenHeight() * 0.5f;
    state.halfWidth = halfWidth + m_Outside;
    state.halfHeight = halfHeight + m_Outside;
    // The longer half serves as the radius for the modes that push along a free direction. A 1920
    // by 1080 screen with a margin of 10 gives 970, beside 970 for halfWidth and 550 for
    // halfHeight.
    state.distance = std::max(halfWidth, halfHeight) + m_Outside;
    state.center = Vector3(halfWidth, halfHeight, 0.0f);
    state.transform = m_Camera ? &m_Camera->GetTransform() : nullptr;
}

Ref<Camera> CameraCenterLocator::LocatorCamera()
{
    const Ref<CameraCenterLocator> instance = Instance();
    return instance ? instance->m_Camera : nullptr;
}

Vector3 CameraCenterLocator::LocatorForward()
{
    const Ref<Transform> transform = PoseTransform();
    return transform ? transform->Forward() : Vector3(0, 0, 1);
}

Vector3 CameraCenterLocator::LocatorPosition()
{
    const Ref<Transform> transform = PoseTransform();
    return transform ? transform->Position() : Vector3(0.0f);
}

Vector3 CameraCenterLocator::LocatorPosition(float zOffset)
{
    return LocatorPosition() + Vector3(0.0f, 0.0f, zOffset);
}

std::optional<std::vector<Vector3>> CameraCenterLocator::LocateRandomPositions(int count, float radius)
{
    if (count < 1)
        return std::nullopt;
    // The test is written so that a NaN radius also becomes 1.
    const float reach = radius > 0.0f ? radius : 1.0f;
    const Vector3 origin = LocatorPosition();
    std::vector<Vector3> points;
    points.reserve(std::size_t(count));
    for (int index = 0; index < count; ++index)
        points.push_back(origin + Random::InsideUnitSphere() * reach);
    return points;
}

Vector3 CameraCenterLocator::LocateSymmetry(const Vector3& position, SymmetryMode mode)
{
    const Ref<Camera> camera = LocatorCamera();
    if (!camera)
        return position;
    Vector3 screen = camera->WorldToScreenPoint(position);
    const bool vertical = mode == SymmetryMode::Vertical;
    // A reference into `screen`, so the changes below alter the point that is converted back,
    // while the other axis and the depth stay as they were.
    float& coordinate = vertical ? screen.y : screen.x;
    const float half = (vertical ? ScreenHeight() : ScreenWidth()) * 0.5f;
    // The coordinate is shifted by half the screen, not reflected about the middle: at a width of
    // 1920, 1200 becomes 240 and 240 becomes 1200. A point exactly at 960 has no other half to go
    // to and moves to 965.
    if (coordinate > half)
        coordinate -= half;
    else if (coordinate < half)
        coordinate += half;
    else
        coordinate += mc_CenterNudge;
    return camera->ScreenToWorldPoint(screen);
}

bool CameraCenterLocator::Guard(const Vector3& position)
{
    const Ref<Camera> camera = LocatorCamera();
    // True means "leave the point alone". The missing camera is tested first because the second
    // test dereferences it, and callers rely on this to use the camera without a check of their
    // own. The depth test compares world z, so it takes the camera to look towards greater z.
    return !camera || camera->GetTransform().Position().z > position.z || WithoutViewport(position);
}

Vector3 CameraCenterLocator::LocatePosition(const Vector3& position, OutsideLocateMode mode)
{
    const Ref<CameraCenterLocator> instance = Instance();
    return instance ? LocatePosition(position, instance->m_Outside, mode) : position;
}

Vector3 CameraCenterLocator::LocatePosition(const Vector3& position, float outside, OutsideLocateMode mode)
{
    if (Guard(position))
        return position;
    const Ref<Camera> camera = LocatorCamera();
    const LocatorState& state = State();
    // (a, b) is the point that the push starts from and (d, e) the one that gives its direction,
    // both in screen pixels.
    float a = state.center.x;
    float b = state.center.y;
    const Vector3 screen = camera->WorldToScreenPoint(position);
    float d = screen.x;
    float e = screen.y;
    float reach = state.distance;
    switch (mode)
    {
    case OutsideLocateMode::Vertical:
    case OutsideLocateMode::Up:
    case OutsideLocateMode::Down:
        // Starting from the point's own x leaves no sideways part in the direction, so the point
        // moves straight up or down. The horizontal modes do the same with y.
        a = d;
        reach = state.halfHeight;
        break;
    case OutsideLocateMode::Horizontal:
    case OutsideLocateMode::Left:
    case OutsideLocateMode::Right:
        b = e;
        reach = state.halfWidth;
        break;
    case OutsideLocateMode::Random:
    {
        const Vector3 random = Random::InsideUnitSphere();
        d = random.x;
        e = random.y;
        break;
    }
    case OutsideLocateMode::ReverseCenter:
        break;
    }
    Vector2 direction(d - a, e - b);
    if (LengthSquared(direction) < mc_DirectionZeroSq)
    {
        const Vector3 random = Random::InsideUnitSphere();
        direction = Vector2(random.x - a, random.y - b);
    }
    // A direction too short to normalize becomes zero instead of being divided by a length near
    // zero.
    direction = Length(direction) > mc_DirectionMinimum ? Normalized(direction) : Vector2(0.0f);
    // The sign is forced only now, after normalizing, so the length stays 1. Up sends a point in
    // the lower half over the top edge as well, where Vertical would take it to the nearer edge.
    if (mode == OutsideLocateMode::Up)
        direction.y = std::abs(direction.y);
    else if (mode == OutsideLocateMode::Down)
        direction.y = -std::abs(direction.y);
    else if (mode == OutsideLocateMode::Left)
        direction.x = -std::abs(direction.x);
    else if (mode == OutsideLocateMode::Right)
        direction.x = std::abs(direction.x);
    // `reach` already holds the instance's margin, and `outside` comes on top. With a height of
    // 1080 and both at 10, Up ends at 540 + 550 + 10 = 1100. For ReverseCenter at 1920 by 1080, a
    // point at (1260, 940) has direction (0.6, 0.8) and goes 980 pixels from the centre, to (1548,
    // 1324).
    const float far = reach + outside;
    return camera->ScreenToWorldPoint(Vector3(a + far * direction.x, b + far * direction.y, screen.z));
}

Vector3 CameraCenterLocator::RandomOffscreen(const Vector3& position, float offset,
                                             OffscreenDirection direction, float distance)
{
    if (Guard(position))
        return position;
    const Ref<Camera> camera = LocatorCamera();
    const Vector3 screen = camera->WorldToScreenPoint(position);
    // Picks a whole pixel along the edge; the size is brought into int range before the draw.
    const auto across = [](float size) { return float(Random::Range(0, Saturate<int>(size))); };
    Vector3 exit;
    switch (direction)
    {
    case OffscreenDirection::Down:
        exit = Vector3(across(ScreenWidth()), -offset, screen.z);
        break;
    case OffscreenDirection::Left:
        exit = Vector3(-offset, across(ScreenHeight()), screen.z);
        break;
    case OffscreenDirection::Right:
        exit = Vector3(ScreenWidth() + offset, across(ScreenHeight()), screen.z);
        break;
    case OffscreenDirection::Up:
    default:
        exit = Vector3(across(ScreenWidth()), ScreenHeight() + offset, screen.z);
        break;
    }
    // A distance of 0 or less accepts the random exit wherever it falls along the edge.
    if (distance > 0.0f)
        exit = CheckSlant(distance, direction, screen, exit);
    return camera->ScreenToWorldPoint(exit);
}

// Compares start and exit only along the edge, and moves an exit that is too close by half the
// screen. With a width of 1920, a distance of 100, a start at x 1450 and an exit at 1500, the gap
// of 50 is too small and the exit becomes 540.
Vector3 CameraCenterLocator::CheckSlant(float distance, OffscreenDirection direction, const Vector3& srcPoint,
                                        Vector3 destPoint)
{
    const auto push = [](float& coordinate, float size) {
        // Shifting towards the other half keeps a coordinate from 0 to `size` within that range.
        coordinate += coordinate > size * 0.5f ? -size * 0.5f : size * 0.5f;
    };
    switch (direction)
    {
    case OffscreenDirection::Up:
    case OffscreenDirection::Down:
        if (distance >= std::abs(srcPoint.x - destPoint.x))
            push(destPoint.x, ScreenWidth());
        break;
    case OffscreenDirection::Left:
    case OffscreenDirection::Right:
        if (distance >= std::abs(srcPoint.y - destPoint.y))
            push(destPoint.y, ScreenHeight());
        break;
    }
    return destPoint;
}

float CameraCenterLocator::LocateOffscreen(const Vector3& position, float offset,
                                           OffscreenDirection direction)
{
    // Any value other than Left and Right counts as vertical, which matches the default branch
    // below that treats it as Up.
    const bool vertical = direction != OffscreenDirection::Left && direction != OffscreenDirection::Right;
    const Ref<Camera> camera = LocatorCamera();
    if (!camera)
        return vertical ? position.y : position.x;
    // Guard is not asked here, so a point that is already off the screen still gets its exit
    // coordinate.
    const Vector3 screen = camera->WorldToScreenPoint(position);
    Vector3 exit;
    switch (direction)
    {
    case OffscreenDirection::Down:
        exit = Vector3(screen.x, -offset, screen.z);
        break;
    case OffscreenDirection::Left:
        exit = Vector3(-offset, screen.y, screen.z);
        break;
    case OffscreenDirection::Right:
        exit = Vector3(ScreenWidth() + offset, screen.y, screen.z);
        break;
    case OffscreenDirection::Up:
    default:
        exit = Vector3(screen.x, ScreenHeight() + offset, screen.z);
        break;
    }
    const Vector3 world = camera->ScreenToWorldPoint(exit);
    return vertical ? world.y : world.x;
}

Vector4 CameraCenterLocator::LocateBoundary(const Vector3& position, float wPercent, float hPercent)
{
    const Ref<Camera> camera = LocatorCamera();
    if (!camera)
        return Vector4(0.0f);
    // Both corners are converted at this one depth, because under a perspective camera the visible
    // rectangle grows with distance.
    const float depth = camera->WorldToScreenPoint(position).z;
    const float w = Clamp(wPercent, 0.0f, mc_BoundaryShareMax) * ScreenWidth();
    const float h = Clamp(hPercent, 0.0f, mc_BoundaryShareMax) * ScreenHeight();
    const Vector3 low = camera->ScreenToWorldPoint(Vector3(w, h, depth));
    const Vector3 high = camera->ScreenToWorldPoint(Vector3(ScreenWidth() - w, ScreenHeight() - h, depth));
    return Vector4(low.x, high.x, low.y, high.y);
}

Vector4 CameraCenterLocator::LocateBoundary(float z, float wPercent, float hPercent)
{
    const Vector3 center = State().center;
    // The other overload reads only the depth of this point, so `z` is a world z and not a
    // distance from the camera.
    return LocateBoundary(Vector3(center.x, center.y, z), wPercent, hPercent);
}

Vector3 CameraCenterLocator::LocateCenter(float z)
{
    const Vector3 center = State().center;
    const Ref<Camera> camera = LocatorCamera();
    // Here `z` is the depth handed to the camera's conversion, unlike the world z of
    // LocateBoundary. Without a camera the result stays in screen pixels.
    const Vector3 screen(center.x, center.y, z);
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

float CameraCenterLocator::ConvertZ(const Vector3& worldPos)
{
    const Ref<Camera> camera = LocatorCamera();
    return camera ? camera->WorldToScreenPoint(worldPos).z : worldPos.z;
}

Vector3 CameraCenterLocator::ConvertWorld(const Vector3& screenPos, float z)
{
    const Ref<Camera> camera = LocatorCamera();
    const Vector3 screen(screenPos.x, screenPos.y, z);
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

bool CameraCenterLocator::WithoutViewport(const Vector3& position)
{
    const Ref<Camera> camera = LocatorCamera();
    if (!camera)
        return true;
    const Vector3 viewport = camera->WorldToViewportPoint(position);
    // Points exactly on the border count as inside. Depth is not looked at, so a point behind the
    // camera is left to the z test in Guard.
    return viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f;
}

Vector3 CameraCenterLocator::RandomPoint()
{
    const Vector3 random = Random::InsideUnitSphere();
    // Dropping z flattens the point into the unit disc of the xy plane.
    return Vector3(random.x, random.y, 0.0f);
}

} // namespace Orvane
