/*
 * Runs monsters through the battle systems and checks how their state follows from the distance to
 * a target. A state asks for a change in one frame and the change is applied in the next, so the
 * longer tests step frame by frame, while the tests of the bounds write the state directly and
 * look only at the request that one frame leaves. The distances come from `Monster`: chase below
 * 5, stand below 1, give up from 8 on.
 */
#include "engine/ecs/Transforms.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/field/GadaboutManager.h"
#include "game/field/GadaboutStateSystem.h"
#include "game/ground/StaticComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/grid/PathComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/ground/targets/TargetComponent.h"
#include "game/ground/targets/TargetComponents.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/game/ecs/MoveEntity.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using State = GadaboutStateID;

/// Where a new monster's walk ends: far enough that a wander does not end by itself.
const Vector3 Home(50.0f, 0.0f, 0.0f);

// Sets the grid's axes to x and z, so height does not count in the distances, and makes the
// monsters and opponents that the tests place by hand.
class GadaboutStateTest : public GameWorldTest
{
protected:
    GadaboutStateTest()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        GridComponent& grid = *Entities().Singleton<GridComponent>();
        grid.cellSize = 1.0f;
        Entities().Singleton<StaticParamComponent>()->axis = AxisPair::XZ;
    }

    /// A monster at the origin with the distances of the field's monsters, composed as the summoner does.
    static Entity Monster(bool agent = false)
    {
        // The tags are all added here and switched off below, because the states switch them on
        // and off by enabling them. The walk starts and ends at `Home`, far from the monster's
        // place at the origin.
        const Entity entity = Entities().Create(
            MovableComponent{}, PathRequestComponent{.startPos = Home, .endPos = Home}, PathMoveComponent{},
            TargetComponent{}, BulletTargetComponent{}, DieTag{}, IgnoreAnimSwitchTag{}, PathRandomTag{},
            PathFindTag{}, PathMoveTag{}, TargetRangeFindTag{}, BulletUnitTag{});
        Entities().Add<AnimBufElement>(entity);
        // Goes over the `SetEnabled` of each tag as a pointer to a member function, so a tag added
        // to the list above needs an entry here to start switched off.
        for (const auto off :
             {&EntityManager::SetEnabled<DieTag>, &EntityManager::SetEnabled<IgnoreAnimSwitchTag>,
              &EntityManager::SetEnabled<PathRandomTag>, &EntityManager::SetEnabled<PathFindTag>,
              &EntityManager::SetEnabled<PathMoveTag>, &EntityManager::SetEnabled<TargetRangeFindTag>,
              &EntityManager::SetEnabled<BulletUnitTag>})
            (Entities().*off)(entity, false);
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, Vector3(0.0f), Quaternion(1, 0, 0, 0), 1.0f);
        GadaboutManager::Born(Entities(), entity,
                              {.ignoreDist = 8.0f, .chaseDist = 5.0f, .attackDist = 1.0f});
        // The state component is only recorded in the buffer, so it has to be played back before a
        // caller can read it.
        const CommandBuffer commands;
        StatesManager::Born(commands, entity, static_cast<std::int32_t>(State::Idle));
        commands.Playback(Entities());
        // With this tag the monster follows the server, and its own state stays Unknown.
        if (agent)
            Entities().Add<TransformAgentTag>(entity);
        return entity;
    }

    static Entity Opponent(const Vector3& position)
    {
        const Entity entity = Entities().Create(DieTag{});
        Entities().SetEnabled<DieTag>(entity, false);
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, position, Quaternion(1, 0, 0, 0), 1.0f);
        return entity;
    }

    // The state in force. A change that is merely asked for shows in `nextState` and `process`
    // instead.
    static State StateOf(Entity entity)
    {
        return static_cast<State>(Entities().Get<StateControlComponent>(entity).currentState);
    }

    static bool Movable(Entity entity) { return Entities().Get<MovableComponent>(entity).movable; }
};

TEST_F(GadaboutStateTest, WandersChasesStandsAndGivesUpByItsDistances)
{
    const Entity monster = Monster();
    const Entity other = Monster(true);
    Frame();
    EXPECT_EQ(StateOf(monster), State::Idle);
    Frame();
    ASSERT_EQ(StateOf(monster), State::Wander);
    EXPECT_TRUE(Movable(monster));
    EXPECT_TRUE(Entities().IsEnabled<PathRandomTag>(monster) || Entities().IsEnabled<PathFindTag>(monster))
        << "a random walk is asked for";

    const Entity opponent = Opponent(Vector3(4.0f, 0.0f, 0.0f));
    // The target is set by hand, 4 away and so within the chase distance of 5.
    Entities().Get<TargetComponent>(monster).entity = opponent;
    Frame();
    EXPECT_EQ(StateOf(monster), State::Wander) << "the chase is applied a frame later";
    Frame();
    ASSERT_EQ(StateOf(monster), State::Chase);
    EXPECT_TRUE(Entities().IsEnabled<BulletUnitTag>(monster));
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(monster).target, opponent);
    EXPECT_EQ(Entities().Get<PathRequestComponent>(monster).endPos, Vector3(4.0f, 0.0f, 0.0f));

    // On x and z the opponent is 0.5 away, which is inside the attack distance of 1. With the
    // height it would be 3.04, and the monster would go on walking.
    MoveEntity(Entities(), opponent, Vector3(0.5f, 3.0f, 0.0f));
    Frame();
    EXPECT_FALSE(Movable(monster)) << "inside the attack distance it stands; the other axis does not count";
    // Exactly the ignore distance. The first frame lets the monster walk again and asks for Idle,
    // and the second one applies it.
    MoveEntity(Entities(), opponent, Vector3(8.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_TRUE(Movable(monster));
    EXPECT_EQ(StateOf(monster), State::Chase);
    Frame();
    EXPECT_EQ(StateOf(monster), State::Idle) << "at the ignore distance it gives up";
    // The target is still set, but at 8 it is beyond the chase distance, so the monster goes back
    // to wandering and drops its bullet target.
    Frame();
    EXPECT_EQ(StateOf(monster), State::Wander);
    EXPECT_FALSE(Entities().IsEnabled<BulletUnitTag>(monster));
    EXPECT_EQ(Entities().Get<BulletTargetComponent>(monster).target, Entity{});
    EXPECT_EQ(StateOf(other), State::Unknown) << "one that follows the server never changes";
}

TEST_F(GadaboutStateTest, ACommandTakesItOverAndGivesItBack)
{
    const Entity monster = Monster();
    Frame();
    Frame();
    ASSERT_EQ(StateOf(monster), State::Wander);
    // A command does not wait for a second frame, unlike the changes that the distances ask for.
    Entities().SetEnabled<StateCommandChangeTag>(monster, true);
    Frame();
    EXPECT_EQ(StateOf(monster), State::EntityCommand) << "applied in the frame of the command";
    EXPECT_FALSE(Movable(monster));
    EXPECT_TRUE(Entities().IsEnabled<IgnoreAnimSwitchTag>(monster));
    EXPECT_FALSE(Entities().IsEnabled<TargetRangeFindTag>(monster)) << "the wander's switches go off";
    Frame();
    // The revert leads back to the state that the command interrupted, here Wander, and undoes the
    // switches that the command had set.
    Entities().SetEnabled<StateCommandRevertTag>(monster, true);
    Frame();
    EXPECT_EQ(StateOf(monster), State::Wander);
    EXPECT_TRUE(Movable(monster));
    EXPECT_FALSE(Entities().IsEnabled<IgnoreAnimSwitchTag>(monster));
}

TEST_F(GadaboutStateTest, TheBoundsOfEachDistance)
{
    // The bounds are strict on the near side: at 5.0 the monster wanders on and at 4.99 it asks
    // for the chase; at 1.0 it walks and at 0.99 it stands. Giving up includes its bound, 8.0. A
    // dying target is not chased at 4.0, and ends a running chase at 2.0.
    const struct
    {
        State state;
        float distance;
        State next;
        bool dying;
        bool requested; // a change is asked for
        bool movable;
    } cases[] = {
        {State::Wander, 5.0f, State::Wander, false, false, true},
        {State::Wander, 4.99f, State::Chase, false, true, true},
        {State::Wander, 4.0f, State::Wander, true, false, true},
        {State::Chase, 1.0f, State::Chase, false, false, true},
        {State::Chase, 0.99f, State::Chase, false, false, false},
        {State::Chase, 8.0f, State::Idle, false, true, true},
        {State::Chase, 7.99f, State::Chase, false, false, true},
        {State::Chase, 2.0f, State::Idle, true, true, true},
    };
    for (const auto& [state, distance, next, dying, requested, movable] : cases)
    {
        const Entity monster = Monster();
        StateControlComponent& control = Entities().Get<StateControlComponent>(monster);
        // Puts the monster in the middle of the state, with no change pending, so the frame runs
        // just that state's own decision.
        control = StateControlComponent{.process = StateProcess::None,
                                        .previousState = -1,
                                        .currentState = static_cast<std::int32_t>(state),
                                        .nextState = static_cast<std::int32_t>(state)};
        Entities().Get<MovableComponent>(monster).movable = true;
        const Entity opponent = Opponent(Vector3(0.0f, 0.0f, distance));
        Entities().SetEnabled<DieTag>(opponent, dying);
        Entities().Get<TargetComponent>(monster).entity = opponent;
        // The walk ends where the opponent stands, so the distance to either is that of the case.
        Entities().Get<PathRequestComponent>(monster).endPos = Vector3(0.0f, 0.0f, distance);
        Frame();
        const StateControlComponent& after = Entities().Get<StateControlComponent>(monster);
        const std::string name = std::to_string(static_cast<int>(state)) + " at " + std::to_string(distance);
        EXPECT_EQ(after.process == StateProcess::Change, requested) << name;
        // In the rows without a request `next` just repeats the state, and it is not compared.
        if (requested)
        {
            EXPECT_EQ(after.nextState, static_cast<std::int32_t>(next)) << name;
        }
        EXPECT_EQ(Movable(monster), movable) << name;
        // Both go before the next case, so that no case meets the entities of another.
        Entities().Destroy(monster);
        Entities().Destroy(opponent);
    }
}

TEST_F(GadaboutStateTest, AWalkEndsWithinTheArrivalRadius)
{
    // The radius is kept squared: an end at 2.0 gives 4.0, which is within 4 and ends the walk,
    // while 2.01 gives 4.0401 and does not. The height of 9 is left out of the sum.
    for (const auto& [end, ends] : {std::pair{2.0f, true}, std::pair{2.01f, false}})
    {
        const Entity monster = Monster();
        Entities().Get<StateControlComponent>(monster) =
            StateControlComponent{StateProcess::None, -1, static_cast<std::int32_t>(State::Wander),
                                  static_cast<std::int32_t>(State::Wander)};
        Entities().Get<PathMoveComponent>(monster).reachedDistanceSq = 4.0f;
        Entities().Get<PathRequestComponent>(monster).endPos = Vector3(end, 9.0f, 0.0f);
        Frame();
        EXPECT_EQ(Entities().Get<StateControlComponent>(monster).process == StateProcess::Change, ends)
            << end;
        Entities().Destroy(monster);
    }
}

} // namespace

} // namespace Orvane::Tests
