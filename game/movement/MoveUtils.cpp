/*
 * Works out positions and ranges for several kinds of movement: the view limits within which
 * bouncing and wandering entities stay, the destinations of wanderers, and the points on formation
 * paths. Wanderers need their x and y ranges located from a camera before a destination is drawn
 * from them; a drawn candidate takes effect through the sync step, which also restarts the walk's
 * clock. Formation paths begin and end at random points on lines offset from the formation's
 * bounds, and a position on them is computed afresh from the elapsed time, so no state builds up
 * between calls.
 */
#include "game/movement/MoveUtils.h"

#include "game/core/camera/EntityCameraManager.h"

#include <cmath>
#include <fmt/format.h>

namespace Orvane
{

namespace
{

constexpr float mc_ShortPath = 0.001f;

float Between(float from, float to, float u)
{
    return from + (to - from) * u;
}

// Fixes x and slides y from the bottom bound at u = 0 to the top bound at u = 1. With bounds -4
// and 4, u = 0.25 gives y = -2.
Engine::Vector3 HorizontalSide(const MoveUtils::Formation& formation, float x, float u)
{
    return {x, Between(formation.bottomBound, formation.topBound, u), 0.0f};
}

Engine::Vector3 VerticalSide(const MoveUtils::Formation& formation, float y, float u)
{
    return {Between(formation.leftBound, formation.rightBound, u), y, 0.0f};
}

Engine::Vector3 StraightPathPosition(const MovePathComponent& path, float elapsed)
{
    // The hover settings are fractions: the start is a share of both distance and total time, the
    // duration a share of time alone. With a total of 10, start 0.4 and duration 0.2, the path is
    // 40% covered at 4, holds until 6, and at 8 is 70% covered.
    const Engine::Vector3 hover = path.startPos + (path.endPos - path.startPos) * path.hoverStartTime;
    const float hoverStart = path.totalTime * path.hoverStartTime;
    const float hoverEnd = hoverStart + path.totalTime * path.hoverDuration;
    // A hover that starts at 0 has no approach leg, so this avoids dividing by zero.
    if (elapsed <= hoverStart)
        return hoverStart <= 0.0f ? hover : path.startPos + (hover - path.startPos) * (elapsed / hoverStart);
    if (elapsed <= hoverEnd)
        return hover;
    // When the hover uses up the whole time, the position jumps to the end point instead of
    // dividing by zero.
    const float rest = path.totalTime - hoverEnd;
    return rest <= 0.0f ? path.endPos : hover + (path.endPos - hover) * ((elapsed - hoverEnd) / rest);
}

/// (minimum x, maximum x) and (minimum y, maximum y) of the camera's view at that point's depth.
std::pair<Engine::Vector2, Engine::Vector2> ViewRanges(const CameraComponent& cameraData,
                                                       const Engine::Vector3& point, Engine::Vector2 inset)
{
    const Engine::Vector4 bound = EntityCameraManager::LocateBoundary(cameraData, point, inset.x, inset.y);
    return {{bound.x, bound.y}, {bound.z, bound.w}};
}

} // namespace

void MoveBounceComponent::LocateBoundary(const CameraComponent& cameraData,
                                         const Engine::Vector3& screenCenter, float z)
{
    std::tie(boundaryX, boundaryY) =
        ViewRanges(cameraData, Engine::Vector3(screenCenter.x, screenCenter.y, z), percentWH);
}

void MoveRandomLinearComponent::LocateBoundary(const CameraComponent& cameraData,
                                               const Engine::Vector3& screenCenter)
{
    // The view is measured at the lower bound of the z range, and those x and y ranges then serve
    // whatever z is drawn.
    std::tie(findRangeX, findRangeY) =
        ViewRanges(cameraData, Engine::Vector3(screenCenter.x, screenCenter.y, findRangeZ.x), locateWH);
}

void MoveRandomLinearComponent::SyncDestination(const Engine::Vector3& selfPos,
                                                const Engine::Vector3& destPos, float speed)
{
    // Already being there leaves the clock, origin and destination as they were.
    if (selfPos == destPos)
        return;
    moveTime = 0.0f;
    // A speed of 0 or below counts as 1, which keeps the time finite: 6 units take 3 at speed 2,
    // but 6 at speed 0.
    estimatedTime = glm::length(destPos - selfPos) / (speed > 0.0f ? speed : 1.0f);
    destination = destPos;
    origin = selfPos;
}

void MoveRandomLinearComponent::LocateDestination(Engine::Xorshift& random)
{
    const auto draw = [&random](const Engine::Vector2& range) { return random.NextFloat(range.x, range.y); };
    const bool x = findAxis == MovementAxis::XYZ || findAxis == MovementAxis::XY ||
                   findAxis == MovementAxis::XZ || findAxis == MovementAxis::X;
    const bool y = findAxis == MovementAxis::XYZ || findAxis == MovementAxis::XY ||
                   findAxis == MovementAxis::YZ || findAxis == MovementAxis::Y;
    const bool z = findAxis == MovementAxis::XYZ || findAxis == MovementAxis::XZ ||
                   findAxis == MovementAxis::YZ || findAxis == MovementAxis::Z;
    // Axes that are not selected keep their present value. The draws run in x, y, z order, so
    // reordering them changes the result for a given seed.
    if (x)
        destination.x = draw(findRangeX);
    if (y)
        destination.y = draw(findRangeY);
    if (z)
        destination.z = draw(findRangeZ);
}

Engine::Vector3 MoveRandomLinearComponent::LocateEligibleDestination(Engine::Xorshift& random)
{
    const Engine::Vector3 present = destination;
    Engine::Vector3 candidate;
    int retries = 0;
    do
    {
        LocateDestination(random);
        candidate = destination;
        const Engine::Vector3 apart = candidate - present;
        // Compares squared lengths, so distanceSq must hold the square of the least distance
        // wanted.
        if (glm::dot(apart, apart) >= distanceSq)
            break;
    } while (++retries <= locateCount);
    // Drawing overwrites the member, so it is put back; the caller gets the candidate only as the
    // return value.
    destination = present;
    return candidate;
}

std::string MoveUtils::Formation::Log() const
{
    return fmt::format("bound( top={0} bottom={1} left={2} right={3} ) offset( {4} )", topBound, bottomBound,
                       leftBound, rightBound, offset);
}

Engine::Vector3 MoveUtils::CalculateEntryPosition(Engine::Xorshift& random, const Formation& formation,
                                                  MoveEntryDirection direction)
{
    switch (direction)
    {
    case MoveEntryDirection::Right:
        // A positive offset puts the point outside the bound: right bound 10 with offset 2 gives x
        // = 12.
        return HorizontalSide(formation, formation.rightBound + formation.offset, random.NextFloat());
    case MoveEntryDirection::Top:
        return VerticalSide(formation, formation.topBound + formation.offset, random.NextFloat());
    case MoveEntryDirection::Bottom:
        return VerticalSide(formation, formation.bottomBound - formation.offset, random.NextFloat());
    }
    // A direction without a case gives the origin and draws no random number.
    return Engine::Vector3(0.0f);
}

Engine::Vector3 MoveUtils::CalculateExitPosition(Engine::Xorshift& random, const Formation& formation,
                                                 MoveExitDirection direction)
{
    switch (direction)
    {
    case MoveExitDirection::Left:
        return HorizontalSide(formation, formation.leftBound - formation.offset, random.NextFloat());
    case MoveExitDirection::Right:
        return HorizontalSide(formation, formation.rightBound + formation.offset, random.NextFloat());
    case MoveExitDirection::Top:
        return VerticalSide(formation, formation.topBound + formation.offset, random.NextFloat());
    case MoveExitDirection::Bottom:
        return VerticalSide(formation, formation.bottomBound - formation.offset, random.NextFloat());
    }
    return Engine::Vector3(0.0f);
}

Engine::Vector3 MoveUtils::CalculatePathPosition(const MovePathComponent& pathData, float elapsed)
{
    const Engine::Vector3 position = StraightPathPosition(pathData, elapsed);
    if (pathData.mode != MovePathMode::Sinusoidal && pathData.mode != MovePathMode::HoverSinusoidal)
        return position;

    // The wave runs on elapsed time, not distance, so it goes on swaying through a hover. It is
    // zero at time 0, but need not be at the end.
    const float wave = pathData.amplitude * std::sin(pathData.frequency * elapsed);
    const Engine::Vector3 span = pathData.endPos - pathData.startPos;
    // Too short a span has no reliable direction to normalise, so the sway falls back to the x
    // axis.
    const float length = glm::length(span);
    if (length < mc_ShortPath)
        return position + wave * Engine::Vector3(-1.0f, 0.0f, 0.0f);
    const Engine::Vector3 along = span / length;
    // Swaps x and y to get the left-hand perpendicular in the plane: a path along +x sways along
    // +y first when the amplitude and frequency are positive.
    return position + wave * Engine::Vector3(-along.y, along.x, 0.0f);
}

} // namespace Orvane
