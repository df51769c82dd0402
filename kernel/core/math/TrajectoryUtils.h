#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace Orvane
{

/// Arcs, aiming at moving targets, and walking along lines of points. A walk reports the index of the point
/// at which its segment starts, or of the point that it reached exactly. A clip is a line with one rotation a
/// point.
class TrajectoryUtils
{
public:
    /// Quadratic; `t` is not clamped.
    static Engine::Vector3 CalculateBezierPoint(const Engine::Vector3& p0, const Engine::Vector3& p1,
                                                const Engine::Vector3& p2, float t);

    /// When a shot of that speed meets a target at the offset `distance`; negative when it never does.
    static float CalculateMoveTime(const Engine::Vector3& distance, const Engine::Vector3& velocity,
                                   float speed);

    /// Where to aim at a target that keeps its course; its present position when it cannot be met.
    static Engine::Vector3 CalculatePredict(const Engine::Vector3& srcPos, const Engine::Vector3& destCurPos,
                                            const Engine::Vector3& destLastPos, float srcSpeed,
                                            float deltaTime);

    /// With the running frame's time step.
    static Engine::Vector3 CalculatePredict(const Engine::Vector3& srcPos, const Engine::Vector3& destCurPos,
                                            const Engine::Vector3& destLastPos, float srcSpeed);

    /// Walks on from a place that follows point `currentIndex`, at most to the last point. False, with zero
    /// results, when no point follows or the walk ends on a segment without length.
    static bool EvaluateLineIndex(float distance, int currentIndex, const Engine::Vector3& transPos,
                                  std::span<const Engine::Vector3> positions, int& index,
                                  Engine::Vector3& lerpPos);
    static bool EvaluateClipIndex(float distance, int currentIndex, const Engine::Vector3& pos,
                                  const Engine::Quaternion& rot, std::span<const Engine::Vector3> positions,
                                  std::span<const Engine::Quaternion> rotations, int& index,
                                  Engine::Vector3& lerpPos, Engine::Quaternion& lerpRot);

    /// Walks from the start of a line that begins anew after `lineLength`. Throws for an empty line.
    static void CalculateLineIndex(float distance, float lineLength, const Engine::Vector3& transPos,
                                   std::span<const Engine::Vector3> positions, int& index,
                                   Engine::Vector3& lerpPos);
    static void CalculateClipIndex(float distance, float lineLength, const Engine::Vector3& pos,
                                   const Engine::Quaternion& rot, std::span<const Engine::Vector3> positions,
                                   std::span<const Engine::Quaternion> rotations, int& index,
                                   Engine::Vector3& lerpPos, Engine::Quaternion& lerpRot);

    /// 1 for fewer than two points.
    static float CalculateLineLength(std::span<const Engine::Vector3> points);

    /// Each point faces the way by which it is reached, and the first as the second. Fewer than two points
    /// log an error and change nothing.
    static bool FillRotates(std::span<const Engine::Vector3> points,
                            std::vector<Engine::Quaternion>& rotates);
};

} // namespace Orvane
