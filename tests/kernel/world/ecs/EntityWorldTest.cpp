/*
 * Drives the one entity world behind `EntityWorldManager` from first use to exit, together with
 * the system groups that fill it. Three test groups each add a `Counter`, whose update appends its
 * letter to the shared `trace`. `Frame` steps the main loop once, hands that string back and
 * empties it, so a test reads which systems ran in that frame and in which order. The world
 * outlives a single test unless it is exited, which the fixture does on its way out.
 */
#include "engine/scene/MainLoop.h"
#include "game/ground/GameGroups.h"
#include "kernel/world/ecs/OtherSystemGroup.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

using Classify = SystemGroupManager::Classify;

std::string trace;

struct CoreGroup;
struct AutomaticGroup;
struct ToolsGroup;

// The letter picks the parent group at compile time: 'c' the core one, 'a' the automatic one, any
// other letter the tools one. The groups' bodies name this template in turn, which is why they are
// declared ahead of it.
template <char Letter>
struct Counter final : System
{
    using UpdateInGroup = std::conditional_t<Letter == 'c', CoreGroup,
                                             std::conditional_t<Letter == 'a', AutomaticGroup, ToolsGroup>>;

    int updates = 0;

    void OnUpdate() override
    {
        ++updates;
        trace += Letter;
    }
};

struct CoreGroup final : RegistSystemGroup
{
    using UpdateInGroup = SimulationSystemGroup;

    CoreGroup() { UpdateFirst(); }

    Classify GetClassify() const override { return Classify::Core; }
    void AddSystem() override { Add<Counter<'c'>>(); }
    void RemoveSystem() override { Remove<Counter<'c'>>(); }

    ORVANE_TYPE(CoreGroup, RegistSystemGroup)
};

struct AutomaticGroup final : AutoSystemGroup
{
    using UpdateInGroup = PresentationSystemGroup;

    void AddSystem() override
    {
        // Filling a group may ask the manager for the world, and must then get the one being
        // filled, not a second one made by that call.
        EXPECT_EQ(&EntityWorldManager::GetWorld(), &GetWorld());
        Add<Counter<'a'>>();
    }

    ORVANE_TYPE(AutomaticGroup, AutoSystemGroup)
};

struct ToolsGroup final : ManualSystemGroup
{
    using UpdateInGroup = SimulationSystemGroup;

    void AddSystem() override { Add<Counter<'t'>>(); }
    void RemoveSystem() override { Remove<Counter<'t'>>(); }

    ORVANE_TYPE(ToolsGroup, ManualSystemGroup)
};

struct ToolsController final : SystemGroupController<ToolsGroup>
{
};

class EntityWorldTest : public KernelTest
{
protected:
    // Runs before the base fixture is taken down, and keeps the next test from finding this test's
    // world.
    ~EntityWorldTest() override { EntityWorldManager::Exit(); }

    static std::string Frame()
    {
        MainLoop::Step(0.25);
        return std::exchange(trace, {});
    }
};

TEST_F(EntityWorldTest, FirstUseMakesTheWorldButOnlyInitializeOpensItsSystems)
{
    World& world = EntityWorldManager::GetWorld();
    EXPECT_EQ(world.Name(), "OrvaneWorld");
    EXPECT_NE(world.FindSystem<OtherSystemGroup>(), nullptr);
    EXPECT_EQ(Frame(), "a");
    EXPECT_EQ(world.Time().deltaTime, 0.25f);
    EXPECT_EQ(EntityWorldManager::TryGetSystem<Counter<'a'>>(), nullptr);

    EntityWorldManager::Initialize();
    EntityWorldManager::Initialize();
    // Still 1 from the frame above: initializing, even twice, keeps the system that was already
    // running.
    EXPECT_EQ(EntityWorldManager::TryGetSystem<Counter<'a'>>()->updates, 1);
    EXPECT_EQ(EntityWorldManager::TryGetSystem<Counter<'c'>>(), nullptr);
    EXPECT_EQ(m_Console.Count("EntityWorldManager initialize: OrvaneWorld"), 2);
    EXPECT_EQ(m_Console.Count("SystemGroupManager group( Core ) register: Orvane.Tests.CoreGroup"), 1);
}

TEST_F(EntityWorldTest, ModesAreAddedAtAnyTimeButRemovedOnlyWhileInitialized)
{
    EntityWorldManager::GetWorld();
    // Core is added twice but its counter runs once a frame; Unknown and Lobby leave no line in
    // the log.
    for (const Classify classify : {Classify::Core, Classify::Core, Classify::Unknown, Classify::Lobby})
        SystemGroupManager::AddSystem(classify);
    SystemGroupManager::RemoveSystem(Classify::Core);
    // The early removal was logged but took nothing out. The letters follow the parent groups,
    // simulation before presentation.
    EXPECT_EQ(Frame(), "ca");
    EXPECT_EQ(m_Console.Count("add system"), 2);
    EXPECT_EQ(m_Console.Count("SystemGroupManager group( Core ) add system: 1"), 2);
    EXPECT_EQ(m_Console.Count("SystemGroupManager group( Core ) remove system: 1"), 1);

    EntityWorldManager::Initialize();
    SystemGroupManager::RemoveSystem(Classify::Core);
    EXPECT_EQ(Frame(), "a");

    SystemGroupManager::Exit();
    SystemGroupManager::AddSystem(Classify::Core);
    EXPECT_EQ(Frame(), "a");
}

TEST_F(EntityWorldTest, ExitTearsDownPastAFailingSystemAndTheNextUseStartsAfresh)
{
    struct Failing final : System
    {
        void OnDestroy() override { throw std::runtime_error("stuck"); }
    };
    EntityWorldManager::Initialize();
    EntityWorldManager::GetWorld().GetOrCreateSystem<Failing>();
    EntityWorldManager::CreateEntity();
    // Taken before the exit, which logs this number and counts the failing system too.
    const std::size_t count = EntityWorldManager::GetWorld().Systems().size();

    EntityWorldManager::Exit();
    EXPECT_EQ(m_Console.Count("EntityWorldManager world destroy system exception: std::runtime_error: stuck"),
              1);
    EXPECT_EQ(m_Console.Count(fmt::format("EntityWorldManager exit: {}", count)), 1);
    EXPECT_EQ(m_Console.Count("SystemGroupManager group( Core ) unregister: Orvane.Tests.CoreGroup"), 1);
    EXPECT_EQ(Frame(), "");

    // Asking for the entity manager makes a new world, without the entity created above and not
    // yet initialized.
    EXPECT_EQ(EntityWorldManager::GetEntityManager().Count(), 0);
    EXPECT_FALSE(EntityWorldManager::Initialized());
    EXPECT_EQ(Frame(), "a");
}

TEST_F(EntityWorldTest, ExitForgetsAWorldThatWasDisposedBefore)
{
    EntityWorldManager::GetWorld().Dispose();
    EXPECT_EQ(Frame(), "");
    EntityWorldManager::Exit();
    EXPECT_EQ(m_Console.Count("EntityWorldManager exit: 0"), 1);
    EXPECT_TRUE(EntityWorldManager::GetWorld().IsAlive());
}

TEST_F(EntityWorldTest, ControllerFillsItsGroupWhileItLivesAndMayOutliveTheWorld)
{
    EntityWorldManager::Initialize();
    const Ref<SceneObject> object = SceneObject::Create("Tools");
    const auto controller = object->AddComponent<ToolsController>();
    EXPECT_EQ(Frame(), "ta");
    DestroyNow(controller);
    EXPECT_EQ(Frame(), "a");

    object->AddComponent<ToolsController>();
    EXPECT_EQ(Frame(), "ta");
    EntityWorldManager::Exit();
    // The controller goes after its world here; that must neither bring a world back nor log an
    // error.
    DestroyNow(object);
    EXPECT_EQ(Frame(), "");
    EXPECT_THAT(m_Console.Errors(), testing::IsEmpty());
}

} // namespace Orvane::Tests
