/*
 * Checks how EntityEffectPool turns a request and a table row into effect entities. A borrow
 * checks the request, gets the template of the effect id, making it at first use, and clones it;
 * the row supplies looks, layer and collision, the request supplies place, duration, scale, team
 * and movement. If the table is already loaded, the clone is complete when the call returns;
 * otherwise it is completed once the table arrives. Templates are kept by the pool between calls,
 * so the fixture clears them after each test.
 */
#include "game/effects/EntityEffectPool.h"
#include "engine/ecs/Transforms.h"
#include "engine/math/Rotation.h"
#include "engine/scene/FrameTime.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/EffectTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LayerComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SceneMapOrigin.h"
#include "game/ground/effects/EffectComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/movement/SpeedComponent.h"
#include "kernel/core/time/TimerManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

using Pool = EntityEffectPool;

/// A mark that borrow callbacks add.
struct MarkTag
{
};

class EntityEffectPoolTest : public GameWorldTest
{
protected:
    EntityEffectPoolTest()
    {
        // The tables are installed before the world starts. Id 3 is the only effect row, so 99
        // stands for an effect without one, and the row's unusual numbers, such as 12, -2.5 and
        // 0.75, are found again on the clones.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<EffectSOConfig>(R"([
                {"id": 3, "drawID": 12, "drawBoundSize": {"x": 2, "y": 2, "z": 2}, "animSpeed": 4,
                 "layerFix": -2.5, "colliderMode": "Sphere", "sphereRadius": 1.5, "collisionBufDuration": 0.75}])")
            .Install(m_Content.Path());
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    // The templates are entities of this test's world but are held statically, so they must not be
    // left for the next world.
    ~EntityEffectPoolTest() override { Pool::ClearTemplates(); }

    // Makes the load finish before the first borrow. A test that leaves this out gets clones that
    // are still waiting for their row. It returns void because the ASSERT macros need that.
    static void LoadTable() { ASSERT_NE(DataSOManager::Get<EffectSOConfig>(), nullptr); }

    static Pool::SimpleParameter Simple(std::int32_t id = 3)
    {
        return {.effectID = id, .duration = 2.0f, .scale = 1.5f, .position = {4.0f, 5.0f, 6.0f}};
    }

    // With influence 0 the effect is neutral and gets neither payload nor trigger, whatever damage
    // options are set here.
    static Pool::BorrowParameter Team(std::uint8_t influence, std::int32_t id = 3)
    {
        Pool::BorrowParameter parameter{
            .influence = influence, .effectID = id, .pierce = 2, .duration = 2.0f, .scale = 1.0f};
        parameter.damageData.options = DamageOptions::Damage;
        return parameter;
    }

    // Holds for a rotation about Z alone, where z is the sine and w the cosine of half the angle:
    // at 90 degrees both are about 0.707, atan2 gives 45 and doubling gives 90. A half turn may
    // come out as 180 or -180.
    static float AngleAboutZ(Entity entity)
    {
        const Quaternion rotation = Entities().Get<LocalTransform>(entity).rotation;
        return glm::degrees(2.0f * std::atan2(rotation.z, rotation.w));
    }

    ConsoleCapture m_Console;
};

TEST_F(EntityEffectPoolTest, InvalidRequestsAreRefusedWithTheirLogForm)
{
    LoadTable();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Scale is refused only at zero; -1 is accepted. Duration has to be above zero, which NaN is
    // not.
    const struct
    {
        Pool::SimpleParameter parameter;
        bool valid;
    } cases[] = {
        {{.effectID = 0, .duration = 1.0f, .scale = 1.0f}, false},
        {{.effectID = 3, .duration = 0.0f, .scale = 1.0f}, false},
        {{.effectID = 3, .duration = nan, .scale = 1.0f}, false},
        {{.effectID = 3, .duration = 1.0f, .scale = 0.0f}, false},
        {{.effectID = 3, .duration = 1.0f, .scale = -1.0f}, true},
    };
    for (const auto& [parameter, valid] : cases)
    {
        m_Console.Clear();
        const Entity clone = Pool::BorrowSimpleEffect(parameter);
        // A refused borrow returns the null entity and logs once; an accepted one logs nothing of
        // the kind.
        EXPECT_EQ(clone != Entity{}, valid) << parameter.Log();
        EXPECT_EQ(m_Console.Count("EntityEffectPool borrow simple parameter is invalid: simple effect( "),
                  valid ? 0 : 1)
            << parameter.Log();
    }

    m_Console.Clear();
    Pool::BorrowSimpleEffects(0, Simple());
    EXPECT_EQ(m_Console.Count("EntityEffectPool borrows simple parameter is invalid: simple effect( 3 ): "
                              "duration=2 scale=1.5 pos=(4.00, 5.00, 6.00) count=0"),
              1);
    // The request itself is fine. An empty callback is refused when passed explicitly, while the
    // overload without a callback below borrows three.
    Pool::BorrowEffects(3, Team(1), Pool::MultiFunc{});
    EXPECT_EQ(m_Console.Count("EntityEffectPool borrows parameter is invalid: effect( 3 ): pierce=2"), 1);
    const EntityQuery effects(Entities(), QueryDescription{.all = {ComponentType::Of<EffectTag>()}});
    // Counts are compared as differences, because the valid case above has left a clone in the
    // world.
    const int before = effects.Count();
    Pool::BorrowEffects(3, Team(1));
    EXPECT_EQ(effects.Count(), before + 3);

    // Each way of borrowing names itself when it refuses, and borrows nothing.
    Pool::BorrowParameter broken = Team(1);
    // A single broken value, so the refusals below that use this request have no other cause.
    broken.duration = 0.0f;
    const Pool::MoveParameter move{.speedMove = 1.0f};
    // A callback that can be called, so that the broken request is the only reason for the
    // refusal.
    const Pool::MultiFunc any = [](const CommandBuffer&, std::span<const Entity>) {};
    // Each row has one fault: a duration of 0, an empty callback or a count of -1. The text names
    // the way of borrowing, which differs between single and multiple, simple and moving.
    const struct
    {
        std::function<void()> borrow;
        std::string log;
    } refusals[] = {
        {[&] { EXPECT_EQ(Pool::BorrowEffect(broken), Entity{}); }, "EntityEffectPool borrow parameter"},
        {[&] { EXPECT_EQ(Pool::BorrowMoveEffect(broken, move), Entity{}); },
         "EntityEffectPool borrow move parameter"},
        {[&] { Pool::BorrowSimpleEffects(2, Simple(), Pool::MultiFunc{}); },
         "EntityEffectPool borrows simple parameter"},
        {[&] { Pool::BorrowEffects(2, broken, any); }, "EntityEffectPool borrows parameter"},
        {[&] { Pool::BorrowMoveEffects(-1, Team(1), move); }, "EntityEffectPool borrows move parameter"},
        {[&] { Pool::BorrowMoveEffects(2, Team(1), move, Pool::MultiFunc{}); },
         "EntityEffectPool borrows move parameter"},
    };
    for (const auto& [borrow, log] : refusals)
    {
        m_Console.Clear();
        // Taken afresh for each row; an equal count afterwards shows that nothing was created
        // before the check refused.
        const int count = effects.Count();
        borrow();
        EXPECT_EQ(m_Console.Count(log + " is invalid: "), 1) << log;
        EXPECT_EQ(effects.Count(), count) << log;
    }
}

TEST_F(EntityEffectPoolTest, AClonePlacedFromItsRowAndTheParkedTemplateIsReused)
{
    LoadTable();
    const Entity first = Pool::BorrowSimpleEffect(Simple());
    // The first borrow has made the template; asking again after the second must give the same
    // entity.
    const Entity templateEntity = Pool::GetTemplate(3).Effect();
    const Entity second = Pool::BorrowSimpleEffect(Simple());
    EXPECT_EQ(Pool::GetTemplate(3).Effect(), templateEntity);

    // The template lives in the same world as its clones, so it is parked at a fixed place with
    // scale 0. Each clone must therefore get its own position and scale, or it would stay there
    // without size.
    const LocalTransform& parked = Entities().Get<LocalTransform>(templateEntity);
    EXPECT_EQ(parked.position, SceneMapOriginPos);
    EXPECT_EQ(parked.scale, 0.0f);
    EXPECT_EQ(Entities().Get<DrawComponent>(templateEntity).drawID, 12);

    for (const Entity clone : {first, second})
    {
        ASSERT_TRUE(Entities().Exists(clone));
        EXPECT_TRUE(Entities().Has<EffectTag>(clone));
        // This value, the bounds, the animation speed and the layer fix come from the row;
        // position, scale and duration come from the request.
        EXPECT_EQ(Entities().Get<EffectComponent>(clone).collisionBufDuration, 0.75f);
        EXPECT_EQ(Entities().Get<DrawCheckComponent>(clone).boundSize, Vector3(2.0f));
        const LocalTransform& local = Entities().Get<LocalTransform>(clone);
        EXPECT_EQ(local.position, Vector3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(local.scale, 1.5f);
        EXPECT_EQ(Entities().Get<TimeLiveComponent>(clone).duration, 2.0f);
        EXPECT_EQ(Entities().Get<DrawAnimComponent>(clone).animSpeed, 4);
        const LayerAutoYZComponent& layer = Entities().Get<LayerAutoYZComponent>(clone);
        EXPECT_EQ(layer.offset, 0.1f);
        EXPECT_EQ(layer.fix, -2.5f);
    }
    // Clones of one template must not share its identity.
    EXPECT_NE(Entities().Get<UniqueIDComponent>(first).identify,
              Entities().Get<UniqueIDComponent>(second).identify);

    // A parented effect takes the layer's depth and follows its parent's side instead.
    Pool::SimpleParameter parented = Simple();
    parented.parent = Entities().Create(LocalTransform{}, LocalToWorld{});
    const Entity child = Pool::BorrowSimpleEffect(parented);
    // The requested z of 6 gives way to the row's layer fix of -2.5, while x and y stay as asked.
    // Without a parent the position is kept and LayerAutoYZComponent carries the fix instead.
    EXPECT_EQ(Entities().Get<LocalTransform>(child).position, Vector3(4.0f, 5.0f, -2.5f));
    EXPECT_EQ(Entities().Get<DirectionOriginComponent>(child).z, -2.5f);
    EXPECT_FALSE(Entities().Has<LayerAutoYZComponent>(child));
    EXPECT_EQ(Entities().Get<Parent>(child).value, parented.parent);
}

TEST_F(EntityEffectPoolTest, ATeamEffectGetsItsPayloadAndTriggerAndCallbacksApplyBeforeTheBorrowReturns)
{
    LoadTable();
    const Entity neutral = Pool::BorrowEffect(Team(0));
    EXPECT_FALSE(Entities().Has<EffectParamComponent>(neutral));
    EXPECT_FALSE(Entities().Has<StatefulTriggerEvent>(neutral));

    // The callback only records commands. The tag is on the clone right after the call, without a
    // frame, so the commands were played back before the borrow returned.
    const Entity team = Pool::BorrowEffect(
        Team(2), [](const CommandBuffer& commands, Entity clone) { commands.Add<MarkTag>(clone); });
    EXPECT_TRUE(Entities().Has<MarkTag>(team));
    EXPECT_EQ(Entities().Get<EffectParamComponent>(team).influence, 2);
    EXPECT_EQ(Entities().Get<EffectParamComponent>(team).pierce, 2);
    // No delay was asked for, so the trigger is there at once as well.
    EXPECT_TRUE(Entities().Has<StatefulTriggerEvent>(team));
    EXPECT_TRUE(Entities().Has<CollisionBufElement>(team));

    int marked = 0;
    // For several effects the callback runs on the whole span of clones rather than once per
    // clone.
    Pool::BorrowEffects(3, Team(2), [&](const CommandBuffer& commands, std::span<const Entity> clones) {
        for (const Entity clone : clones)
            commands.Add<MarkTag>(clone);
        marked = static_cast<int>(clones.size());
    });
    EXPECT_EQ(marked, 3);
    // One tag from the single borrow and three from the group.
    EXPECT_EQ(EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<MarkTag>()}}).Count(), 4);
}

TEST_F(EntityEffectPoolTest, AnEffectWithoutARowIsDestroyedAndItsCallbackNeverSeesIt)
{
    LoadTable();
    bool called = false;
    // The table is loaded, so the pool knows at once that row 99 is missing. The returned entity
    // is already gone, and a caller has to check that it exists before using it.
    const Entity clone = Pool::BorrowEffect(Team(2, 99), [&](const CommandBuffer& commands, Entity entity) {
        commands.Add<MarkTag>(entity);
        called = true;
    });
    EXPECT_FALSE(Entities().Exists(clone));
    EXPECT_FALSE(called);
    Frame();
    // Only the clone is destroyed: the template for the id stays, even after a frame.
    EXPECT_TRUE(Entities().Exists(Pool::GetTemplate(99).Effect()));
}

TEST_F(EntityEffectPoolTest, AMovingEffectTurnsInThePlaneTowardsItsDirection)
{
    LoadTable();
    // The angle is that of the direction in the XY plane, counted from +X: (0, 1) gives 90 and (0,
    // -1) gives -90. Length does not matter, so (-2, 0) gives 180, and a zero direction leaves the
    // effect unturned at 0.
    const struct
    {
        Vector3 direction;
        float degrees;
    } cases[] = {{{0.0f, 1.0f, 0.0f}, 90.0f},
                 {{0.0f, -1.0f, 0.0f}, -90.0f},
                 {{1.0f, 0.0f, 0.0f}, 0.0f},
                 {{0.0f, 0.0f, 0.0f}, 0.0f},
                 {{-2.0f, 0.0f, 0.0f}, 180.0f}};
    for (const auto& [direction, degrees] : cases)
    {
        Pool::BorrowParameter parameter = Team(0);
        parameter.duration = 100.0f;
        const Entity clone = Pool::BorrowMoveEffect(parameter, {.turn2D = true,
                                                                .speedMove = 4.0f,
                                                                .speedTurn = 1.0f,
                                                                .limitDistance = 10.0f,
                                                                .direction = direction});
        ASSERT_TRUE(Entities().Exists(clone));
        // Compares sizes first, because 180 and -180 are the same turn; the sign is checked below
        // for the other angles.
        EXPECT_NEAR(std::abs(AngleAboutZ(clone)), std::abs(degrees), 0.01f)
            << direction.x << ", " << direction.y;
        if (degrees != 180.0f)
        {
            EXPECT_NEAR(AngleAboutZ(clone), degrees, 0.01f);
        }
        EXPECT_EQ(Entities().Get<SpeedComponent>(clone).currentMove, 4.0f);
        EXPECT_EQ(Entities().Get<EffectDistanceComponent>(clone).limitDist, 10.0f);
        EXPECT_EQ(Entities().Get<LayerAutoYZComponent>(clone).fix, -2.5f);
    }

    // No limit distance is given, so the component that would end the effect by its path is left
    // out.
    const Entity unlimited =
        Pool::BorrowMoveEffect(Team(0), {.speedMove = 1.0f, .direction = {0.0f, 3.0f, 0.0f}});
    EXPECT_FALSE(Entities().Has<EffectDistanceComponent>(unlimited));
    // The direction is stored at unit length: (0, 3) becomes (0, 1), which keeps the speed from
    // depending on how long the given vector was.
    EXPECT_EQ(Entities().Get<Move2DDirectionComponent>(unlimited).direction, Vector2(0.0f, 1.0f));
}

TEST_F(EntityEffectPoolTest, ClonesBorrowedWhileTheTableLoadsAreCompletedWhenItArrives)
{
    // LoadTable is left out on purpose: the clone must exist at once and can be held by the
    // caller, though nothing from the row is on it yet.
    const Entity clone = Pool::BorrowEffect(Team(2));
    ASSERT_TRUE(Entities().Exists(clone));
    EXPECT_FALSE(Entities().Has<EffectComponent>(clone));
    PumpUntil([&] { return Entities().Has<EffectParamComponent>(clone); });
    EXPECT_EQ(Entities().Get<EffectComponent>(clone).collisionBufDuration, 0.75f);
    EXPECT_EQ(Entities().Get<DrawComponent>(clone).drawID, 12);
    EXPECT_TRUE(Entities().Has<DrawCheckComponent>(clone));
    // The requested scale must still hold after the late completion, not the template's 0.
    EXPECT_EQ(Entities().Get<LocalTransform>(clone).scale, 1.0f);
    // Waited for separately, since the trigger need not arrive together with the payload.
    PumpUntil([&] { return Entities().Has<StatefulTriggerEvent>(clone); });
}

TEST_F(EntityEffectPoolTest, RemovedTemplatesLeaveTheWorldAndTheNextBorrowMakesANewOne)
{
    LoadTable();
    Pool::BorrowSimpleEffect(Simple());
    const Entity old = Pool::GetTemplate(3).Effect();
    Pool::RemoveTemplates();
    // The old template is looked for only after a frame has passed since RemoveTemplates.
    Frame();
    EXPECT_FALSE(Entities().Exists(old));
    Pool::BorrowSimpleEffect(Simple());
    const Entity renewed = Pool::GetTemplate(3).Effect();
    // The pool must not hand out the removed entity again; the next borrow has to notice and build
    // another.
    EXPECT_NE(renewed, old);
    EXPECT_TRUE(Entities().Exists(renewed));
    EXPECT_FALSE(Entities().Has<RemoveTag>(renewed));
}

TEST_F(EntityEffectPoolTest, ADelayedTriggerComesAfterItsFrameTimeAndNotForARemovedEffect)
{
    LoadTable();
    Pool::BorrowParameter parameter = Team(2);
    // In milliseconds, measured by the frame timers and not by the wall clock.
    parameter.delay = 200;
    const Entity kept = Pool::BorrowEffect(parameter);
    const Entity removed = Pool::BorrowEffect(parameter);
    // Destroyed while its trigger is still pending: the timer comes due for an entity that no
    // longer exists and must neither fail nor bring it back.
    Entities().Destroy(removed);

    // The frame timers advance by the fixed step at each tick of the app's driver.
    const int stepMilliseconds = static_cast<int>(std::lround(FrameTime::FixedDelta() * 1000.0));
    // With a step of 0 the loop below would never end.
    ASSERT_GT(stepMilliseconds, 0);
    int elapsed = 0;
    // Stops one step short of the delay. With a step of 20 ms it runs 9 times, up to 180 ms, and
    // the trigger must be missing after each.
    while (elapsed + stepMilliseconds < 200)
    {
        Frame();
        TimerManager::FrameTick();
        elapsed += stepMilliseconds;
        ASSERT_FALSE(Entities().Has<StatefulTriggerEvent>(kept)) << elapsed << " ms";
    }
    int more = 0;
    // The bound of 50 keeps a trigger that never comes from hanging the test; the count then fails
    // the check below.
    while (!Entities().Has<StatefulTriggerEvent>(kept) && more < 50)
    {
        Frame();
        TimerManager::FrameTick();
        ++more;
    }
    // The timer service counts from the tick after the one that added the timer.
    EXPECT_EQ(more, 2) << stepMilliseconds;
    EXPECT_FALSE(Entities().Exists(removed));
}

} // namespace
} // namespace Orvane::Tests
