#pragma once

#include "engine/math/Vector.h"

namespace Orvane
{

/// The squared distance by which every target search ranks its candidates. The terms are summed in one fixed
/// order, so that searches that weigh the same pair agree to the last bit, on every client.
inline float TargetDistanceSq(const Engine::Vector3& from, const Engine::Vector3& to)
{
    const Engine::Vector3 d = to - from;
    return d.z * d.z + (d.x * d.x + d.y * d.y);
}

} // namespace Orvane
