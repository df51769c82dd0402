/*
 * Covers three ways to ask for a target: an immediate search over opponents that are on the
 * camera's screen, a queued request for the nearest target and a queued request for a random one.
 * An immediate search returns a bool and fills an output element, which becomes
 * TargetElement::Null when nothing is found. A queued request waits for the next frame and answers
 * through its callback, or not at all. The on-screen tests set up Camera before their frames, as
 * the view decides what can be found.
 */
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"
#include "game/draw/render/DrawParamManager.h"
#include "game/ground/BulletTag.h"
#include "game/targets/QuadrantFindSystems.h"
#include "game/targets/TargetFindManager.h"
#include "game/targets/TargetFindSystem.h"
#include "tests/game/targets/TargetWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <limits>
#include <thread>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class TargetFindTest : public TargetWorldTest
{
protected:
    /// An orthographic main camera that sees x from -7.5 to 7.5 and y from -5 to 5.
    static void Camera()
    {
        Screen::SetResolution(1200, 800);
        const Ref<SceneObject> object = SceneObject::Create("Camera");
        object->SetTag(std::string(Engine::Camera::mc_MainTag));
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        const Ref<Engine::Camera> camera = object->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
    }

    // boundSize is the size of the drawn box, so a large value can keep an entity on screen while
    // its position is far outside the view.
    static Entity Opponent(const Vector3& position, std::uint32_t id, float boundSize = 1.0f)
    {
        const Entity entity = Place(position, UniqueIDComponent{id}, OpponentTag{});
        DrawParamManager::Born(Entities(), entity, {.drawID = 1, .boundSize = Vector3(boundSize)});
        return entity;
    }

    // The callback keeps a reference to answers, so that vector must outlive the request and the
    // frame that answers it.
    static std::shared_ptr<FindRequest> Request(std::uint32_t id, float distanceSq,
                                                std::vector<TargetElement>& answers)
    {
        auto request = std::make_shared<FindRequest>();
        request->uniqueID = id;
        request->distanceSq = distanceSq;
        request->completed = [&answers](const TargetElement& target) { answers.push_back(target); };
        return request;
    }
};

TEST_F(TargetFindTest, ValidTargetStaysWhileItIsOnScreenAndInsideTheRange)
{
    Camera();
    BattleWorld();
    const Entity opponent = Opponent({3.0f, 0.0f, 0.0f}, 5);
    Frame(0.2);
    Frame(0.2);
    TargetElement target;
    ASSERT_TRUE(TargetFindManager::FindValidTarget(Vector3(0.0f), 10.0f, target));
    EXPECT_EQ(target, (TargetElement{5, opponent, {3.0f, 0.0f, 0.0f}}));
    EXPECT_FALSE(TargetFindManager::FindTarget({40.0f, 0.0f, 40.0f}, 1.0f, target));
    EXPECT_EQ(target, TargetElement::Null);

    // No frame runs between the move and the search, so the position has to come from the entity
    // itself and not from what the last frame stored.
    for (const float x : {4.0f, 6.0f})
    {
        MoveTo(opponent, {x, 0.0f, 0.0f});
        ASSERT_TRUE(TargetFindManager::FindValidTarget(Vector3(0.0f), 10.0f, target)) << x;
        EXPECT_EQ(target.position, Vector3(x, 0.0f, 0.0f)) << "the kept target with its current place";
        Frame();
    }
    EXPECT_FALSE(TargetFindManager::InRangeTarget(Vector3(0.0f), 6.0f)) << "the range is strict";
    EXPECT_TRUE(TargetFindManager::FindValidTarget(Vector3(0.0f), 6.0f, target)) << "but a search takes it";

    // The view ends at x = -7.5, and even the box of size 1 around x = -9 ends before it, so the
    // opponent is off screen though inside the range of 10.
    MoveTo(opponent, {-9.0f, 0.0f, 0.0f});
    Frame(0.2);
    Frame(0.2);
    EXPECT_FALSE(TargetFindManager::FindValidTarget(Vector3(0.0f), 10.0f, target)) << "off screen";
    EXPECT_EQ(target, TargetElement::Null);

    MoveTo(opponent, {3.0f, 0.0f, 0.0f});
    Frame(0.2);
    Frame(0.2);
    ASSERT_TRUE(TargetFindManager::FindValidTarget(Vector3(0.0f), 10.0f, target));
    Entities().Destroy(opponent);
    Frame();
    EXPECT_FALSE(TargetFindManager::FindValidTarget(Vector3(0.0f), 10.0f, target));
    EXPECT_EQ(target, TargetElement::Null);
    EXPECT_FALSE(TargetFindManager::FindTarget(Vector3(0.0f), 10.0f, target)) << "the grid holds nothing";
    EXPECT_EQ(TargetFindManager::GetTarget(), TargetElement::Null);
}

TEST_F(TargetFindTest, SearchesSeeOnlyTheirOwnRadiusAndTheGridsCells)
{
    Camera();
    BattleWorld();
    const Entity left = Opponent({-5.0f, 0.0f, 0.0f}, 1);
    const Entity right = Opponent({5.0f, 0.0f, 0.0f}, 2);
    // The position lies outside the view and beyond the grid, but the bound of 400 keeps the
    // opponent on screen, and it is filed in the border cell {19, 0}.
    const Entity far = Opponent({80.0f, 0.0f, -75.0f}, 3, 400.0f);
    // The bullet is exactly 1 unit from (5, 0, 0), so the case with radius 1 there would have it
    // as a candidate if its BulletTag did not rule it out.
    const Entity bullet = Opponent({5.0f, 1.0f, 0.0f}, 4);
    Entities().Add<BulletTag>(bullet);
    Frame();
    Frame();
    ASSERT_EQ(TargetFindManager::FindSys()->Grid().Cell({19, 0}).elements.size(), 1u)
        << "filed at the border";

    const float infinite = std::numeric_limits<float>::infinity();
    // Left, right and left again check that a search leaves no candidates behind for the next one.
    // From (48, 0, -48) to the far opponent it is 32 by 27, about 41.9 units, so a radius of 45
    // reaches it and 40 does not. A radius of 0 still finds a target at the very same point, and
    // NaN finds nothing.
    const struct
    {
        Vector3 origin;
        float distance;
        Entity found;
    } cases[] = {
        {{-5.0f, 0.0f, 0.0f}, 1.0f, left},
        {{5.0f, 0.0f, 0.0f}, 1.0f, right},
        {{-5.0f, 0.0f, 0.0f}, 1.0f, left},
        {{48.0f, 0.0f, -48.0f}, 45.0f, far},
        {{48.0f, 0.0f, -48.0f}, 40.0f, {}},
        {{5.0f, 0.0f, 0.0f}, 0.0f, right},
        {{0.0f, 0.0f, 0.0f}, std::numeric_limits<float>::quiet_NaN(), {}},
    };
    for (int round = 0; round < 10; ++round)
    {
        for (const auto& [origin, distance, found] : cases)
        {
            TargetElement target;
            EXPECT_EQ(TargetFindManager::FindTarget(origin, distance, target), bool(found)) << distance;
            EXPECT_EQ(target.entity, found) << origin.x << " " << distance;
        }
    }

    // The seeds together must bring up all three opponents. An infinite radius, and 1e30, whose
    // square does not fit a float, have to work like 200, which covers the 110 units to the far
    // one.
    std::set<Entity> picked;
    TargetFindSystem& system = *TargetFindManager::FindSys();
    for (std::uint32_t seed = 1; seed < 40; ++seed)
    {
        for (const float distance : {infinite, 1e30f, 200.0f})
        {
            TargetElement target;
            ASSERT_TRUE(system.FindTarget({distance, Vector3(0.0f)}, target, seed));
            picked.insert(target.entity);
        }
    }
    EXPECT_EQ(picked, (std::set<Entity>{left, right, far})) << "a random candidate, never a bullet";
}

TEST_F(TargetFindTest, QueuedNearestRequestIsAnsweredOnceInTheNextFrame)
{
    World& world = BattleWorld();
    world.GetOrCreateSystem<QuadrantFindNearestSystem>();
    const Entity first = Place({3.0f, 0.0f, 0.0f}, Target3DTag{}, UniqueIDComponent{31});
    Place({8.0f, 0.0f, 0.0f}, Target3DTag{}, UniqueIDComponent{32});
    Frame();

    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<TargetElement> answers;
    std::vector<TargetElement> faraway;
    auto request = Request(7, 100.0f, answers);
    request->completed = [&answers, mainThread](const TargetElement& target) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        answers.push_back(target);
    };
    TargetFindManager::FindNearestTarget(request);
    // A reach of 4 squared units is too short for either target, so this request is used up
    // without a call to its callback.
    TargetFindManager::FindNearestTarget(Request(8, 4.0f, faraway));
    TargetFindManager::FindNearestTarget(Request(0, 100.0f, faraway));
    TargetFindManager::FindNearestTarget(Request(9, 0.0f, faraway));
    TargetFindManager::FindNearestTarget(nullptr);
    EXPECT_EQ(TargetFindManager::RequestNearestCount(), 2);
    Frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], (TargetElement{31, first, {3.0f, 0.0f, 0.0f}}));
    EXPECT_EQ(TargetFindManager::RequestNearestCount(), 0);
    Frame();
    Frame();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(faraway.empty());

    const ConsoleCapture console;
    // The exception is caught and logged for this one answer, so the request queued after it still
    // gets its own.
    auto failing = std::make_shared<FindRequest>(FindRequest{.uniqueID = 11});
    failing->completed = [](const TargetElement&) { throw std::runtime_error("no aim"); };
    TargetFindManager::FindNearestTarget(failing);
    TargetFindManager::FindNearestTarget(Request(12, 100.0f, answers));
    Frame();
    EXPECT_EQ(console.Count("Call find nearest completed exception: no aim"), 1);
    EXPECT_EQ(answers.size(), 2u) << "the other answers are still delivered";
}

TEST_F(TargetFindTest, RandomRequestsDrawFromTheFramesSeedAndTheFinder)
{
    QuadrantSystem::KeyMap<TargetElement> targets;
    // Targets 1 to 3 stand at (1, 1, 1), (2, 2, 2) and (3, 3, 3) under key 0, within reach of
    // requests made from the origin.
    for (std::uint32_t id = 1; id <= 3; ++id)
        targets.Add(
            0, TargetElement{id, Entity{static_cast<std::int32_t>(id), 1}, Vector3(static_cast<float>(id))});
    const struct
    {
        std::int32_t finderIndex;
        std::uint32_t answer;
    } cases[] = {{1, 2}, {2, 3}};
    for (const auto& [finderIndex, answer] : cases)
    {
        Engine::ParallelMap<std::uint32_t, TargetElement> found;
        const QuadrantSystem::RandomTargetJob job{AxisPair::XZ, 12345, &targets, &found};
        // Two requests share id 7 and leave one entry in found. The one with id 8 looks from x =
        // 40, still in cell 0, but its reach of 0.5 gets to no target. With the seed fixed at
        // 12345, the finder's index decides the pick: index 1 gives target 2, index 2 gives target
        // 3.
        Buffer<QuadrantRandomBufElement> requests{
            {7, 100.0f, Vector3(0.0f)}, {7, 100.0f, Vector3(0.0f)}, {8, 0.5f, Vector3(40.0f, 0.0f, 0.0f)}};
        job.Execute(Entity{finderIndex, 1}, requests);
        EXPECT_TRUE(requests.empty());
        ASSERT_EQ(found.Count(), 1);
        EXPECT_EQ(found.Find(7)->uniqueID, answer) << "finder " << finderIndex;
    }

    World& world = BattleWorld();
    world.GetOrCreateSystem<QuadrantFindRandomSystem>();
    Place({3.0f, 0.0f, 0.0f}, Target3DTag{}, UniqueIDComponent{31});
    Frame();
    std::vector<TargetElement> answers;
    TargetFindManager::FindRandomTarget(Request(7, 100.0f, answers));
    Frame(0.0);
    Frame();
    EXPECT_TRUE(answers.empty()) << "dropped in a frame without time";
    TargetFindManager::FindRandomTarget(Request(7, 100.0f, answers));
    // A second request with the same id adds no second entry, so the callback runs once.
    TargetFindManager::FindRandomTarget(Request(7, 100.0f, answers));
    EXPECT_EQ(TargetFindManager::RequestRandomCount(), 1);
    Frame();
    EXPECT_EQ(answers.size(), 1u);
}

} // namespace
} // namespace Orvane::Tests
