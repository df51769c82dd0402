#pragma once

#include "engine/base/Action.h"
#include "engine/base/DateTime.h"
#include "engine/math/Matrix.h"
#include "engine/scene/Ref.h"

#include <span>

namespace Orvane::Engine
{
class Camera;
class SceneObject;
} // namespace Orvane::Engine

namespace Orvane
{

/// Small helpers that belong nowhere else. Angles are degrees, and the ground is the plane of x and z. What
/// touches the scene belongs to the main thread; the rest may run on any.
class Utils
{
public:
    static constexpr float THRESHOLD = 1e-5f;
    static constexpr float EPSILON = 1e-5f;
    static constexpr float EPSILON_SQ = 1e-10f;
    static constexpr float TWOPI = 6.2831855f;

    /// Equal but for the last few bits, so nothing of any size equals 0.
    static bool IsEqual(float a, float b) { return Engine::NearlyEqual(a, b); }

    /// Less than `threshold` apart.
    template <glm::length_t Size>
    static bool IsEqual(const Engine::FloatVector<Size>& a, const Engine::FloatVector<Size>& b,
                        float threshold = THRESHOLD)
    {
        return Engine::DistanceSquared(a, b) < Sqr(threshold);
    }

    static bool IsEqual(const Engine::Quaternion& a, const Engine::Quaternion& b, float threshold = THRESHOLD)
    {
        return Abs(glm::dot(a, b)) > 1.0f - threshold;
    }

    static bool IsEqualByEpsilon(float a, float b, float epsilon = EPSILON) { return Abs(a - b) <= epsilon; }
    static bool IsEqualByEpsilon(const Engine::Vector3& a, const Engine::Vector3& b, float epsilon = EPSILON)
    {
        return Engine::Distance(a, b) <= epsilon;
    }
    static bool IsEqualByEpsilonSqr(const Engine::Vector3& a, const Engine::Vector3& b,
                                    float epsilonSqr = EPSILON_SQ)
    {
        return Engine::DistanceSquared(a, b) <= epsilonSqr;
    }

    static bool IsZero(float f) { return IsEqual(f, 0.0f); }

    /// No longer than 0.001.
    template <glm::length_t Size>
    static bool IsZero(const Engine::FloatVector<Size>& v)
    {
        return IsZeroByEpsilon(v, 1e-6f);
    }

    /// `epsilon` is compared with the squared length.
    template <glm::length_t Size>
    static bool IsZeroByEpsilon(const Engine::FloatVector<Size>& v, float epsilon)
    {
        return Engine::LengthSquared(v) <= epsilon;
    }

    static float Sqr(float f) { return f * f; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Abs(float f) { return std::abs(f); }

    /// 1 in place of 0.
    static float ZeroDivisor(float divisor) { return IsZero(divisor) ? 1.0f : divisor; }

    /// Where `f` lies between the range's x and y, from 0 to 1; 0.5 for an empty range.
    static float Normalize(float f, Engine::Vector2 range);
    /// The reverse, without clamping.
    static float Denormalize(float f, Engine::Vector2 range);

    /// Cuts the fraction of the way off, but arrives at `b` just before `t` is 1.
    static int IntLerp(int a, int b, float t);

    /// What is left of the distance after whole laps of the line.
    static float FixedLineMoveDistance(float moveDistance, float lineLength);

    /// Moves to the next index below `limit`, or back to 0. A limit of 0 is logged and refused.
    static bool IndexLoop(int& index, int limit);

    /// Finds the first of the ascending bounds that is above `key`; the one before the first counts as 0.
    /// Without one, the outputs are 0.
    static bool FindContainRange(std::span<const int> list, int key, int& index, int& lower, int& upper);

    /// Seconds after the local 1970-01-01 00:00:00, not shifted by the time zone.
    static Engine::DateTime GetTime(std::int64_t timestamp);

    /// Removes all that are equal, and keeps the order of the rest.
    template <class T>
    static void ListRemove(std::vector<T>& list, std::type_identity_t<T> element)
    {
        std::erase(list, element);
    }
    static void ListRemoveInt(std::vector<int>& list, int element) { ListRemove(list, element); }
    static void ListRemoveUInt(std::vector<std::uint32_t>& list, std::uint32_t element)
    {
        ListRemove(list, element);
    }

    /// The last element fills the gap. An index outside the list does nothing.
    template <class T>
    static void ListRemoveAt(std::vector<T>& list, int index)
    {
        if (index < 0 || index >= std::ssize(list))
            return;
        if (index != std::ssize(list) - 1)
            list[static_cast<std::size_t>(index)] = std::move(list.back());
        list.pop_back();
    }

    /// The same for the first of a list of pointers or handles that is `element`, unless that is null.
    template <class T>
    static void ListSwapRemove(std::vector<T>& list, const std::type_identity_t<T>& element)
    {
        if (element)
            ListRemoveAt(list, static_cast<int>(std::find(list.begin(), list.end(), element) - list.begin()));
    }

    /// The id by which an animator knows a parameter.
    static int GetHash(std::string_view name);

    /// The 16 bytes of the digest.
    static std::string CreateMD5(std::string_view data);
    /// Any bytes, in lower-case hexadecimal.
    static std::string FormatMD5(std::string_view data);
    /// Empty, with the failure logged, for a file that cannot be read.
    static std::string BuildFileMD5(std::string_view filename);

    static bool IsLeft(const Engine::Vector3& face, const Engine::Vector3& direction);
    static bool IsClockwiseV1ToV2ByY(const Engine::Vector3& p, const Engine::Vector3& q)
    {
        return p.z * q.x > p.x * q.z;
    }

    /// From the point `p` to the line through the origin along `q`, which must not be zero.
    static float GetLengthSqrV1ToV2(const Engine::Vector3& p, const Engine::Vector3& q);
    static float GetLengthV1ToV2(const Engine::Vector3& p, const Engine::Vector3& q)
    {
        return Sqrt(GetLengthSqrV1ToV2(p, q));
    }

    /// Clockwise is as seen from above.
    static Engine::Vector3 GetRotateDirectionByY(const Engine::Vector3& direction, float angle,
                                                 bool clockwise);

    /// Where lines from `origin` touch the circle around `target`. False, with the outputs untouched, from
    /// inside the circle or on it.
    static bool GetTangent2D(Engine::Vector2 origin, Engine::Vector2 target, float radius,
                             Engine::Vector2& tangent1, Engine::Vector2& tangent2);
    static bool GetTangent3DYZero(const Engine::Vector3& origin, const Engine::Vector3& target, float radius,
                                  Engine::Vector3& tangent1, Engine::Vector3& tangent2);

    /// At height 0; the angle runs from +x towards +z.
    static Engine::Vector3 GetCircleYZeroPosition(const Engine::Vector3& center, float radius, float angle);

    /// Always zero.
    static Engine::Vector3 GetRandomPosition(const Engine::Vector3& /*position*/)
    {
        return Engine::Vector3(0.0f);
    }

    /// The launch velocity of a throw that peaks `height` above the target and lands `offset` beyond it, and
    /// the time of its flight.
    static Engine::Vector3 CalculateArcForce(const Engine::Vector3& origin, const Engine::Vector3& target,
                                             float& time, float height, float offset);

    /// The plane through `pos`, moved along its normal by the offset, in the camera's view space.
    static Engine::Vector4 CalculatePlaneByCameraSpace(const Engine::Camera& camera,
                                                       const Engine::Vector3& pos,
                                                       const Engine::Vector3& normal, float sideSign,
                                                       float clipPlaneOffset);
    static void CalculateReflectionMatrix(Engine::Matrix4& matrix, const Engine::Vector4& plane);

    static Engine::Matrix4 TransformToMatrix(const Engine::Vector3& position,
                                             const Engine::Quaternion& rotation = {},
                                             const Engine::Vector3& scale = Engine::Vector3(1.0f))
    {
        return Engine::TRS(position, rotation, scale);
    }

    // Probes of the colliders of scene objects on the layers of the mask.

    static bool IsEntityBySphereRay(const Engine::Vector3& origin, float radius,
                                    const Engine::Vector3& direction, float distance, int layerMask);
    static bool IsEntityBySphere(const Engine::Vector3& origin, float radius, int layerMask);

    /// One ray along `direction`, and `accurate` more on each side, out to 45 degrees. 0 counts as 1.
    static bool IsEntityByFanShapedRay(const Engine::Vector3& origin, const Engine::Vector3& direction,
                                       float distance, int layerMask, int accurate);

    /// Casts through a screen point as far as the camera sees. Without a hit the outputs are zero and empty.
    static bool IsCameraRaycast(const Engine::Ref<Engine::Camera>& camera, Engine::Vector2 point,
                                int layerMask, Engine::Vector3& worldPos);
    static bool IsSceneObjectRaycast(const Engine::Ref<Engine::Camera>& camera, Engine::Vector2 point,
                                     int layerMask, Engine::Vector3& worldPos,
                                     Engine::Ref<Engine::SceneObject>& go);

    /// Tells `progress`, on the main thread in a later frame, how far step `index` of `total` lies between
    /// the two. With no steps it tells nothing.
    static void RelativeProgress(int minProgress, int maxProgress, int index, int total,
                                 Engine::Action<int> progress);
};

} // namespace Orvane
