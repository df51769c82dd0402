#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/Colliders.h"

namespace Orvane::Engine
{

struct SceneHit
{
    Ref<Collider> collider;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
};

/// Questions about the enabled colliders of scene objects, triggers included, where they are at this moment.
/// Bit n of a mask admits layer n. Main thread only.
class ScenePhysics
{
public:
    static constexpr int mc_AllLayers = ~0;

    /// The nearest hit. A ray passes out of a collider in which it starts.
    static std::optional<SceneHit> Raycast(const Ray& ray, float maxDistance, int layerMask = mc_AllLayers);

    /// The nearest hit. What the sphere overlaps at the start is hit at distance 0.
    static std::optional<SceneHit> SphereCast(const Ray& ray, float radius, float maxDistance,
                                              int layerMask = mc_AllLayers);

    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& center, float radius,
                                                    int layerMask = mc_AllLayers);

private:
    friend class Collider;

    static void Add(Collider& collider);
    static void Remove(Collider& collider);
};

} // namespace Orvane::Engine
