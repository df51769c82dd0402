/*
 * Steps movement components on new scene objects through frames of known length and checks place,
 * scale, callbacks and the moving flag. The tests set a component up through setters or fields,
 * start it, and let StepFrames advance it. The upward mover also waits on the timer manager, and
 * the laser depends on a system in an ECS world.
 */
#include "engine/base/Clock.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ground/GameGroups.h"
#include "game/movement/MoveActuators.h"
#include "game/movement/MoveSystems.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class ActuatorTest : public SceneTest
{
protected:
    template <class T>
    static Ref<T> Actuator()
    {
        return SceneObject::Create("Mover")->AddComponent<T>();
    }

    template <class T>
    static Vector3 Position(const Ref<T>& actuator)
    {
        return actuator->GetTransform().Position();
    }
};

TEST_F(ActuatorTest, MoveOnceRunsOnlyBetweenTwoPlacesInItsTime)
{
    const Ref<MoveOnceActuator> mover = Actuator<MoveOnceActuator>();
    mover->Run();
    EXPECT_FALSE(mover->m_Moving) << "the origin is the terminal";
    mover->SetTotalTime(0.0f);
    EXPECT_FLOAT_EQ(mover->m_TotalTime, 5.0f);
    mover->SetTotalTime(1.0f);
    mover->SetTerminal({2.0f, 0.0f, 0.0f});
    mover->Run();
    ASSERT_TRUE(mover->m_Moving);
    // Two units in one second make 0.5 per quarter-second step. The second 2.0 shows that the
    // mover rests at the terminal without overshooting.
    for (const float x : {0.5f, 1.0f, 1.5f, 2.0f, 2.0f})
    {
        StepFrames(1, 0.25);
        EXPECT_NEAR(Position(mover).x, x, 1e-5f);
    }
    StepFrames(1, 0.25);
    EXPECT_FALSE(mover->m_Moving);
}

TEST_F(ActuatorTest, MoveScaleStartsInPlaceOnlyWhenItScales)
{
    const Ref<MoveScaleActuator> mover = Actuator<MoveScaleActuator>();
    mover->m_Revert = false;
    mover->SetTotalTime(1.0f);
    mover->SetTerminalScale(Vector3(3.0f));
    mover->Run();
    EXPECT_FALSE(mover->m_Moving);
    mover->ScalingOn();
    mover->Run();
    ASSERT_TRUE(mover->m_Moving);
    // Half of the one second takes the scale from 1 to 1 + 0.5 * (3 - 1) = 2.
    StepFrames(1, 0.5);
    EXPECT_NEAR(mover->GetTransform().LocalScale().x, 2.0f, 1e-5f);
    mover->OnRevert();
    EXPECT_EQ(mover->GetTransform().LocalScale(), Vector3(1.0f));
}

TEST_F(ActuatorTest, AFallArrivesEvenWhenOneStepPassesTheLine)
{
    const Ref<RandomFallMoveActuator> faller = Actuator<RandomFallMoveActuator>();
    int arrived = 0;
    faller->RunFall([&arrived] { ++arrived; });
    faller->m_DownY = -100.0f;
    faller->SetDownSpeed(10000.0f);
    // One step covers about 10000 * 0.25 = 2500 units, so the faller is never seen at -100 itself.
    // The later steps show that the callback runs only once.
    StepFrames(1, 0.25);
    EXPECT_LT(Position(faller).y, -1000.0f);
    StepFrames(3, 0.25);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(faller->m_Moving);
}

TEST_F(ActuatorTest, UpMoverWaitsAndComesBackUnlessItIsGone)
{
    const Ref<RandomUpMoveActuator> flyer = Actuator<RandomUpMoveActuator>();
    const Ref<RandomUpMoveActuator> lost = Actuator<RandomUpMoveActuator>();
    int arrived = 0;
    int returned = 0;
    for (const Ref<RandomUpMoveActuator>& mover : {flyer, lost})
    {
        mover->RunUp([&arrived] { ++arrived; }, [&returned] { ++returned; });
        mover->m_UpTarget = {0.0f, 3.0f, 0.0f};
    }
    StepFrames(1);
    EXPECT_EQ(arrived, 2);
    EXPECT_TRUE(flyer->m_Returning);
    EXPECT_FALSE(flyer->m_Moving);

    // This mover has already arrived, so its return is still pending. The count of returns must
    // end at 1, from the other mover alone.
    DestroyNow(&lost->Owner());
    StepFrames(1);
    // Ticks before advancing, so the 79th tick comes 7.8 s into this wait and the next three at
    // 7.9, 8.0 and 8.1.
    const auto wait = [](int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
        {
            TimerManager::Tick();
            Clock::Advance(0.1);
        }
    };
    wait(79);
    EXPECT_FALSE(flyer->m_Moving) << "it waits 8 seconds";
    wait(3);
    EXPECT_TRUE(flyer->m_Moving) << "the timer sends it back, and does nothing for the one that is gone";
    StepFrames(1);
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(flyer->m_Returning);
}

TEST_F(ActuatorTest, LaserAimsAtTheFallbackOnceItsSystemIsGone)
{
    World world("Laser");
    System& system = world.GetOrCreateSystem<MoveTurnSystem>();
    const Entity target = world.Entities().Create(LocalTransform{.position = {0.0f, 0.0f, 10.0f}});
    const Ref<LaserElastic> laser = Actuator<LaserElastic>();
    laser->SetTarget(target, {5.0f, 0.0f, 0.0f});
    laser->SetSystem(system);
    StepFrames(1);
    // The z scale is a tenth of the distance: 10 to the entity gives 1, and 5 to the fallback
    // gives 0.5 further down.
    EXPECT_NEAR(laser->GetTransform().LocalScale().z, 1.0f, 1e-5f);

    world.DestroySystem(system);
    EXPECT_FALSE(laser->ExistTarget());
    StepFrames(1);
    EXPECT_NEAR(laser->GetTransform().LocalScale().z, 0.5f, 1e-5f);
    laser->Reset();
    StepFrames(1);
    EXPECT_NEAR(laser->GetTransform().LocalScale().z, 0.5f, 1e-5f) << "idle without a fallback";
}

} // namespace
} // namespace Orvane::Tests
