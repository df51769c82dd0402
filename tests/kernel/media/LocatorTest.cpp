/*
 * Checks how points are pushed off the screen, mirrored and bounded, and what is answered when no
 * locator exists. The locator's functions are static and work in world space, while the
 * expectations are in pixels, so Screen and Pixel convert between the two through the fixture's
 * camera. All converted points use a depth of 20, and pixel results are compared with a tolerance.
 */
#include "engine/render/Screen.h"
#include "kernel/media/camera/CameraCenterLocator.h"
#include "tests/kernel/media/MediaTest.h"
#include "tests/support/Near.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Locator = CameraCenterLocator;
using Direction = Locator::OffscreenDirection;
using Mode = Locator::OutsideLocateMode;

/// An orthographic camera at the origin that looks along +z, with a locator beside it.
class LocatorTest : public MediaTest
{
protected:
    // The tag makes this the main camera, from which the fallback forward direction is taken.
    void SetUp() override
    {
        Install(TestContent());
        m_Camera->orthographic = true;
        m_Camera->orthographicSize = 10.0f;
        m_Camera->Owner().SetTag(std::string(Camera::mc_MainTag));
    }

    // Kept out of SetUp so that the first test can run with no locator in the scene.
    void CreateLocator() { m_Locator = SceneObject::Create("Locator")->AddComponent<Locator>(); }

    Vector3 Screen(Vector2 pixel) const { return m_Camera->ScreenToWorldPoint(Vector3(pixel, 20)); }
    Vector3 Pixel(const Vector3& world) const { return m_Camera->WorldToScreenPoint(world); }

    static float Width() { return float(Engine::Screen::Width()); }
    static float Height() { return float(Engine::Screen::Height()); }

    Ref<Camera> m_Camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    Ref<Locator> m_Locator;
};

TEST_F(LocatorTest, WithoutALocatorEveryAnswerFallsBack)
{
    const Vector3 point(1, 2, 3);
    EXPECT_EQ(Locator::LocatePosition(point), point);
    EXPECT_EQ(Locator::LocateSymmetry(point), point);
    // The fallback is the coordinate that the direction concerns: x, here 1, for Left.
    EXPECT_EQ(Locator::LocateOffscreen(point, 10, Direction::Left), 1.0f);
    EXPECT_EQ(Locator::LocateBoundary(point), Vector4(0.0f));
    EXPECT_TRUE(Locator::WithoutViewport(point));
    EXPECT_FALSE(Locator::LocateRandomPositions(0));
    EXPECT_THAT(Locator::LocatorForward(), Near(Vector3(0, 0, 1))) << "the main camera's";
}

TEST_F(LocatorTest, PointsArePushedOffTheScreenMirroredAndBounded)
{
    CreateLocator();
    // Both sizes carry a margin of 10 pixels beyond half the screen.
    EXPECT_EQ(Locator::HalfWidth(), Width() / 2 + 10);
    EXPECT_EQ(Locator::Distance(), std::max(Width(), Height()) / 2 + 10);

    const Vector3 center = Screen(Vector2(Width() / 2, Height() / 2));
    // The exact centre has no side to be mirrored to and lands 5 pixels right of it; a point at x
    // 100 moves right by half the width instead.
    EXPECT_THAT(Pixel(Locator::LocateSymmetry(center)),
                Near(Vector3(Width() / 2 + 5, Height() / 2, 20), 1e-2f));
    const Vector3 left = Screen(Vector2(100, 300));
    EXPECT_THAT(Pixel(Locator::LocateSymmetry(left)), Near(Vector3(100 + Width() / 2, 300, 20), 1e-2f));

    // The point lies straight below the centre, so its direction has no horizontal part and x must
    // stay put while Up turns the push upwards.
    const Vector3 below = Screen(Vector2(Width() / 2, 100));
    const Vector3 pushed = Pixel(Locator::LocatePosition(below, Mode::Up));
    EXPECT_NEAR(pushed.y, Height() / 2 + Locator::HalfHeight() + 10, 1e-2f)
        << "the vertical part is made positive";
    EXPECT_NEAR(pushed.x, Width() / 2, 1e-2f);

    // A point that is already off the screen comes back unchanged.
    const Vector3 outside = Screen(Vector2(-50, 100));
    EXPECT_EQ(Locator::LocatePosition(outside), outside);

    // The result packs left and right into x and y, bottom and top into z and w. Here it spans 45
    // to 55 percent of the width and the full height.
    const Vector4 wide = Locator::LocateBoundary(20.0f, 0.6f, -1.0f);
    EXPECT_THAT(Pixel(Vector3(wide.x, wide.z, 20)), Near(Vector3(0.45f * Width(), 0, 20), 1e-2f));
    EXPECT_THAT(Pixel(Vector3(wide.y, wide.w, 20)), Near(Vector3(0.55f * Width(), Height(), 20), 1e-2f));

    EXPECT_NEAR(Pixel(Vector3(0, Locator::LocateOffscreen(below, 30, Direction::Down), 20)).y, -30.0f, 1e-2f);
    EXPECT_EQ(Locator::LocateRandomPositions(3, 0)->size(), 3u);
}

TEST_F(LocatorTest, RandomExitsKeepTheirDistanceFromTheStart)
{
    CreateLocator();
    const Vector3 start = Screen(Vector2(Width() / 2, Height() / 2));
    // The exits are random, so the bounds are checked over many draws; a point moved aside must
    // still lie within the screen's width.
    for (int draw = 0; draw < 50; ++draw)
    {
        const Vector3 exit = Pixel(Locator::RandomOffscreen(start, 40, Direction::Up, 100));
        EXPECT_NEAR(exit.y, Height() + 40, 1e-2f);
        EXPECT_GT(std::abs(exit.x - Width() / 2), 100.0f - 1e-2f)
            << "drawn within 100 pixels and moved aside";
        EXPECT_GE(exit.x, -1e-2f);
        EXPECT_LE(exit.x, Width() + 1e-2f);
    }
    // The x values 100 and 150 are only 50 apart, less than the 200 asked for, so the second point
    // is shifted by half the width; y and z stay.
    const Vector3 slanted = Locator::CheckSlant(200, Direction::Up, Vector3(100, 0, 0), Vector3(150, 10, 0));
    EXPECT_EQ(slanted, Vector3(150 + Width() / 2, 10, 0));
}

} // namespace
} // namespace Orvane::Tests
