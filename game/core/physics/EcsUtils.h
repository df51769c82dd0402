#pragma once

#include "engine/math/Matrix.h"
#include "engine/physics/ColliderShape.h"

namespace Orvane::Engine
{
class Mesh;
}

namespace Orvane
{

/// Small stateless helpers for entity and physics code. All but `CreateCollider` may run in jobs.
class EcsUtils
{
public:
    EcsUtils() = delete;

    /// Each component within 1e-5.
    static bool IsEqual(const Engine::Vector3& a, const Engine::Vector3& b);

    /// `origin` up to 0, `terminus` from 1, the straight line between.
    static Engine::Vector3 Lerp(const Engine::Vector3& origin, const Engine::Vector3& terminus, float time);

    /// The sample at `percent` along `count` samples, and the weight of the next one. The index is floored;
    /// NaN gives 0 and values beyond the integers saturate.
    static void CalculateLerpIndex(float percent, int count, int& index, float& lerp);

    /// The sample reached at `currentTime`, `sampleRate` being the time between two; truncated toward zero.
    static int CalculateFrameIndex(float currentTime, float sampleRate);

    /// How far into sample `frameIndex` the time is, from 0 to 1.
    static float CalculateTimeOffset(int frameIndex, float currentTime, float sampleRate);

    /// Inclusive; `radiusSqr` is the squared distance within which the points touch.
    static bool CheckCollisionBySphere(const Engine::Vector3& pos1, const Engine::Vector3& pos2,
                                       float radiusSqr);
    /// The same on the ground plane.
    static bool CheckCollisionBySphereNoY(const Engine::Vector3& pos1, const Engine::Vector3& pos2,
                                          float radiusSqr);

    /// Whether the leaf of a hit is a trigger; false when `key` names no leaf.
    static bool CheckTriggerByConvex(const Engine::ColliderBlob& collider, Engine::ColliderKey key);
    /// Whether the leaf of a hit carries one of the custom tags; only the low 8 bits of `tags` count.
    static bool CheckTriggerByConvexTags(const Engine::ColliderBlob& collider, Engine::ColliderKey key,
                                         int tags);

    /// A collider with the default filter and material from a mesh's geometry: a convex hull of every vertex,
    /// a sphere, capsule or box of its bounds, a triangle of its first three vertices, or a quad of its first
    /// two triangles. Throws `std::invalid_argument` for a missing or too small mesh and `std::logic_error`
    /// for the other kinds.
    static Engine::ColliderBlob CreateCollider(const Engine::Mesh* mesh, Engine::ColliderKind type);

    /// `point` turned about `pivot` by the angles in radians, about x first, then y, then z.
    static Engine::Vector3 RotateAroundPivot(const Engine::Vector3& point, const Engine::Vector3& pivot,
                                             const Engine::Vector3& angles);

    /// The lengths of the first three columns.
    static Engine::Vector3 Scale(const Engine::Matrix4& matrix);
};

} // namespace Orvane
