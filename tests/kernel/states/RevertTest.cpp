/*
 * Pins down how the families of machines go back to an earlier state and what their current and
 * previous slots hold afterwards. A test changes a machine between states, calls RevertState, then
 * checks the journal for the calls made and Slots for what is held. The machines with string IDs
 * end with the same state in both slots, while the int and type machines empty the previous one.
 * The instance machine calls Revert in place of Enter, and the simple machine swaps its slots. The
 * destructor empties the registries, which are singletons.
 */
#include "kernel/states/AgentStateMachine.h"
#include "kernel/states/InstanceStateMachine.h"
#include "kernel/states/IntStateMachine.h"
#include "kernel/states/ParamStateMachine.h"
#include "kernel/states/SimpleStateMachine.h"
#include "kernel/states/TypeStateMachine.h"
#include "tests/kernel/events/Journal.h"

// The families of machines go back in different ways; the game logic relies on each.

namespace Orvane::Tests
{
namespace
{

/// The registries of states are singletons: each test empties those it filled, as a new process finds them.
class RevertTest : public JournalTest
{
protected:
    ~RevertTest() override;
};

/// What the machine holds, as "current/previous", with "-" for none.
template <class Machine>
std::string Slots(const Machine& machine, auto name)
{
    const auto current = machine.GetCurrentState();
    const auto previous = machine.GetPreviousState();
    // The callable turns a state into its ID or name and must return a string, so that both
    // branches share a type with "-". Current B with previous A gives "B/A"; with no previous
    // state it would be "B/-".
    return fmt::format("{}/{}", current ? name(*current) : "-", previous ? name(*previous) : "-");
}

struct Letter final : State<std::string>
{
    using State::State;
    void Enter() override { JournalTest::Note("enter", ID()); }
    void Exit() override { JournalTest::Note("exit", ID()); }
    void Update() override {}
    void FixedUpdate() override {}
};

struct ArrayLetter final : ParamState<std::string>
{
    using ParamState::ParamState;
    void Enter(StateArgs) override { JournalTest::Note("enter", ID()); }
    void Exit(StateArgs) override { JournalTest::Note("exit", ID()); }
    void Update(StateArgs) override {}
    void FixedUpdate(StateArgs) override {}
};

struct AgentLetter final : AgentState<std::string, int>
{
    using AgentState::AgentState;
    void Enter(int) override { JournalTest::Note("enter", ID()); }
    void Exit(int) override { JournalTest::Note("exit", ID()); }
    void Tick(int) override {}
};

// The parameter Letter hides the struct of that name, so the caller passes the state class that
// fits the machine, such as ArrayLetter for ParamStateMachine.
template <class Machine, class Letter>
void RegisterLetters()
{
    for (const char* id : {"A", "B"})
        Machine::Factory::Instance().RegisterState(std::make_shared<Letter>(id));
}

TEST_F(RevertTest, IdentifiedMachinesKeepTheStateGoneBackToAsPrevious)
{
    const auto id = [](const auto& state) { return state.ID(); };
    RegisterLetters<StateMachine<std::string>, Letter>();
    RegisterLetters<ParamStateMachine<std::string>, ArrayLetter>();
    RegisterLetters<AgentStateMachine<std::string, int>, AgentLetter>();
    m_Console.Clear();
    // Called for its effect: it empties the journal, so nothing noted during registration reaches
    // the first check in steps.
    Calls();

    StateMachine<std::string> plain;
    ParamStateMachine<std::string> arrayed;
    AgentStateMachine<std::string, int> agent(7);
    // A generic lambda, so the three machine types need to share only the method names, not a base
    // class.
    const auto steps = [&](auto& machine) {
        machine.ChangeState("A");
        machine.ChangeState("B");
        // The slots are "B/A" before these two calls. Just one of them goes back, as the journal
        // holds a single exit B followed by enter A.
        machine.RevertState("A");
        machine.RevertState("B");
        EXPECT_EQ(Calls(), "enter A, exit A, enter B, exit B, enter A");
        // A is current and also stays in the previous slot. Going back to A from here does
        // nothing, as the empty journal below shows.
        EXPECT_EQ(Slots(machine, id), "A/A");
        machine.RevertState("A");
        EXPECT_EQ(Calls(), "");
        // The current A moves to the previous slot, so "A/A" becomes "B/A".
        machine.ChangeState("B");
        EXPECT_EQ(Slots(machine, id), "B/A");
        // Drops the exit A and enter B of the last change, so the next machine starts with an
        // empty journal.
        Calls();
    };
    steps(plain);
    steps(arrayed);
    steps(agent);
    // One line per machine, although steps calls RevertState three times on it.
    EXPECT_EQ(m_Console.Count(" revert state: "), 3);
    // Contains compares whole lines, so the line of ParamStateMachine does not pass for that of
    // StateMachine, though it ends in the same text.
    for (const char* line : {"StateMachine<I> revert state: A", "ParamStateMachine<I> revert state: A",
                             "AgentStateMachine<I> revert state: A"})
        EXPECT_THAT(m_Console.Lines(), testing::Contains(line));
}

struct Numbered : IntState<>
{
    // The dynamic type supplies the name, so One and Two need to define only their ID.
    void Enter() override { JournalTest::Note("enter", StateClassName(typeid(*this))); }
    void Exit() override { JournalTest::Note("exit", StateClassName(typeid(*this))); }
    void Update() override {}
    void FixedUpdate() override {}
};

struct One final : Numbered
{
    int ID() const override { return 1; }
};

struct Two final : Numbered
{
    int ID() const override { return 2; }
};

struct Typed : TypeState<>
{
    void Enter() override { JournalTest::Note("enter", StateClassName(typeid(*this))); }
    void Exit() override { JournalTest::Note("exit", StateClassName(typeid(*this))); }
    void Update() override {}
    void FixedUpdate() override {}
};

struct First final : Typed
{
};

struct Second final : Typed
{
};

TEST_F(RevertTest, IntAndTypeMachinesForgetTheStateGoneBackTo)
{
    const auto name = [](const auto& state) { return StateClassName(typeid(state)); };
    IntStateFactory<Numbered>::Instance().Register(std::make_shared<One>());
    IntStateFactory<Numbered>::Instance().Register(std::make_shared<Two>());
    IntStateMachine<Numbered> numbers;
    numbers.ChangeState(1);
    numbers.ChangeState(2);
    // Goes from "Two/One" to "One/-". The second call then finds no previous state and leaves
    // neither a note nor a line.
    numbers.RevertState();
    numbers.RevertState();
    EXPECT_EQ(Slots(numbers, name), "One/-");

    TypeStateFactory<Typed>::Instance().Register<First>(std::make_shared<First>());
    TypeStateFactory<Typed>::Instance().Register<Second>(std::make_shared<Second>());
    TypeStateMachine<Typed> types;
    types.ChangeState<First>();
    types.ChangeState<Second>();
    types.RevertState();
    types.RevertState();
    EXPECT_EQ(Slots(types, name), "First/-");

    // The journal was not read in between, so the notes of the int machine stand before those of
    // the type machine.
    EXPECT_EQ(Calls(), "enter One, exit One, enter Two, exit Two, enter One, "
                       "enter First, exit First, enter Second, exit Second, enter First");
    EXPECT_EQ(m_Console.Count("IntStateMachine revert state: One"), 1);
    EXPECT_EQ(m_Console.Count("TypeStateMachine revert state: First"), 1);
}

/// Its exit goes back once more, which empties the previous slot under the revert that is running.
struct Restless final : Numbered
{
    // The same ID as Two, so the registry can hold only one of them and must not contain Two when
    // Restless is registered.
    int ID() const override { return 2; }

    void Exit() override
    {
        Numbered::Exit();
        // The pointer is cleared before the nested revert, because that revert calls this Exit
        // again while Restless is still current. Left in place, it would make the second exit
        // start yet another revert.
        if (IntStateMachine<Numbered>* running = std::exchange(machine, nullptr))
            running->RevertState();
    }

    IntStateMachine<Numbered>* machine = nullptr;
};

TEST_F(RevertTest, RevertFromTheExitOfARevertEntersTheStateGoneBackToOnce)
{
    const auto restless = std::make_shared<Restless>();
    IntStateFactory<Numbered>::Instance().Register(std::make_shared<One>());
    IntStateFactory<Numbered>::Instance().Register(restless);
    IntStateMachine<Numbered> machine;
    machine.ChangeState(1);
    machine.ChangeState(2);
    // Armed after both changes, so the next exit of Restless, the one made by the revert below,
    // calls back into the machine.
    restless->machine = &machine;
    machine.RevertState();
    // The two exits belong to the outer and the nested revert, while One is entered once. Both
    // slots are empty at the end, so the machine holds no state although One was the last one
    // entered.
    EXPECT_EQ(Calls(), "enter One, exit One, enter Restless, exit Restless, exit Restless, enter One");
    EXPECT_EQ(Slots(machine, [](const auto& state) { return StateClassName(typeid(state)); }), "-/-");
}

struct Named final : InstanceState<std::string>
{
    using InstanceState::InstanceState;
    void Revert(std::string owner) override { JournalTest::Note("revert", Name(), owner); }
    void Enter(std::string owner, StateArgs) override { JournalTest::Note("enter", Name(), owner); }
    void Exit(std::string owner) override { JournalTest::Note("exit", Name(), owner); }
};

TEST_F(RevertTest, InstanceMachineRevertsWithoutEnteringAndOnlyOnce)
{
    for (const char* name : {"A", "B"})
        InstanceStateFactory<std::string>::Instance().RegisterState(std::make_shared<Named>(name));
    InstanceStateMachine<std::string> machine("hero");
    machine.ChangeState("A");
    machine.ChangeState("B");
    // From "B/A" this calls Exit on B, then Revert on A, and leaves "A/A". The second call does
    // nothing, so only one line is logged.
    machine.RevertState();
    machine.RevertState();
    EXPECT_EQ(Calls(), "enter A hero, exit A hero, enter B hero, exit B hero, revert A hero");
    EXPECT_EQ(Slots(machine, [](const auto& state) { return state.Name(); }), "A/A");
    EXPECT_EQ(m_Console.Count("hero RevertInstanceState: A"), 1);
}

struct Simple final : SimpleState<std::string>
{
    using SimpleState::SimpleState;
    void Enter(std::string owner) override { JournalTest::Note("enter", Name(), owner); }
    void Exit(std::string owner) override { JournalTest::Note("exit", Name(), owner); }
};

TEST_F(RevertTest, SimpleMachineAlternatesBetweenTheLastTwoStates)
{
    for (const char* name : {"A", "B"})
        SimpleStateFactory<std::string>::Instance().RegisterState(std::make_shared<Simple>(name));
    SimpleStateMachine<std::string> machine("hero");
    machine.ChangeState("A");
    // Only A has been entered, so there is no previous state and the call leaves no note.
    machine.RevertState();
    machine.ChangeState("B");
    // Swaps the slots from "B/A" to "A/B"; the next call swaps them back. The previous slot is
    // refilled on the way, so going back is not used up.
    machine.RevertState();
    EXPECT_EQ(Slots(machine, [](const auto& state) { return state.Name(); }), "A/B");
    machine.RevertState();
    EXPECT_EQ(Slots(machine, [](const auto& state) { return state.Name(); }), "B/A");
    EXPECT_EQ(Calls(), "enter A hero, exit A hero, enter B hero, exit B hero, enter A hero, exit A hero, "
                       "enter B hero");
}

// Tests here reuse keys: a Two left under the ID 2 would keep Restless out of the registry of
// Numbered. A test with another state base or ID type needs its registry cleared here too.
RevertTest::~RevertTest()
{
    StateMachine<std::string>::Factory::Instance().Clear();
    ParamStateMachine<std::string>::Factory::Instance().Clear();
    AgentStateMachine<std::string, int>::Factory::Instance().Clear();
    IntStateFactory<Numbered>::Instance().Clear();
    TypeStateFactory<Typed>::Instance().Clear();
    InstanceStateFactory<std::string>::Instance().Clear();
    SimpleStateFactory<std::string>::Instance().Clear();
}

} // namespace
} // namespace Orvane::Tests
