#pragma once

#include "engine/math/Vector.h"
#include "engine/render/Camera.h"

#include <optional>

namespace Orvane
{

/// Screen-space placement for effects and movers: a point pushed just off the screen, its mirror in the other
/// half, a random exit beyond an edge, the world rectangle that the screen covers at a depth, and the screen
/// centre in the world. One locator at a time; the screen size is read when it is created. Every operation
/// has a defined answer while there is no locator or it has no camera, mostly the position it was given.
class CameraCenterLocator final : public Engine::Component
{
public:
    enum class SymmetryMode
    {
        Horizontal = 0,
        Vertical = 1,
    };

    enum class OffscreenDirection
    {
        Up = 0,
        Down = 1,
        Left = 2,
        Right = 3,
    };

    enum class OutsideLocateMode
    {
        ReverseCenter = 0,
        Horizontal = 1,
        Vertical = 2,
        Random = 3,
        Up = 4,
        Down = 5,
        Left = 6,
        Right = 7,
    };

    static constexpr float DEFAULT_CENTER_Z = 50.0f;

    /// The margin beyond the screen's edge, in pixels.
    float m_Outside = 10.0f;
    /// The main camera when none is set.
    Engine::Ref<Engine::Camera> m_Camera;

    static Engine::Ref<CameraCenterLocator> Instance();

    static Engine::Vector3 LocatorForward();
    static Engine::Vector3 LocatorPosition();
    static Engine::Vector3 LocatorPosition(float zOffset);
    /// Empty for a count below 1; a radius of 0 or less counts as 1.
    static std::optional<std::vector<Engine::Vector3>> LocateRandomPositions(int count, float radius = 1.0f);
    /// The mirror of the point in the other half of the screen, at the same depth.
    static Engine::Vector3 LocateSymmetry(const Engine::Vector3& position,
                                          SymmetryMode mode = SymmetryMode::Horizontal);
    /// The point pushed just off the screen, away from the centre or in the mode's direction. A point behind
    /// the camera plane or already off the screen is returned as it is.
    static Engine::Vector3 LocatePosition(const Engine::Vector3& position,
                                          OutsideLocateMode mode = OutsideLocateMode::ReverseCenter);
    static Engine::Vector3 LocatePosition(const Engine::Vector3& position, float outside,
                                          OutsideLocateMode mode = OutsideLocateMode::ReverseCenter);
    /// A random exit point beyond that edge, kept `distance` pixels away from the start along it.
    static Engine::Vector3 RandomOffscreen(const Engine::Vector3& position, float offset,
                                           OffscreenDirection direction = OffscreenDirection::Up,
                                           float distance = 0.0f);
    /// The world y (up and down) or x (left and right) of the exit beyond that edge.
    static float LocateOffscreen(const Engine::Vector3& position, float offset,
                                 OffscreenDirection direction = OffscreenDirection::Up);
    /// (minimum x, maximum x, minimum y, maximum y) of the screen at the point's depth, inset by the shares.
    static Engine::Vector4 LocateBoundary(const Engine::Vector3& position, float wPercent = 0.0f,
                                          float hPercent = 0.0f);
    static Engine::Vector4 LocateBoundary(float z, float wPercent = 0.0f, float hPercent = 0.0f);
    static Engine::Vector3 LocateCenter(float z = DEFAULT_CENTER_Z);
    static float ConvertZ(const Engine::Vector3& worldPos);
    static Engine::Vector3 ConvertWorld(const Engine::Vector3& screenPos, float z);
    /// True without a camera, or when the point's viewport x or y lies outside 0 to 1.
    static bool WithoutViewport(const Engine::Vector3& position);
    static Engine::Vector3 RandomPoint();
    static Engine::Vector3 CheckSlant(float distance, OffscreenDirection direction,
                                      const Engine::Vector3& srcPoint, Engine::Vector3 destPoint);

    static float HalfWidth();
    static float HalfHeight();
    static float Distance();
    static Engine::Vector3 Center();

private:
    void OnCreate() override;

    /// The locator's camera, when there are both.
    static Engine::Ref<Engine::Camera> LocatorCamera();
    static bool Guard(const Engine::Vector3& position);

    ORVANE_TYPE(CameraCenterLocator, Engine::Component, m_Outside, m_Camera)
};
ORVANE_ENUM(CameraCenterLocator::SymmetryMode, Horizontal, Vertical)
ORVANE_ENUM(CameraCenterLocator::OffscreenDirection, Up, Down, Left, Right)
ORVANE_ENUM(CameraCenterLocator::OutsideLocateMode, ReverseCenter, Horizontal, Vertical, Random, Up, Down,
            Left, Right)

} // namespace Orvane
