#pragma once

#include "engine/math/Matrix.h"

namespace Orvane::Engine
{

/// A place and a turn, without scale. `a * b` applies `b` first.
struct Pose
{
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

    Vector3 TransformPoint(const Vector3& local) const { return position + rotation * local; }
    Vector3 InverseTransformPoint(const Vector3& world) const
    {
        return glm::conjugate(rotation) * (world - position);
    }

    Pose operator*(const Pose& inner) const
    {
        return {TransformPoint(inner.position), rotation * inner.rotation};
    }

    bool operator==(const Pose&) const = default;
};

} // namespace Orvane::Engine
