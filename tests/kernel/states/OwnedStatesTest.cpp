/*
 * Covers states that are kept under a name and work for an owner: the simple machine, the instance
 * machine with its built-in default state, and the component StateBehaviour. The test states write
 * their name and owner to the journal, so the expected strings show which state was called, for
 * whom and in what order. Machines with the same owner type draw on one registry, so a single
 * state object can serve several owners and gets the owner as an argument of calls such as Enter.
 * The fixture's destructor empties both registries after a test.
 */
#include "engine/scene/SceneObject.h"
#include "kernel/states/InstanceStateMachine.h"
#include "kernel/states/SimpleStateMachine.h"
#include "kernel/states/StateBehaviour.h"
#include "tests/kernel/events/Journal.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The registries of states are singletons: each test empties those it filled, as a new process finds them.
class OwnedStatesTest : public JournalTest
{
protected:
    ~OwnedStatesTest() override;
};
using testing::ElementsAre;

struct Hero
{
    std::string name;
};

using Heroes = SimpleStateMachine<const Hero*>;

/// Handles a click when `handles` says so.
struct Stance final : SimpleState<const Hero*>
{
    Stance(std::string name, bool clicks) : SimpleState(std::move(name)), handles(clicks) {}

    void Initialize() override { JournalTest::Note("initialize", Name()); }
    void Release() override { JournalTest::Note("release", Name()); }
    void Enter(const Hero* owner) override { JournalTest::Note("enter", Name(), owner->name); }
    void Update(const Hero* owner) override { JournalTest::Note("update", Name(), owner->name); }

    // Returning false makes the machine go on to its global state, as Roam does for north below.
    bool ClickDown(const Hero* owner, const Vector3& worldPos) override
    {
        JournalTest::Note("click", Name(), owner->name, worldPos.x);
        return handles;
    }

    bool handles;
};

TEST_F(OwnedStatesTest, SimpleMachinesShareStatesAndAskTheGlobalStateLast)
{
    auto& factory = Heroes::Factory::Instance();
    // The second Guard finds its name taken and is dropped without Initialize or a console line,
    // so the Guard that handles clicks stays.
    for (const auto& [name, clicks] : {std::pair{"Guard", true}, {"Roam", false}, {"Guard", false}})
        factory.RegisterState(std::make_shared<Stance>(name, clicks));
    const Hero north{"north"};
    const Hero south{"south"};
    // The machine keeps the pointer to its hero, so the heroes are declared first and outlive both
    // machines.
    Heroes first(&north);
    Heroes second(&south);
    EXPECT_FALSE(first.ClickDown(Vector3(1.0f)));
    EXPECT_EQ(first.GetCurrentStateName(), "Null");

    // Guard becomes the global state of the first machine and, two lines on, the current state of
    // the second: one object for two owners.
    first.SetGlobalState(factory.GetState("Guard"));
    first.ChangeState("Roam");
    second.ChangeState("Guard");
    second.ChangeState("");
    second.ChangeState("Missing");
    EXPECT_EQ(first.GetCurrentState(), factory.GetState("Roam"));
    // The current state is asked before the global one: Roam declines, then Guard handles the
    // click. Update goes the other way, Guard before Roam.
    EXPECT_TRUE(first.ClickDown(Vector3(2.0f)));
    EXPECT_TRUE(second.ClickDown(Vector3(3.0f)));
    first.Update();

    EXPECT_EQ(Calls(), "initialize Guard, initialize Roam, enter Roam north, enter Guard south, "
                       "click Roam north 2, click Guard north 2, click Guard south 3, "
                       "update Guard north, update Roam north");
    EXPECT_TRUE(m_Console.Lines().empty());
}

TEST_F(OwnedStatesTest, SimpleFactoryReleasesInOrderEvenWhenAReleaseRegisters)
{
    struct Spawner final : SimpleState<const Hero*>
    {
        using SimpleState::SimpleState;
        // Registers a state while Clear is going through the old ones, so the registry changes
        // under the running loop.
        void Release() override
        {
            JournalTest::Note("release", Name());
            SimpleStateFactory<const Hero*>::Instance().RegisterState(
                std::make_shared<Stance>(Name() + "+", false));
        }
    };
    auto& factory = Heroes::Factory::Instance();
    for (const char* name : {"A", "B", "C"})
        factory.RegisterState(std::make_shared<Spawner>(name));
    // Releases follow the order of registration. States added on the way, such as "A+", are
    // initialized but are gone too when Clear returns, with no release note.
    factory.Clear();
    EXPECT_EQ(Calls(), "release A, initialize A+, release B, initialize B+, release C, initialize C+");
    EXPECT_FALSE(factory.GetState("A"));
    EXPECT_FALSE(factory.GetState("A+"));
}

using Owners = InstanceStateMachine<int>;

struct Mode final : InstanceState<int>
{
    using InstanceState::InstanceState;
    void Initialize() override { JournalTest::Note("initialize", Name()); }
    void Release() override { JournalTest::Note("release", Name()); }
    void Enter(int owner, StateArgs args) override { JournalTest::Note("enter", Name(), owner, args.size()); }
    void Exit(int owner) override { JournalTest::Note("exit", Name(), owner); }
    void Revert(int owner) override { JournalTest::Note("revert", Name(), owner); }
};

TEST_F(OwnedStatesTest, InstanceMachineStartsInTheDefaultStateAndReachesItOnlyByRevert)
{
    auto& factory = Owners::Factory::Instance();
    factory.RegisterState(std::make_shared<Mode>("Fight"));
    factory.RegisterState(std::make_shared<Mode>(""));
    Owners machine(5);
    EXPECT_EQ(machine.GetCurrentStateName(), "Default");
    EXPECT_TRUE(machine.IsCurrentState("Default"));
    EXPECT_FALSE(machine.IsCurrentState("default"));
    machine.RevertState();
    machine.ChangeState("Default");

    std::vector<Value> args(2);
    machine.ChangeState("Fight", args);
    // Default is not a registered name, so this logs a line and the machine stays in Fight.
    // RevertState is the way back: Fight gets its Exit, and the default state, being no Mode,
    // leaves no note.
    machine.ChangeState("Default");
    machine.RevertState();
    EXPECT_EQ(machine.GetCurrentState(), factory.GetDefaultState());

    EXPECT_EQ(Calls(), "initialize Fight, enter Fight 5 2, exit Fight 5");
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("5 ChangeInstanceState: Default->Fight", "The state of the unregistered: Default",
                            "5 RevertInstanceState: Default"));
}

TEST_F(OwnedStatesTest, InstanceFactoryReleasesTheStoredStateAndEveryStateOnClear)
{
    auto& factory = Owners::Factory::Instance();
    for (const char* name : {"A", "B", "C"})
        factory.RegisterState(std::make_shared<Mode>(name));
    Owners machine(1);
    machine.ChangeState("C");
    // Goes by name, so a new object called "A" is enough to remove the entry. The second call
    // finds none and adds no release.
    factory.UnregisterState(std::make_shared<Mode>("A"));
    factory.UnregisterState(std::make_shared<Mode>("A"));
    factory.Clear();
    // The machine still reports C, which Clear released without an Exit. B is no longer
    // registered, so the change logs an error, and the second Clear has nothing left to release.
    machine.ChangeState("B");
    factory.Clear();
    EXPECT_EQ(machine.GetCurrentStateName(), "C");
    EXPECT_EQ(Calls(),
              "initialize A, initialize B, initialize C, enter C 1 0, release A, release B, release C");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("The state of the unregistered: B"));
}

/// A component state with an owner.
class Lamp final : public StateBehaviour<std::string>
{
public:
    const std::string& CurrentOwner() const { return m_Owner; }

    void Initialize() override { JournalTest::Note("initialize", m_Owner); }
    void Release() override { JournalTest::Note("release", m_Owner); }

    ORVANE_TYPE(Lamp, StateBehaviour<std::string>)
};

TEST_F(OwnedStatesTest, StateBehaviourKeepsItsOwnerUntilThatOwnerDetachesOrItIsDestroyed)
{
    const Ref<Lamp> lamp = SceneObject::Create("Lamp")->AddComponent<Lamp>();
    lamp->Attach("first");
    lamp->Attach("second");
    // The owner is "second" by now, so this call is ignored.
    lamp->Detach("first");
    EXPECT_EQ(lamp->CurrentOwner(), "second");
    lamp->Detach("second");
    EXPECT_EQ(lamp->CurrentOwner(), "");
    lamp->Attach("third");
    // Destruction calls Release while the owner is still set, hence "release third", and the Ref
    // then reads as null. The three owners shared one Initialize.
    DestroyNow(lamp);
    EXPECT_EQ(lamp.Get(), nullptr);
    EXPECT_EQ(Calls(), "initialize , release third");
}

// A name left in a registry would make a later state of that name a duplicate, which is dropped.
OwnedStatesTest::~OwnedStatesTest()
{
    Heroes::Factory::Instance().Clear();
    Owners::Factory::Instance().Clear();
}

} // namespace
} // namespace Orvane::Tests
