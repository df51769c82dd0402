/*
 * Runs the FindDirectionAndMove task in a real behavior tree, with an agent on a flat navigation
 * floor and an animator whose state tells turning from walking. Walkers are built from a JSON
 * template, and a test adds the task fields it is about. Time advances in steps of 0.1 s, and as
 * the task turns 30 degrees a frame, the number of frames spent in Idle follows from the angle to
 * the target. The tests then look at the position, the agent's stop state and the tree's last
 * status.
 */
#include "engine/animation/Animator.h"
#include "engine/behavior/BehaviorTree.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "kernel/media/story/FindDirectionAndMove.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Engine::BehaviorTree;
using Engine::NavMeshAgent;
using Engine::TaskStatus;

/// A floor of 20 by 20 around the origin, and walkers that start at the origin facing +z.
class BehaviorTaskTest : public KernelTest
{
protected:
    // The floor is registered before a test body creates its walkers, so their agents find a
    // surface from the first frame.
    BehaviorTaskTest()
    {
        const auto floor = Engine::Asset::Create<Engine::NavMeshData>();
        floor->vertices = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}};
        // Two triangles cover the square and share the diagonal from corner 0 to corner 2.
        floor->triangles = {0, 1, 2, 0, 2, 3};
        m_Floor = Engine::Navigation::AddNavMeshData(*floor);
    }

    // The navigation data is registered outside the fixture, so it has to be taken back here or
    // later tests would still have this floor.
    ~BehaviorTaskTest() override { Engine::Navigation::RemoveNavMeshData(m_Floor); }

    /// A walker whose one task has these fields besides its defaults, and turns 30 degrees a frame.
    Ref<SceneObject> Walker(std::string_view fields,
                            const std::map<std::string, Engine::TreeValue>& variables = {})
    {
        // The fields are pasted directly behind the speed entry of the task, so a non-empty text
        // must begin with a comma. Doubled braces stand for single ones in the format string.
        const Ref<SceneObject> walker = Instantiate(Template(fmt::format(
            R"({{"name": "Walker", "components": [{{"$type": "NavMeshAgent"}}, {{"$type": "Animator"}},
                {{"$type": "BehaviorTree", "tasks": [{{"$type": "FindDirectionAndMove",
                "maxDegreesDelta": {{"value": 30}}, "speed": {{"value": 2}}{}}}]}}]}})",
            fields)));
        // Both states loop, so a walker stays in the state the task chose until the task changes
        // it.
        const auto controller = Engine::Asset::Create<Engine::AnimatorController>();
        controller->states = {{.name = "Idle", .loop = true, .length = 1},
                              {.name = "Walk", .loop = true, .length = 1}};
        walker->GetComponent<Engine::Animator>()->SetController(controller);
        // Variables are set before the first frame runs, in time for the task to read them.
        for (const auto& [name, value] : variables)
            walker->GetComponent<BehaviorTree>()->SetVariable(name, value);
        return walker;
    }

    static std::string StateOf(const Ref<SceneObject>& walker)
    {
        return walker->GetComponent<Engine::Animator>()->StateName();
    }

    // Keeps the registration of the floor, which the destructor needs to remove it.
    Engine::NavMeshDataInstance m_Floor;
};

TEST_F(BehaviorTaskTest, TheWalkerTurnsOnTheSpotThenWalksToTheTargetAndSucceeds)
{
    // Walkers face +z, so the targets lie at 0, 90 and 180 degrees. At 30 degrees a frame that
    // takes 0, 3 and 6 frames of turning.
    const struct
    {
        const char* target;
        int turningFrames;
    } cases[] = {{"[0, 0, 5]", 0}, {"[5, 0, 0]", 3}, {"[0, 0, -5]", 6}};
    for (const auto& [target, turningFrames] : cases)
    {
        const Ref<SceneObject> walker = Walker(fmt::format(R"(, "targetPos": {{"value": {}}})", target));
        for (int frame = 0; frame < turningFrames; ++frame)
        {
            StepFrames(1, 0.1);
            EXPECT_EQ(StateOf(walker), "Idle") << target << " frame " << frame;
            // While it turns, the walker must not drift, so its distance from the origin stays at
            // zero within rounding.
            EXPECT_NEAR(Length(walker->GetTransform().Position()), 0.0f, 1e-4f) << target;
        }
        // The frame after the last turning frame is the first one that walks; a target straight
        // ahead is walked to in the very first frame.
        StepFrames(1, 0.1);
        EXPECT_EQ(StateOf(walker), "Walk") << target;

        const Ref<BehaviorTree> tree = walker->GetComponent<BehaviorTree>();
        // Success ends the tree, and the walker may stop up to 0.2 short of the target.
        ASSERT_TRUE(StepUntil([&] { return !tree->IsRunning(); }, 0.1)) << target;
        EXPECT_EQ(tree->LastStatus(), TaskStatus::Success);
        EXPECT_LE(Distance(walker->GetTransform().Position(), Engine::FromJson<Vector3>(target)), 0.2f)
            << target;
        EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->IsStopped());
        // The walker goes before the next case puts another one at the same place.
        Destroy(walker);
    }
}

TEST_F(BehaviorTaskTest, TheTargetFallsBackToTheClickedPointAndFlatTurningIgnoresHeight)
{
    // Without a target field the task takes the tree variable ClickItemPosition. A target of zero
    // counts as no target, so the second walker, which has no such variable either, waits.
    const Ref<SceneObject> clicked = Walker("", {{"ClickItemPosition", Vector3(0, 0, 4)}});
    const Ref<SceneObject> nowhere = Walker(R"(, "targetPos": {"value": [0, 0, 0]})");
    // The target is 45 degrees above the line of sight. One frame turns 30 of them, so this walker
    // is still Idle and pitched, while zeroY drops the height and leaves nothing to turn.
    const Ref<SceneObject> tilted = Walker(R"(, "targetPos": {"value": [0, 4, 4]})");
    const Ref<SceneObject> flat = Walker(R"(, "targetPos": {"value": [0, 4, 4]}, "zeroY": {"value": true})");
    StepFrames(1, 0.1);
    EXPECT_EQ(StateOf(clicked), "Walk");
    EXPECT_EQ(StateOf(nowhere), "Idle") << "without any target the walker waits";
    EXPECT_EQ(StateOf(tilted), "Idle");
    EXPECT_GT(std::abs(tilted->GetTransform().EulerAngles().x), 1.0f);
    EXPECT_EQ(StateOf(flat), "Walk");
    EXPECT_EQ(flat->GetTransform().EulerAngles().x, 0.0f);

    // Four seconds at speed 2 are enough for 8 units, twice the distance to the targets.
    StepFrames(40, 0.1);
    EXPECT_LE(Distance(clicked->GetTransform().Position(), Vector3(0, 0, 4)), 0.2f);
    EXPECT_LE(Distance(flat->GetTransform().Position(), Vector3(0, 0, 4)), 0.2f)
        << "walks to the floor below";
    EXPECT_EQ(nowhere->GetTransform().Position(), Vector3(0.0f));
}

TEST_F(BehaviorTaskTest, EndingTheTaskStopsTheAgentUnlessToldToKeepItsPathAndTheTreesEndAlwaysStopsIt)
{
    // A bool formats as true or false, which is also valid JSON, so the loop value goes straight
    // into the field.
    for (const bool stop : {true, false})
    {
        const Ref<SceneObject> walker =
            Walker(fmt::format(R"(, "targetPos": {{"value": [0, 0, 8]}}, "stopOnTaskEnd": {{"value": {}}},
                "updateRotation": {{"value": false}})",
                               stop));
        const Ref<NavMeshAgent> agent = walker->GetComponent<NavMeshAgent>();
        const Ref<BehaviorTree> tree = walker->GetComponent<BehaviorTree>();
        // Half a second at speed 2 covers at most 1 of the 8 units, so the walk is still under way
        // when the task is ended.
        StepFrames(5, 0.1);
        ASSERT_FALSE(agent->IsStopped());
        EXPECT_FALSE(agent->updateRotation) << "the task's own rotation setting while it runs";

        // OnEnd is called directly, with the tree still enabled, to see the effect of the task's
        // end apart from that of the tree. The path remains in both cases; just the stop depends
        // on the field.
        tree->tasks.front()->OnEnd();
        EXPECT_EQ(agent->IsStopped(), stop) << stop;
        EXPECT_TRUE(agent->HasPath());
        EXPECT_TRUE(agent->updateRotation) << "the agent's own setting is back";

        // Disabling the tree stops the agent even where stopOnTaskEnd is false, and the steps
        // after it show that the walker no longer moves.
        tree->SetEnabled(false);
        const Vector3 ended = walker->GetTransform().Position();
        StepFrames(3, 0.1);
        EXPECT_TRUE(agent->IsStopped()) << stop;
        EXPECT_EQ(walker->GetTransform().Position(), ended) << stop;
        Destroy(walker);
    }
}

} // namespace
} // namespace Orvane::Tests
