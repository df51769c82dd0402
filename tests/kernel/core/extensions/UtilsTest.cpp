/*
 * Checks the general helpers for numbers, lists, files, geometry, physics probes and timers,
 * mostly at the edges where a result flips. Expected values are small enough to work out by hand.
 * The probe test places one ball and reuses it for every query, and the progress test has to
 * advance frames and tick TimerManager itself before a callback can arrive.
 */
#include "kernel/core/runtime/Utils.h"

#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "kernel/core/collections/ArrayUtils.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/support/KernelTest.h"
#include "tests/support/Near.h"

#include <fstream>

namespace Orvane
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using Tests::Near;
using UtilsTest = Tests::KernelTest;

TEST_F(UtilsTest, NumbersFollowTheirTolerancesAndLimits)
{
    EXPECT_TRUE(Utils::IsEqual(1.0f, 1.0000005f));
    EXPECT_FALSE(Utils::IsEqual(1.0f, 1.00001f));
    // The scalar check is much stricter than the vector one, which still takes a length of 1e-4 as
    // zero.
    EXPECT_FALSE(Utils::IsZero(1e-7f));
    EXPECT_TRUE(Utils::IsZero(Vector3(1e-4f, 0, 0)));
    EXPECT_EQ(Utils::ZeroDivisor(-0.0f), 1.0f);
    // Truncating 9.9995 would give 9, so values this close to the end must arrive at it.
    EXPECT_EQ(Utils::IntLerp(0, 10, 0.99995f), 10);
    EXPECT_EQ(Utils::IntLerp(10, 0, 0.55f), 5);
    // The span of 4'000'000'000 does not fit in a 32-bit int, so the difference must be computed
    // in a wider type.
    EXPECT_EQ(Utils::IntLerp(-2'000'000'000, 2'000'000'000, 0.5f), 0);
    // A range without width would divide by zero; it answers with the middle, 0.5, even for a
    // value outside it.
    EXPECT_EQ(Utils::Normalize(5, {3, 3}), 0.5f);
    EXPECT_EQ(Utils::Normalize(12, {0, 10}), 1.0f);
    EXPECT_EQ(Utils::FixedLineMoveDistance(-7, 3), -1.0f);
    // 86'461 seconds are one day of 86'400 plus 61 seconds, hence 00:01:01 on the second of
    // January.
    EXPECT_EQ(Utils::GetTime(86'461).Ticks(), DateTime(1970, 1, 2, 0, 1, 1).Ticks());

    int index = 2;
    EXPECT_FALSE(Utils::IndexLoop(index, 0));
    EXPECT_EQ(m_Console.Count("Index loop limit is zero!!!"), 1);
    EXPECT_TRUE(Utils::IndexLoop(index, 3));
    EXPECT_EQ(index, 0);

    // Found holds the index, the lower and the upper bound. The first range starts at 0, and a
    // lower bound belongs to its range while the upper does not: 10 falls into 10 to 20. A key of
    // 30 is past the end, and the outputs are then zeroed instead of keeping their -1.
    for (const auto& [key, expected] :
         {std::pair{5, Vector3Int(0, 0, 10)}, {10, {1, 10, 20}}, {30, {0, 0, 0}}})
    {
        Vector3Int found(-1);
        EXPECT_EQ(Utils::FindContainRange(std::array{10, 20, 30}, key, found.x, found.y, found.z), key < 30);
        EXPECT_EQ(found, expected);
    }
}

TEST_F(UtilsTest, ListsLoseAndArraysGainElements)
{
    std::vector list{1, 2, 3, 1, 4};
    // The argument refers into the list being changed, yet both 1s go and the order stays, leaving
    // 2, 3, 4. Index 3 is then out of range and ignored. Removing index 0 moves the last element
    // into the gap, giving 4, 3.
    Utils::ListRemove(list, list.front());
    Utils::ListRemoveAt(list, 3);
    Utils::ListRemoveAt(list, 0);
    EXPECT_THAT(list, ElementsAre(4, 3));

    int twins[2] = {};
    std::vector<int*> pointers{&twins[0], &twins[1], &twins[1], nullptr};
    // Removing null does nothing, so the null entry stays. The next call drops the first match and
    // fills its place with the last element, which is that null.
    Utils::ListSwapRemove(pointers, nullptr);
    Utils::ListSwapRemove(pointers, &twins[1]);
    EXPECT_THAT(pointers, ElementsAre(&twins[0], nullptr, &twins[1]));

    // An insert index equal to the size appends; one beyond it throws.
    EXPECT_THAT(ArrayUtils::CreateNewArrayWithInsertedElement(list, 2, 9), ElementsAre(4, 3, 9));
    EXPECT_THAT(ArrayUtils::CreateNewArrayWithRemovedElement(list, 0), ElementsAre(3));
    EXPECT_THROW(ArrayUtils::CreateNewArrayWithInsertedElement(list, 3, 9), std::out_of_range);
    EXPECT_THROW(ArrayUtils::CreateNewArrayWithRemovedElement(list, -1), std::out_of_range);
}

TEST_F(UtilsTest, FileDigestIsEmptyForAMissingFile)
{
    const std::string path = std::filesystem::path(m_Home.Path()) / "abc.txt";
    EXPECT_EQ(Utils::BuildFileMD5(path), "");
    EXPECT_EQ(m_Console.Errors().size(), 1u);

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // digest reads it.
    std::ofstream(path) << "abc";
    EXPECT_EQ(Utils::BuildFileMD5(path), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(UtilsTest, GeometryOnTheGround)
{
    EXPECT_TRUE(Utils::IsLeft(Axis::Forward, Axis::Left));
    EXPECT_FALSE(Utils::IsLeft(Axis::Forward, Vector3(-1e-6f, 0, 0)));
    EXPECT_THAT(Utils::GetRotateDirectionByY(Axis::Forward, 90, true), Near(Axis::Right));

    Vector3 first(7), second(7);
    // Heights are ignored. On the ground the point is 3 from the centre, exactly on the circle, so
    // there are no two tangents and the outputs stay as they were.
    EXPECT_FALSE(Utils::GetTangent3DYZero({4, 9, 0}, {1, 0, 0}, 3, first, second));
    EXPECT_EQ(first, Vector3(7));
    EXPECT_TRUE(Utils::GetTangent3DYZero({6, 9, 0}, {1, 0, 0}, 3, first, second));
    // At distance 5 with radius 3 the touch points lie 9 / 5 = 1.8 from the centre towards the
    // point, and 3 * 4 / 5 = 2.4 to either side.
    EXPECT_THAT(first, Near(Vector3(2.8f, 0, 2.4f)));
    EXPECT_THAT(second, Near(Vector3(2.8f, 0, -2.4f)));

    Matrix4 mirror;
    // The plane is y = 2, so a height of 5 is mirrored to 2 * 2 - 5 = -1.
    Utils::CalculateReflectionMatrix(mirror, {0, 1, 0, -2});
    EXPECT_THAT(mirror * Vector4(1, 5, 3, 1), Near(Vector4(1, -1, 3, 1)));

    float time = 0;
    const Vector3 launch = Utils::CalculateArcForce({0, 1, 0}, {3, 2, 4}, time, 2, 5);
    // From start to target is (3, 1, 4). The flight covers twice the horizontal part, while the
    // rise of 1 is kept.
    EXPECT_THAT(launch * time + Axis::Down * (9.81f / 2 * time * time), Near(Vector3(6, 1, 8)));
    EXPECT_EQ(Utils::CalculateArcForce({}, {3, 0, 0}, time, 0, 0), Vector3(0));
}

TEST_F(UtilsTest, ProbesFindSceneColliders)
{
    const auto ball = SceneObject::Create("Ball");
    ball->SetLayer(4);
    ball->GetTransform().SetPosition(Utils::GetRotateDirectionByY({0, 0, 10}, 30, false));
    ball->AddComponent<SphereCollider>();

    for (const int accurate : {-3, 0, 2, 3})
        EXPECT_EQ(Utils::IsEntityByFanShapedRay({}, Axis::Forward, 20, 1 << 4, accurate), accurate == 3);
    // The ball's centre is 10 * sin 30° = 5 away from the forward ray and its radius is 0.5. A
    // probe of 4.6 therefore touches it, 4.6 + 0.5 > 5, and one of 4.4 does not.
    EXPECT_TRUE(Utils::IsEntityBySphereRay({}, 4.6f, Axis::Forward, 20, 1 << 4));
    EXPECT_FALSE(Utils::IsEntityBySphereRay({}, 4.4f, Axis::Forward, 20, 1 << 4));
    EXPECT_FALSE(Utils::IsEntityBySphere({}, 20, 1 << 3));

    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    const Vector2 pixel = camera->WorldToScreenPoint(ball->GetTransform().Position());
    Vector3 point;
    Ref<SceneObject> found;
    EXPECT_TRUE(Utils::IsSceneObjectRaycast(camera, pixel, ~0, point, found));
    EXPECT_EQ(found, ball);
    // The ray meets the ball's near surface, 9.5 out of 10 units along the way.
    EXPECT_THAT(point, Near(ball->GetTransform().Position() * 0.95f, 1e-2f));

    camera->farClip = 5;
    // The ball now lies beyond the far plane. The point is cleared on a miss, so the earlier hit
    // does not linger in it.
    EXPECT_FALSE(Utils::IsCameraRaycast(camera, pixel, ~0, point));
    EXPECT_EQ(point, Vector3(0));
    EXPECT_FALSE(Utils::IsCameraRaycast(nullptr, pixel, ~0, point));
}

TEST_F(UtilsTest, ProgressArrivesInALaterTick)
{
    // Ticks once up front, so that the later Tick() has a frame's distance from this one.
    TimerManager::Tick();
    std::vector<int> told;
    for (const int total : {0, 4})
        Utils::RelativeProgress(10, 50, 1, total, [&told](int value) { told.push_back(value); });
    EXPECT_THAT(told, testing::IsEmpty());

    StepFrames();
    TimerManager::Tick();
    // One step of four from 10 to 50 is 10 + 40 / 4 = 20. The total of 0 reports nothing, which
    // also avoids the division.
    EXPECT_THAT(told, ElementsAre(20));
}

} // namespace
} // namespace Orvane
