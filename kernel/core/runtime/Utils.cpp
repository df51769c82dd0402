/*
 * Stateless helpers for number ranges, digests, geometry and physics queries. Many return a flag
 * and pass results through reference parameters: on false, FindContainRange and the camera
 * raycasts reset these to zero or null, while the tangent functions leave them untouched. The
 * functions with YZero in their names work in the x-z plane and return a height of 0. Some build
 * on others here, as the fan query does on GetRotateDirectionByY.
 */
#include "kernel/core/runtime/Utils.h"

#include "engine/animation/Animator.h"
#include "engine/base/Digest.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Bodies.h"
#include "engine/physics/ScenePhysics.h"
#include "engine/render/Camera.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/runtime/MainThreadInvoker.h"

namespace Orvane
{

using namespace Engine;

namespace
{

constexpr float LerpArrival = 0.9999f;
constexpr float FanHalfAngle = 45.0f;

bool IsEmptyRange(Vector2 range)
{
    return std::abs(range.y - range.x) < Utils::THRESHOLD;
}

// A negative input counts as 0, where the plain root would give NaN and spoil all that is computed
// from it.
float RootOrZero(float value)
{
    return std::sqrt(std::max(0.0f, value));
}

} // namespace

float Utils::Normalize(float f, Vector2 range)
{
    // An empty range has no position to report, so the middle stands in and a division by zero is
    // avoided.
    return IsEmptyRange(range) ? 0.5f : InverseLerp(range.x, range.y, f);
}

float Utils::Denormalize(float f, Vector2 range)
{
    // Not clamped: 1.5 over the range 0 to 10 gives 15.
    return IsEmptyRange(range) ? range.x : LerpUnclamped(range.x, range.y, f);
}

int Utils::IntLerp(int a, int b, float t)
{
    // Returns the end exactly, since a float cannot hold every large difference.
    if (t > LerpArrival)
        return b;

    // The 64-bit subtraction keeps the distance between far ends from overflowing. The step is
    // truncated toward zero: from 0 to 10 at 0.55 gives 5. A negative `t` goes backwards past `a`.
    const auto way = static_cast<float>(std::int64_t{b} - a);
    return static_cast<int>(WrappingAdd<std::int64_t>(a, Saturate<std::int64_t>(way * t)));
}

float Utils::FixedLineMoveDistance(float moveDistance, float lineLength)
{
    // The remainder keeps the sign of the distance: on a line of length 2, 7.5 becomes 1.5 and
    // -7.5 becomes -1.5.
    return lineLength > 0.0f ? moveDistance - std::trunc(moveDistance / lineLength) * lineLength
                             : moveDistance;
}

bool Utils::IndexLoop(int& index, int limit)
{
    if (limit == 0)
    {
        LogManager::Error("Index loop limit is zero!!!");
        return false;
    }
    // With a limit of 3 the index runs 0, 1, 2, 0. The sum is made in 64 bits so that the largest
    // int does not overflow. Wrapping still returns true; only a limit of zero gives false.
    index = std::int64_t{index} + 1 < limit ? index + 1 : 0;
    return true;
}

bool Utils::FindContainRange(std::span<const int> list, int key, int& index, int& lower, int& upper)
{
    index = lower = upper = 0;
    // Expects ascending bounds. For 10, 20, 30 a key of 10 gives index 1 with the range 10 to 20,
    // and a key of 5 gives index 0 with 0 to 10. A key of 30 has no bound above it and fails.
    const auto above = std::ranges::find_if(list, [key](int bound) { return bound > key; });
    if (above == list.end())
        return false;

    index = static_cast<int>(above - list.begin());
    lower = index > 0 ? above[-1] : 0;
    upper = *above;
    return true;
}

DateTime Utils::GetTime(std::int64_t timestamp)
{
    // No zone offset is applied: 3600 gives 01:00 on the first day of 1970, marked as local.
    return DateTime(DateTime::UnixEpoch().Ticks(), DateTimeKind::Local) +
           TimeSpan::FromSeconds(static_cast<double>(timestamp));
}

int Utils::GetHash(std::string_view name)
{
    return Animator::Hash(name);
}

std::string Utils::CreateMD5(std::string_view data)
{
    return Digest::Of(Digest::Algorithm::Md5, data);
}

// Expects the bytes of a finished digest, as BuildFileMD5 passes them; it does no hashing itself.
std::string Utils::FormatMD5(std::string_view data)
{
    return ToHex(data);
}

std::string Utils::BuildFileMD5(std::string_view filename)
{
    std::string digest;
    LogManager::Guard([&] { digest = Digest::OfFile(Digest::Algorithm::Md5, filename); });
    return FormatMD5(digest);
}

bool Utils::IsLeft(const Vector3& face, const Vector3& direction)
{
    return Cross(face, Normalized(direction)).y < 0.0f;
}

float Utils::GetLengthSqrV1ToV2(const Vector3& p, const Vector3& q)
{
    // The squared distance of `p` from the line through the zero point along `q`. `q` must not be
    // zero, as its length is the divisor.
    return LengthSquared(Cross(p, q)) / LengthSquared(q);
}

Vector3 Utils::GetRotateDirectionByY(const Vector3& direction, float angle, bool clockwise)
{
    return AngleAxis(clockwise ? angle : -angle, Axis::Up) * direction;
}

bool Utils::GetTangent2D(Vector2 origin, Vector2 target, float radius, Vector2& tangent1, Vector2& tangent2)
{
    const Vector2 offset = origin - target;
    const float distanceSquared = LengthSquared(offset);
    // From inside the circle, or on it, there are no two tangents, and the root below needs a
    // positive difference.
    if (distanceSquared <= Sqr(radius))
        return false;

    // With the circle at (0, 0), radius 3 and the origin at (5, 0), `along` is (15, 0) and
    // `across` is (0, 20). Scaled by 3/25, they give the touching points (1.8, 2.4) and (1.8,
    // -2.4).
    const Vector2 along = offset * radius;
    const Vector2 across = Vector2(-offset.y, offset.x) * Sqrt(distanceSquared - Sqr(radius));
    tangent1 = target + radius / distanceSquared * (along + across);
    tangent2 = target + radius / distanceSquared * (along - across);
    return true;
}

bool Utils::GetTangent3DYZero(const Vector3& origin, const Vector3& target, float radius, Vector3& tangent1,
                              Vector3& tangent2)
{
    Vector2 first;
    Vector2 second;
    // The z coordinates travel as the y of the flat vectors and are put back below.
    if (!GetTangent2D({origin.x, origin.z}, {target.x, target.z}, radius, first, second))
        return false;

    tangent1 = {first.x, 0.0f, first.y};
    tangent2 = {second.x, 0.0f, second.y};
    return true;
}

// The angle is in degrees and runs from the x axis toward the z axis; the height of the center is
// ignored.
Vector3 Utils::GetCircleYZeroPosition(const Vector3& center, float radius, float angle)
{
    const double radians = glm::radians(double{angle});
    return {center.x + radius * std::cos(radians), 0.0f, center.z + radius * std::sin(radians)};
}

Vector3 Utils::CalculateArcForce(const Vector3& origin, const Vector3& target, float& time, float height,
                                 float offset)
{
    const Vector3 ground(target.x - origin.x, 0.0f, target.z - origin.z);
    // The peak lies `height` above the target, but never below the start. With gravity -10, start
    // and target at height 0 and `height` 5, rise and fall take 1 second each and the upward speed
    // is 10. A target 8 away, with no offset, then needs a ground speed of 4.
    const float apex = std::max(target.y + height, origin.y);
    time =
        RootOrZero(-2.0f * (apex - origin.y) / Gravity.y) + RootOrZero(-2.0f * (apex - target.y) / Gravity.y);

    // A throw that neither rises nor falls takes no time, and no speed would do.
    const float groundSpeed = time > 0.0f ? (Length(ground) + offset) / time : 0.0f;
    return Normalized(ground) * groundSpeed + Axis::Up * RootOrZero(-2.0f * Gravity.y * (apex - origin.y));
}

Vector4 Utils::CalculatePlaneByCameraSpace(const Camera& camera, const Vector3& pos, const Vector3& normal,
                                           float sideSign, float clipPlaneOffset)
{
    const Matrix4 view = camera.ViewMatrix();
    const Vector3 point = TransformPoint(view, pos + normal * clipPlaneOffset);
    const Vector3 viewNormal = Normalized(TransformDirection(view, normal)) * sideSign;
    // The plane is stored as normal and distance, so that a point on it gives 0. A negative
    // `sideSign` turns the normal to the other side.
    return {viewNormal, -Dot(point, viewNormal)};
}

void Utils::CalculateReflectionMatrix(Matrix4& matrix, const Vector4& plane)
{
    // Moves a point by twice its distance from the plane, against the normal, which must have
    // length 1. The plane (0, 1, 0, 0) takes height 2 to -2.
    matrix = Matrix4(1.0f) - glm::outerProduct(Vector4(Vector3(plane) * 2.0f, 0.0f), plane);
}

bool Utils::IsEntityBySphereRay(const Vector3& origin, float radius, const Vector3& direction, float distance,
                                int layerMask)
{
    return ScenePhysics::SphereCast({origin, direction}, radius, distance, layerMask).has_value();
}

bool Utils::IsEntityBySphere(const Vector3& origin, float radius, int layerMask)
{
    return !ScenePhysics::OverlapSphere(origin, radius, layerMask).empty();
}

bool Utils::IsEntityByFanShapedRay(const Vector3& origin, const Vector3& direction, float distance,
                                   int layerMask, int accurate)
{
    const auto hitsAt = [&](float angle) {
        const Ray ray(origin, GetRotateDirectionByY(direction, angle, true));
        return ScenePhysics::Raycast(ray, distance, layerMask).has_value();
    };
    if (hitsAt(0.0f))
        return true;

    // An accuracy of 3 tries 15, 30 and 45 degrees on both sides, after the middle ray. Zero
    // counts as 1, and a negative number leaves the middle ray alone.
    const int raysPerSide = accurate == 0 ? 1 : accurate;
    const float step = FanHalfAngle / static_cast<float>(raysPerSide);
    for (int ray = 0; ray < raysPerSide; ++ray)
    {
        const float angle = step * static_cast<float>(ray + 1);
        if (hitsAt(-angle) || hitsAt(angle))
            return true;
    }
    return false;
}

bool Utils::IsCameraRaycast(const Ref<Camera>& camera, Vector2 point, int layerMask, Vector3& worldPos)
{
    Ref<SceneObject> hitObject;
    return IsSceneObjectRaycast(camera, point, layerMask, worldPos, hitObject);
}

bool Utils::IsSceneObjectRaycast(const Ref<Camera>& camera, Vector2 point, int layerMask, Vector3& worldPos,
                                 Ref<SceneObject>& go)
{
    // Without a camera the result is a miss. The ray reaches no farther than the camera's far clip
    // distance.
    const auto hit = camera
                         ? ScenePhysics::Raycast(camera->ScreenPointToRay(point), camera->farClip, layerMask)
                         : std::nullopt;
    worldPos = hit ? hit->point : Vector3(0.0f);
    go = hit ? &hit->collider->Owner() : nullptr;
    return hit.has_value();
}

void Utils::RelativeProgress(int minProgress, int maxProgress, int index, int total, Action<int> progress)
{
    if (total == 0)
        return;

    // From 20 to 60, index 1 of 4 gives 30. The 64-bit difference also makes the product 64-bit,
    // so neither overflows an int. The value is fixed here, before the callback is handed on.
    const auto value =
        static_cast<int>(minProgress + index * (std::int64_t{maxProgress} - minProgress) / total);
    MainThreadInvoker::Invoke([progress = std::move(progress), value] { progress(value); });
}

} // namespace Orvane
