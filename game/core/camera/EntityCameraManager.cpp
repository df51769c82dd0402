/*
 * Converts between screen pixels and world space, and builds on that to find the world bounds seen
 * at a point's depth and to push an on-screen point outwards past an edge. The conversions take
 * the camera data as an argument; the TryGet methods copy it from the world's singletons, and
 * TryLocateBoundary joins both steps. LocatePosition goes from world to screen, chooses a
 * direction and a radius in pixels, and returns to the world at the same view depth.
 * WorldToScreenPoint and ScreenToWorldPoint must therefore stay inverses of each other.
 */
#include "game/core/camera/EntityCameraManager.h"

#include "kernel/world/ecs/EntityWorldManager.h"

#include <bit>
#include <cmath>

namespace Orvane
{

using namespace Engine;

using namespace Engine;

namespace
{

constexpr float mc_Tiny = 0.000001f;

/// A number in [0, 1) that only the position decides.
float PositionHash(const Vector3& position)
{
    std::uint32_t hash = std::bit_cast<std::uint32_t>(position.x) ^ std::bit_cast<std::uint32_t>(position.y) ^
                         std::bit_cast<std::uint32_t>(position.z);
    // The shifts spread the bits of the combined coordinates. Dropping 9 of 32 bits leaves 23, and
    // dividing by 8388608, which is 2 to the power 23, keeps the result below 1. A float holds
    // such a value exactly, so it cannot round up to 1.
    hash ^= hash << 13;
    hash ^= hash >> 17;
    hash ^= hash << 5;
    return static_cast<float>(hash >> 9) / 8388608.0f;
}

// Maps a fraction of a full turn to a unit vector: 0 gives (1, 0) and 0.25 gives about (0, 1).
Vector2 Around(float u)
{
    const float angle = (u * glm::pi<float>()) * 2.0f;
    return {static_cast<float>(std::cos(static_cast<double>(angle))),
            static_cast<float>(std::sin(static_cast<double>(angle)))};
}

// Negative in front of the camera, positive behind it.
float ViewDepth(const CameraComponent& cameraData, const Vector3& position)
{
    return (cameraData.viewMatrix * Vector4(position, 1.0f)).z;
}

float Margin(float percent)
{
    // The self-comparison is true only for NaN, which clamp would let through. The cap of 0.45
    // keeps the two opposite margins from meeting: on a width of 1000 pixels they end at 450 and
    // 550 at the closest.
    return percent != percent ? 0.45f : std::clamp(percent, 0.0f, 0.45f);
}

/// The direction in pixels from the screen's centre, before it is normalised.
Vector2 RawDirection(OutsideLocateMode mode, Vector2 screen, Vector2 half)
{
    switch (mode)
    {
    case OutsideLocateMode::Horizontal:
    case OutsideLocateMode::Left:
    case OutsideLocateMode::Right:
        return {screen.x - half.x, 0.0f};
    case OutsideLocateMode::Vertical:
    case OutsideLocateMode::Up:
    case OutsideLocateMode::Down:
        return {0.0f, screen.y - half.y};
    default:
        return screen - half;
    }
}

// Half the screen along the mode's axis plus the distance in pixels. For 1920 by 1080 and a
// distance of 100 that is 1060 for the horizontal modes, 640 for the vertical ones and 1060 for
// the rest.
float Radius(OutsideLocateMode mode, Vector2 half, float distance)
{
    switch (mode)
    {
    case OutsideLocateMode::Horizontal:
    case OutsideLocateMode::Left:
    case OutsideLocateMode::Right:
        return half.x + distance;
    case OutsideLocateMode::Vertical:
    case OutsideLocateMode::Up:
    case OutsideLocateMode::Down:
        return half.y + distance;
    default:
        return std::max(half.x, half.y) + distance;
    }
}

/// For a point on the centre line that the mode measures from.
Vector2 FallbackDirection(OutsideLocateMode mode, float u)
{
    // The one-sided modes have a fixed answer. The two-sided ones let u pick the side, so the same
    // position gets the same side each time.
    switch (mode)
    {
    case OutsideLocateMode::Horizontal:
        return {u > 0.5f ? 1.0f : -1.0f, 0.0f};
    case OutsideLocateMode::Vertical:
        return {0.0f, u > 0.5f ? 1.0f : -1.0f};
    case OutsideLocateMode::Up:
        return {0.0f, 1.0f};
    case OutsideLocateMode::Down:
        return {0.0f, -1.0f};
    case OutsideLocateMode::Left:
        return {-1.0f, 0.0f};
    case OutsideLocateMode::Right:
        return {1.0f, 0.0f};
    default:
        return Around(u);
    }
}

// Mirrors a direction that points away from the side asked for: in Up, a point below the centre
// has (0, -1) and becomes (0, 1).
Vector2 Turned(OutsideLocateMode mode, Vector2 direction)
{
    switch (mode)
    {
    case OutsideLocateMode::Up:
        return {direction.x, std::abs(direction.y)};
    case OutsideLocateMode::Down:
        return {direction.x, -std::abs(direction.y)};
    case OutsideLocateMode::Left:
        return {-std::abs(direction.x), direction.y};
    case OutsideLocateMode::Right:
        return {std::abs(direction.x), direction.y};
    default:
        return direction;
    }
}

/// A copy of the world's singleton, read while the world is initialised; zero otherwise.
template <class T>
bool TryGetSingleton(T& data)
{
    const T* const found =
        EntityWorldManager::Initialized() ? EntityWorldManager::GetEntityManager().Singleton<T>() : nullptr;
    data = found ? *found : T();
    return found != nullptr;
}

} // namespace

Vector3 EntityCameraManager::ScreenToWorld(float screenX, float screenY, float planeZ, int screenWidth,
                                           int screenHeight, const CameraComponent& cameraData,
                                           const CameraOrthoComponent& orthoData)
{
    const float dx = (screenX - static_cast<float>(screenWidth) * 0.5f) * orthoData.pixelToWorldX;
    const float dy = (screenY - static_cast<float>(screenHeight) * 0.5f) * orthoData.pixelToWorldY;
    Vector3 point = cameraData.position + cameraData.right * dx + cameraData.up * dy;
    // Slides the point along the view direction onto the plane z = planeZ. From z = 10 with
    // forward.z = -1 and planeZ = 0 the factor is 10, which lands on 0. A view almost parallel to
    // the plane would divide by nearly zero, so the point then stays where it is.
    if (std::abs(cameraData.forward.z) >= mc_Tiny)
        point += cameraData.forward * ((planeZ - point.z) / cameraData.forward.z);
    return point;
}

// Undoes the projection for one pixel at a given view-space depth, which must be negative for a
// point in front of a perspective camera.
Vector3 EntityCameraManager::ScreenToWorldPoint(const CameraComponent& cameraData, Vector2 screenPoint,
                                                float viewDepth)
{
    const Matrix4& projection = cameraData.projectionMatrix;
    // Maps 0 to the screen size onto -1 to 1: pixel 1440 of 1920 becomes 0.5.
    Vector2 normalized = 2.0f * screenPoint / cameraData.pixelSize - 1.0f;
    // An orthographic projection adds its offset from the fourth column, so it is subtracted here.
    // A perspective one divides by w, which is minus the depth, so its third-column offset is
    // added and the division undone: without an offset, 0.5 at depth -10 becomes 5.
    if (cameraData.orthographic)
        normalized -= Vector2(projection[3][0], projection[3][1]);
    else
        normalized = (normalized + Vector2(projection[2][0], projection[2][1])) * -viewDepth;
    const Vector4 view(normalized.x / projection[0][0], normalized.y / projection[1][1], viewDepth, 1.0f);
    return Vector3(cameraData.invViewMatrix * view);
}

Vector2 EntityCameraManager::WorldToScreenPoint(const CameraComponent& cameraData,
                                                const Vector3& worldPosition)
{
    const Vector4 clip = cameraData.projectionMatrix * (cameraData.viewMatrix * Vector4(worldPosition, 1.0f));
    // A point level with the camera has no screen position. NaN fails every range comparison, so
    // LocatePosition treats such a point as off screen.
    if (std::abs(clip.w) < mc_Tiny)
        return Vector2(std::numeric_limits<float>::quiet_NaN());
    return cameraData.pixelSize * (Vector2(clip.x, clip.y) / clip.w * 0.5f + 0.5f);
}

Vector4 EntityCameraManager::LocateBoundary(const CameraComponent& cameraData, const Vector3& position,
                                            float wPercent, float hPercent)
{
    const Vector2 margin(Margin(wPercent) * cameraData.pixelSize.x,
                         Margin(hPercent) * cameraData.pixelSize.y);
    const float depth = ViewDepth(cameraData, position);
    const Vector3 low = ScreenToWorldPoint(cameraData, margin, depth);
    const Vector3 high = ScreenToWorldPoint(cameraData, cameraData.pixelSize - margin, depth);
    // Both x values come first, then both y values. They are not sorted, so which of a pair is
    // smaller depends on how the camera is turned.
    return {low.x, high.x, low.y, high.y};
}

bool EntityCameraManager::TryLocateBoundary(const Vector3& position, Vector4& bound, float wPercent,
                                            float hPercent)
{
    CameraComponent data;
    const bool found = TryGetCameraData(data);
    // The bounds are zero when there is no camera data, so callers must look at the result before
    // using them.
    bound = found ? LocateBoundary(data, position, wPercent, hPercent) : Vector4(0.0f);
    return found;
}

Vector3 EntityCameraManager::LocatePosition(const CameraComponent& cameraData, const Vector3& position,
                                            float distance, OutsideLocateMode mode)
{
    const float depth = ViewDepth(cameraData, position);
    // Points behind the camera or level with it come back unchanged, since projecting them gives
    // no useful pixel.
    if (depth > 0.0f || std::abs(depth) < mc_Tiny)
        return position;

    const Vector2 screen = WorldToScreenPoint(cameraData, position);
    const Vector2 size = cameraData.pixelSize;
    const bool onScreen = screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= size.x && screen.y <= size.y;
    // A point already outside needs no move; one exactly on the edge still counts as on screen.
    if (!onScreen)
        return position;

    const Vector2 half = size * 0.5f;
    const float radius = Radius(mode, half, distance);
    const float u = PositionHash(position);
    Vector2 direction;
    // Random ignores where the point lies. Otherwise the direction runs from the centre to the
    // point along the mode's axes; a length that is practically zero is caught before the
    // division, which would give NaN.
    if (mode == OutsideLocateMode::Random)
        direction = Around(u);
    else if (const Vector2 raw = RawDirection(mode, screen, half); raw.x * raw.x + raw.y * raw.y < 1e-12f)
        direction = FallbackDirection(mode, u);
    else
        direction = Turned(mode, raw / glm::length(raw));
    // Measured from the centre, not from the point. In Horizontal on 1920 by 1080 with a distance
    // of 100, a point right of the centre goes to pixel 960 + 1060 = 2020, 100 past the edge, and
    // to the middle height whatever its own was.
    return ScreenToWorldPoint(cameraData, half + radius * direction, depth);
}

bool EntityCameraManager::TryGetCameraData(CameraComponent& data)
{
    return TryGetSingleton(data);
}

bool EntityCameraManager::TryGetOrthoData(CameraOrthoComponent& data)
{
    return TryGetSingleton(data);
}

// Goes through the caller's writer, without testing the entity first.
void EntityCameraManager::BornFollow(EntityWriterRef writer, Entity entity, const Vector3& offset)
{
    writer.Add(entity, CameraFollowComponent{offset});
}

} // namespace Orvane
