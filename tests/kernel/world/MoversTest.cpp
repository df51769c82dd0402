/*
 * Steps movers through frames of fixed length and compares their positions with values worked out
 * by hand, then feeds the predictor timed samples and checks where it aims. A mover needs
 * Destination to set the goal and duration, then Moving to start, and it advances only as frames
 * pass. The predictor needs two samples at different times before it can derive a velocity. Its
 * targets and its single mode are static, so that fixture resets both after each test.
 */
#include "kernel/world/Movers.h"
#include "kernel/world/MovePredictor.h"
#include "tests/support/SceneTest.h"

#include <limits>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

using testing::FloatNear;

// Compares the length of the difference, not each axis. A NaN in the position makes the comparison
// false, so such a position fails the match.
MATCHER_P2(NearVector, expected, tolerance, "")
{
    return Length(arg - expected) <= tolerance;
}

class MoversTest : public SceneTest
{
protected:
    template <class Mover>
    static Ref<Mover> Make(const Vector3& position = Vector3(0.0f))
    {
        const Ref<SceneObject> object = SceneObject::Create("Effect");
        object->GetTransform().SetPosition(position);
        return object->AddComponent<Mover>();
    }
};

TEST_F(MoversTest, AMoveTakesItsTimeInRealTimeAndEndsExactlyAtTheDestination)
{
    const Ref<LinearMover> linear = Make<LinearMover>();
    linear->Destination({0.0f, 0.0f, 10.0f}, 2.0f, false);
    linear->Moving();
    // Four frames of 0.25 s are half of the 2 s move, so the object is halfway at z 5. The five
    // frames further down bring the total to 2.25 s, past the end, and the position must then
    // equal the goal without overshoot.
    StepFrames(4, 0.25);
    EXPECT_THAT(linear->GetTransform().Position(), NearVector(Vector3(0.0f, 0.0f, 5.0f), 1e-4f));
    EXPECT_EQ(linear->GetTransform().Forward(), Vector3(0.0f, 0.0f, 1.0f)) << "looks at the destination";
    StepFrames(5, 0.25);
    EXPECT_EQ(linear->GetTransform().Position(), Vector3(0.0f, 0.0f, 10.0f));
    EXPECT_FALSE(linear->IsMoving());

    const Ref<LinearMover> quick = Make<LinearMover>({1.0f, 0.0f, 0.0f});
    // A time of zero or less is replaced by one second: after 0.5 s the object is halfway from x 1
    // to x 3, and after 1.25 s it has stopped. The same mover is restarted for the second value.
    for (const float time : {0.0f, -3.0f})
    {
        quick->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        quick->Destination({3.0f, 0.0f, 0.0f}, time, false);
        quick->Moving();
        StepFrames(2, 0.25);
        EXPECT_THAT(quick->GetTransform().Position(), NearVector(Vector3(2.0f, 0.0f, 0.0f), 1e-4f)) << time;
        StepFrames(3, 0.25);
        EXPECT_FALSE(quick->IsMoving()) << time;
    }

    const Ref<LinearMover> reverted = Make<LinearMover>();
    reverted->Destination({0.0f, 0.0f, 10.0f}, 2.0f, false);
    reverted->Moving();
    StepFrames(2, 0.25);
    // Reverting halts the move where it is, after 0.5 s of 2 s, rather than finishing it or going
    // back to the start.
    reverted->OnRevert();
    const Vector3 stopped = reverted->GetTransform().Position();
    StepFrames(4, 0.25);
    EXPECT_EQ(reverted->GetTransform().Position(), stopped);
}

TEST_F(MoversTest, ArcsBulgeTheirWayAndOppositeHalvesStayFinite)
{
    const Ref<ArcMover> arc = Make<ArcMover>();
    arc->m_HVOffset = {0.0f, 1.0f};
    arc->Destination({0.0f, 0.0f, 10.0f}, 2.0f, false);
    arc->Moving();
    StepFrames(4, 0.25);
    // The height fits a circle whose centre lies 10 below the midpoint: the radius is sqrt(5² +
    // 10²) = 11.18, and 11.18 - 10 = 1.18.
    EXPECT_THAT(arc->GetTransform().Position(), NearVector(Vector3(0.0f, 1.18f, 5.0f), 0.01f));
    StepFrames(5, 0.25);
    EXPECT_EQ(arc->GetTransform().Position(), Vector3(0.0f, 0.0f, 10.0f));

    const Ref<ArcMover> sideways = Make<ArcMover>();
    sideways->m_HVOffset = {1.0f, 0.0f};
    sideways->Destination({0.0f, 0.0f, 10.0f}, 2.0f, true);
    sideways->Moving();
    StepFrames(4, 0.25);
    EXPECT_THAT(sideways->GetTransform().Position(), NearVector(Vector3(1.18f, 0.0f, 5.0f), 0.01f))
        << "bent towards +x for travel along +z";

    // With no curve offset the two halves point in opposite directions.
    const Ref<TimeMover> half = Make<TimeMover>();
    half->Destination({0.0f, 0.0f, 10.0f}, 2.0f, false, true);
    half->Moving();
    StepFrames(4, 0.25);
    // The circle is now centred on the midpoint with radius 5, so halfway through the object is 5
    // above it.
    EXPECT_THAT(half->GetTransform().Position(), NearVector(Vector3(0.0f, 5.0f, 5.0f), 1e-3f));
    StepFrames(5, 0.25);
    EXPECT_EQ(half->GetTransform().Position(), Vector3(0.0f, 0.0f, 10.0f));

    const Ref<TimeMover> still = Make<TimeMover>({2.0f, 0.0f, 0.0f});
    // Start and goal coincide, so both halves have zero length and no direction to turn through.
    // The exact comparison below would fail on a NaN.
    still->Destination({2.0f, 0.0f, 0.0f}, 1.0f, false, true);
    still->Moving();
    StepFrames(2, 0.25);
    EXPECT_EQ(still->GetTransform().Position(), Vector3(2.0f, 0.0f, 0.0f)) << "a zero move stays put";

    EXPECT_THAT(SlerpVectors({0, 5, 0}, {0, -5, 0}, 0.5f), NearVector(Vector3(0.0f, 0.0f, 5.0f), 1e-4f))
        << "vertical opposites turn through forward";
}

class MovePredictorTest : public testing::Test
{
protected:
    ~MovePredictorTest() override
    {
        // Exit drops the registered targets, and SingleOn restores the mode that the test switches
        // off.
        MovePredictor::Exit();
        MovePredictor::SingleOn();
    }
};

TEST_F(MovePredictorTest, AimsWhereAProjectileMeetsTheTarget)
{
    MovePredictor::Register(5, 1.0f, Vector3(0.0f));
    Vector3 aim{1.0f};
    // The output is overwritten even on failure: the 1s it starts with become 0.
    EXPECT_FALSE(MovePredictor::PredictPosition(5, {1, 0, 10}, 10.0f, 0.0f, aim)) << "one sample";
    EXPECT_EQ(aim, Vector3(0.0f));
    MovePredictor::Register(5, 1.5f, {1.0f, 0.0f, 0.0f});
    // The samples are 1 unit and 0.5 s apart, so the target moves at 2 per second along x. The
    // shooter is 10 away at speed 10, so (2t)² + 10² = (10t)², which gives t = 1.0206 and x = 1 +
    // 2.041 = 3.041.
    ASSERT_TRUE(MovePredictor::PredictPosition(5, {1, 0, 10}, 10.0f, 0.0f, aim));
    EXPECT_THAT(aim, NearVector(Vector3(3.041f, 0.0f, 0.0f), 1e-3f));

    // At speed 1 the projectile is slower than the target and the equation has no solution. The
    // call still succeeds and aims at the latest sample.
    ASSERT_TRUE(MovePredictor::PredictPosition(5, {1, 0, 10}, 1.0f, 0.0f, aim)) << "too slow to meet";
    EXPECT_EQ(aim, Vector3(1.0f, 0.0f, 0.0f));

    MovePredictor::Register(6, 1.0f, Vector3(0.0f));
    EXPECT_FALSE(MovePredictor::Contains(5)) << "single mode keeps the latest target";
    MovePredictor::SingleOff();
    MovePredictor::Register(7, 1.0f, Vector3(0.0f));
    EXPECT_TRUE(MovePredictor::Contains(6));
    // Two samples at the same time leave no interval to divide by, so no velocity can be derived.
    MovePredictor::Register(7, 1.0f, Vector3(4.0f));
    EXPECT_FALSE(MovePredictor::PredictPosition(7, Vector3(0.0f), 10.0f, 0.0f, aim)) << "equal times";
    MovePredictor::Register(6, 2.0f, Vector3(0.0f));
    ASSERT_TRUE(MovePredictor::PredictPosition(6, {0, 0, 10}, 10.0f, 0.0f, aim)) << "standing still";
    EXPECT_EQ(aim, Vector3(0.0f));
    MovePredictor::Unregister(6);
    EXPECT_FALSE(MovePredictor::PredictPosition(6, Vector3(0.0f), 10.0f, 0.0f, aim));
}

} // namespace
} // namespace Orvane::Tests
