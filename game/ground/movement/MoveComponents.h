#pragma once

#include "engine/base/Enum.h"
#include "engine/ecs/Entity.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
#include "game/ground/CameraComponents.h"
#include "game/ground/MovePathModes.h"

#include <cstdint>

namespace Orvane
{

/// The mode of the scene-object mode configurator.
enum class MovementMode : std::int32_t
{
    Linear = 0,
    RandomLinear = 1,
    Wait = 2,
};
ORVANE_ENUM(MovementMode, Linear, RandomLinear, Wait)

/// The axes on which a random destination is drawn.
enum class MovementAxis : std::int32_t
{
    XYZ = 0,
    XY = 1,
    XZ = 2,
    YZ = 3,
    X = 4,
    Y = 5,
    Z = 6,
};
ORVANE_ENUM(MovementAxis, XYZ, XY, XZ, YZ, X, Y, Z)

enum class MovementGuide : std::int32_t
{
    Guided = 0,
    Predictive = 1,
};
ORVANE_ENUM(MovementGuide, Guided, Predictive)

enum class MoveArcMode : std::int32_t
{
    Vertical = 0,
    Horizontal = 1,
};
ORVANE_ENUM(MoveArcMode, Vertical, Horizontal)

/// Whether the entity may move now; read by the movers that honour it.
struct MovableComponent
{
    bool movable = false;
};

/// A heading that the direction movements follow instead of their own, stored as given. Presence decides.
struct MoveCommonComponent
{
    Engine::Vector3 direction{0.0f};
};

/// The travel direction of a direction movement; its length scales the speed.
struct MoveDirectionComponent
{
    Engine::Vector3 direction{0.0f};
};

/// The planar travel direction, also the facing that planar turning follows.
struct Move2DDirectionComponent
{
    Engine::Vector2 direction{0.0f};
};

/// Forward movement that also changes the base move speed by `accelerate` every step, not every second,
/// while the sum stays above 0.
struct MoveLinearComponent
{
    float accelerate = 0.0f;
};

/// The direction the entity should turn to face; zero means no turn.
struct MoveTurnComponent
{
    Engine::Vector3 direction{0.0f};
};

/// A swing about the rest rotation, turning back at plus or minus `limitAngle` (radians).
struct MoveSwingComponent
{
    float currentAngle = 0.0f;
    float limitAngle = 0.0f;
    float speed = 0.0f; ///< Radians per second; its sign is the present swing direction.
    Engine::Quaternion baseRot{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A curved flight from `startPos` to `endPos` whose control point lies `curve` from the midpoint.
struct MoveArcComponent
{
    bool arrived = false;
    MoveArcMode mode = MoveArcMode::Vertical;
    float curve = 0.0f;
    float duration = 0.0f;
    float elapsedTime = 0.0f;
    Engine::Vector3 startPos{0.0f};
    Engine::Vector3 endPos{0.0f};
};

struct MoveGuideComponent
{
    bool autoFind = false;
    MovementGuide guideMode = MovementGuide::Guided;
    float distanceSq = 0.0f;
    Engine::Vector3 lastPos{0.0f};
};

/// Drift inside a rectangle of the screen, bouncing off its edges.
struct MoveBounceComponent
{
    Engine::Vector2 percentWH{0.0f};
    Engine::Vector2 boundaryX{0.0f};
    Engine::Vector2 boundaryY{0.0f};
    Engine::Vector2 direction{0.0f}; ///< Plus or minus 1 per axis.
    Engine::Vector3 velocity{0.0f};  ///< Non-negative, units per second.

    /// The world rectangle that the camera sees at the depth of (`screenCenter.x`, `screenCenter.y`, `z`),
    /// inset by `percentWH`, into `boundaryX` and `boundaryY`.
    void LocateBoundary(const CameraComponent& cameraData, const Engine::Vector3& screenCenter, float z);
};

struct MoveFlightComponent
{
    float arcHeight = 0.0f;
    float progress = 0.0f;
    float speed = 0.0f; ///< Progress per second.
    Engine::Vector3 startPos{0.0f};
    Engine::Vector3 endPos{0.0f};
};

struct MoveSinusoidalComponent
{
    float time = 0.0f;
    float amplitude = 0.0f;
    float frequency = 0.0f; ///< Radians per second.
    float phase = 0.0f;
    Engine::Vector2 velocity{0.0f};
    Engine::Vector3 initialPos{0.0f};
};

struct MoveOrbitComponent
{
    bool clockwise = false;
    float speed = 0.0f; ///< Growth of the radius per second.
    float radius = 0.0f;
    float currentAngle = 0.0f;
    Engine::Vector3 center{0.0f};
};

struct MoveRandomPointComponent
{
    float time = 0.0f;
    float interval = 0.0f;
    Engine::Vector3 direction{0.0f};
};

/// Walks between random destinations, standing and turning in between.
struct MoveRandomLinearComponent
{
    bool idle = true;
    MovementAxis findAxis = MovementAxis::XYZ;
    std::uint8_t idleAnimID = 0;
    std::uint8_t moveAnimID = 0;
    int locateCount = 0;
    float idleTime = 0.0f;
    float idleInterval = 0.0f;
    float turnTime = 0.0f;
    float turnInterval = 0.0f;
    float moveTime = 0.0f;
    float estimatedTime = 1.0f;
    float distanceSq = 0.0f;
    Engine::Vector2 locateWH{0.0f};
    Engine::Vector2 findRangeX{0.0f};
    Engine::Vector2 findRangeY{0.0f};
    Engine::Vector2 findRangeZ{0.0f};
    Engine::Vector3 origin{0.0f};
    Engine::Vector3 destination{0.0f};

    /// The world rectangle that the camera sees at the depth of (`screenCenter.x`, `screenCenter.y`,
    /// `findRangeZ.x`), inset by `locateWH`, into `findRangeX` and `findRangeY`.
    void LocateBoundary(const CameraComponent& cameraData, const Engine::Vector3& screenCenter);

    /// Starts a leg from `selfPos` to `destPos`, unless the two are the same point.
    void SyncDestination(const Engine::Vector3& selfPos, const Engine::Vector3& destPos, float speed);

    /// Draws a new destination on the axes of `findAxis` from the search ranges.
    void LocateDestination(Engine::Xorshift& random);

    /// A destination at least `distanceSq` from the present one, within `locateCount` retries; the last draw
    /// otherwise. Leaves the component as it was.
    Engine::Vector3 LocateEligibleDestination(Engine::Xorshift& random);
};

struct MovePathComponent
{
    MovePathMode mode = MovePathMode::Linear;
    MoveEntryDirection entryDir = MoveEntryDirection::Right;
    MoveExitDirection exitDir = MoveExitDirection::Left;
    float speed = 0.0f;
    float time = 0.0f;
    float totalTime = 0.0f;
    float hoverStartTime = 0.0f;
    float hoverDuration = 0.0f;
    float amplitude = 0.0f;
    float frequency = 0.0f;
    Engine::Vector3 startPos{0.0f};
    Engine::Vector3 endPos{0.0f};
};

struct MoveFollowComponent
{
    Engine::Entity leader;
    Engine::Vector3 offset{0.0f};

    template <class Visit>
    void VisitEntities(Visit visit)
    {
        visit(leader);
    }
};

struct MoveTargetComponent
{
    bool turn = false;
    float reachedDistanceSq = 0.0f;
};

/// The movement systems skip an entity that carries it; the path leaders and the rush do not.
struct IgnoreMoveTag
{
};

/// A flight is under way; the flight system removes it on landing.
struct MoveFlightTag
{
};

/// The entity moves forward along its rotation.
struct MoveForwardTag
{
};

struct MoveLeaderTag
{
};

struct MoveFollowerTag
{
};

struct MoveBounceTag
{
};

/// Random-point movement runs while it is on.
struct MoveRandomPointTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Random-linear movement runs while it is on.
struct MoveRandomLinearTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The search range or bounce rectangle is to be computed from the camera.
struct MoveLocationRangeTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// Movement towards the target runs while it is on.
struct MoveTargetTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

/// The planar facing is to be recomputed.
struct Move2DTurnTag
{
    static constexpr auto Kind = Engine::ComponentKind::Enableable;
};

} // namespace Orvane
