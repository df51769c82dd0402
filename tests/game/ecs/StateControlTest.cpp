/*
 * Drives an entity's StateControlComponent through its requests, once by whole frames in a battle
 * world and once by direct calls on the component. In the frame test an enabled command tag is
 * taken up during Frame(), and OwnerSystem finishes the resulting process in that same frame, so
 * the assertions read a settled state. The last test covers births, both recorded in a command
 * buffer and written straight to the entity manager.
 */
#include "engine/ecs/World.h"
#include "game/core/elements/StateSystems.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/ground/SystemGroups.h"
#include "game/root/access/EntityCommonManager.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// Owns the entities of the test: performs every pending request at once, as an owner's transition job does.
class OwnerSystem final : public System
{
public:
    using UpdateInGroup = AISystemGroup;

    // The order lets one Frame() both take up and finish a request. The other way round, the
    // assertions that expect process None after a single frame would find the request still
    // pending.
    OwnerSystem() { UpdateAfter<StateCommandSystem>(); }

private:
    void OnUpdate() override
    {
        m_Controls.ForEach([](StateControlComponent& control) {
            if (control.process == StateProcess::Change || control.process == StateProcess::Revert)
                control.InformFinish(true);
        });
    }

    Query<StateControlComponent> m_Controls{*this};
};

class StateControlTest : public GameWorldTest
{
protected:
    static const StateControlComponent& Control(Entity entity)
    {
        return Entities().Get<StateControlComponent>(entity);
    }
    static bool Enabled(Entity entity, ComponentType type) { return Entities().IsEnabled(entity, type); }
};

TEST_F(StateControlTest, CommandTagsMoveABornEntityToStateOneAndBack)
{
    World& world = CoreWorld();
    // FindSystem gives a pointer that is dereferenced just below, so the systems of the mode have
    // to be in the world by then.
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    world.GetOrCreateSystem<OwnerSystem>();
    // Keeps the entity that is marked as removed below, so that what the other systems leave can be read.
    world.FindSystem<EntityRemoveSystem>()->SetEnabled(false);

    const Entity entity = Entities().Create(LocalTransform{});
    const CommandBuffer commands;
    // Born is only recorded here. Playback gives the entity a pending change to 5 that starts from
    // no state, with previous and current both at -1.
    StatesManager::Born(commands, entity, 5);
    commands.Playback(Entities());
    const StateControlComponent born = Control(entity);
    EXPECT_EQ(born.process, StateProcess::Change);
    EXPECT_EQ(born.previousState, -1);
    EXPECT_EQ(born.currentState, -1);
    EXPECT_EQ(born.nextState, 5);
    EXPECT_FALSE(Entities().IsEnabled<StateCommandChangeTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<StateCommandRevertTag>(entity));

    // The owner finishes the pending birth, so current goes from -1 to 5.
    Frame();
    EXPECT_EQ(Control(entity).currentState, 5);
    EXPECT_EQ(Control(entity).process, StateProcess::None);

    // The change tag carries no target of its own: it leads to state 1, and 5 becomes the previous
    // state that the revert below returns to.
    Entities().SetEnabled<StateCommandChangeTag>(entity, true);
    Frame();
    EXPECT_EQ(Control(entity).currentState, 1);
    EXPECT_EQ(Control(entity).previousState, 5);
    EXPECT_EQ(Control(entity).process, StateProcess::None);
    EXPECT_FALSE(Entities().IsEnabled<StateCommandChangeTag>(entity));

    Entities().SetEnabled<StateCommandRevertTag>(entity, true);
    Frame();
    EXPECT_EQ(Control(entity).currentState, 5);
    EXPECT_FALSE(Entities().IsEnabled<StateCommandRevertTag>(entity));

    // With both tags enabled in one frame the state stays at 5 and nothing is pending, yet both
    // tags are used up, so neither command is left over for a later frame.
    Entities().SetEnabled<StateCommandChangeTag>(entity, true);
    Entities().SetEnabled<StateCommandRevertTag>(entity, true);
    Frame();
    EXPECT_EQ(Control(entity).currentState, 5);
    EXPECT_EQ(Control(entity).process, StateProcess::None);
    EXPECT_FALSE(Entities().IsEnabled<StateCommandChangeTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<StateCommandRevertTag>(entity));

    // A removed entity is left alone by every system.
    Entities().Add<RemoveTag>(entity);
    Entities().SetEnabled<StateCommandChangeTag>(entity, true);
    Frame();
    EXPECT_EQ(Control(entity).currentState, 5);
    // The tag that is still enabled shows that the command was not taken up at all, which the
    // unchanged state alone would not prove.
    EXPECT_TRUE(Entities().IsEnabled<StateCommandChangeTag>(entity));

    // Reset waits for the facade's playback.
    Entities().SetEnabled<RemoveTag>(entity, false);
    StatesManager::Reset(entity);
    EXPECT_TRUE(Entities().IsEnabled<StateCommandChangeTag>(entity));
    // This system is updated by hand because a whole Frame() would also let the command be carried
    // out, which disables the tag too, and the assertion could not tell the two apart.
    world.FindSystem<EntityCommonSystem>()->Update();
    EXPECT_FALSE(Entities().IsEnabled<StateCommandChangeTag>(entity));
}

TEST_F(StateControlTest, RequestsFollowTheProtocol)
{
    // Starts with previous 2 and current 3.
    StateControlComponent control{StateProcess::None, 2, 3, 3};
    control.InformRevert(3);
    EXPECT_EQ(control.process, StateProcess::Revert);
    // The revert aims at the previous state, 2, and not at the 3 that is passed in.
    EXPECT_EQ(control.nextState, 2);
    control.InformChange(3);
    EXPECT_EQ(control.process, StateProcess::Revert) << "a change to the current state does nothing";
    // A change to another state replaces the pending revert, but the revert asked for after it
    // does not replace the change: the target stays 4.
    control.InformChange(4);
    control.InformRevert(3);
    EXPECT_EQ(control.process, StateProcess::Change);
    EXPECT_EQ(control.nextState, 4);
    control.InformFinish(false);
    EXPECT_TRUE(control.IsValidTick());
    EXPECT_EQ(control.previousState, 3);
    EXPECT_EQ(control.currentState, 4);

    // Previous and current are both 4, so a revert leads nowhere and no process starts. Finishing
    // with nothing pending also leaves the process at None.
    StateControlComponent same{StateProcess::None, 4, 4, 4};
    same.InformRevert(4);
    EXPECT_EQ(same.process, StateProcess::None);
    same.InformFinish(true);
    same.CommandFinish();
    EXPECT_EQ(same.process, StateProcess::None);
}

TEST_F(StateControlTest, BirthsGiveTheBaseComponentsAndAValidMatrix)
{
    const Entity entity = Entities().Create(UniqueIDComponent{});
    const CommandBuffer commands;
    BaseManager::Born(commands, entity);
    BaseManager::BornTransform(commands, entity, {1, 2, 3}, Quaternion(1, 0, 0, 0), 2.0f);
    EXPECT_FALSE(Entities().Has<BaseTag>(entity));
    commands.Playback(Entities());
    EXPECT_TRUE(Entities().Has<BaseTag>(entity));
    // Has is true for a disabled tag as well, so a newborn carries RemoveTag without counting as
    // removed.
    EXPECT_TRUE(Entities().Has<RemoveTag>(entity));
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(entity));
    // The quaternion is the identity, so the scale of 2 stands unmixed on the diagonal, and the
    // fourth column holds the position with 1 as its last part.
    const Matrix4& matrix = Entities().Get<LocalToWorld>(entity).value;
    EXPECT_EQ(matrix[0][0], 2.0f);
    EXPECT_EQ(matrix[2][2], 2.0f);
    EXPECT_EQ(matrix[3], Vector4(1, 2, 3, 1));
    EXPECT_EQ(Entities().Get<LocalTransform>(entity).scale, 2.0f);

    const Entity flat = Entities().Create(UniqueIDComponent{});
    BaseManager::BornTag(Entities(), flat);
    // The overload for the entity manager writes at once, without a playback. A scale of 0 empties
    // the axis columns but must leave the position column whole.
    BaseManager::BornTransform(Entities(), flat, {4, 5, 6}, Quaternion(1, 0, 0, 0), 0.0f);
    EXPECT_FALSE(Entities().Has<RemoveTag>(flat));
    const Matrix4& zero = Entities().Get<LocalToWorld>(flat).value;
    EXPECT_EQ(zero[1], Vector4(0.0f));
    EXPECT_EQ(zero[3], Vector4(4, 5, 6, 1));
}

} // namespace
} // namespace Orvane::Tests
