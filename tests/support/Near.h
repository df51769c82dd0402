/*
 * Compares float vectors in tests within a tolerance, and describes both sides when they differ.
 */
#pragma once

#include "engine/math/Vector.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

/// `EXPECT_THAT(position, Near(Vector3(1, 2, 3)))`
MATCHER_P2(NearWithin, expected, tolerance, fmt::format("is within {} of {:.5f}", tolerance, expected))
{
    *result_listener << fmt::format("which is {:.5f}", arg);
    // Limits the whole distance, not each component; exactly the tolerance still matches.
    return Engine::Distance(arg, expected) <= tolerance;
}

template <glm::length_t Size>
auto Near(const Engine::FloatVector<Size>& expected, float tolerance = 1e-4f)
{
    return NearWithin(expected, tolerance);
}

} // namespace Orvane::Tests
