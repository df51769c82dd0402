/*
 * Tests the state machines whose states are shared objects found by identifier in a registry, in
 * four shapes: typed arguments, an argument array, and both again with an agent. The test states
 * write each hook call into a journal, and Calls() returns it as one line and empties it, so the
 * order of hooks and their arguments can be compared as text. Console lines are checked in the
 * same way for changes and errors. A registry belongs to one combination of template arguments and
 * outlives the test, which is why the fixture clears them at its end.
 */
#include "kernel/states/AgentStateMachine.h"
#include "kernel/states/ParamStateMachine.h"
#include "kernel/states/StateManager.h"
#include "tests/kernel/events/Journal.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The registries of states are singletons: each test empties those it filled, as a new process finds them.
class IdentifiedStatesTest : public JournalTest
{
protected:
    // Defined at the end of the file, because it names machine types that are declared further
    // down.
    ~IdentifiedStatesTest() override;
};
using testing::ElementsAre;

using Pair = StateMachine<int, int, std::string>;

/// Notes every call with its arguments.
struct Noted final : Pair::StateType
{
    explicit Noted(int id) : State(id) {}

    void Initialize() override { JournalTest::Note("initialize", ID()); }
    void Release() override { JournalTest::Note("release", ID()); }
    // The journal holds the hook, the identifier and the arguments separated by spaces: Enter(5,
    // "x") on state 1 gives "enter 1 5 x".
    void Enter(int x, std::string y) override { JournalTest::Note("enter", ID(), x, y); }
    void Exit(int x, std::string y) override { JournalTest::Note("exit", ID(), x, y); }
    void Update(int x, std::string y) override { JournalTest::Note("update", ID(), x, y); }
    void FixedUpdate(int x, std::string y) override { JournalTest::Note("fixed", ID(), x, y); }
};

/// Registers the states 1 and 2 and a global state 0, which is not registered.
class PairTest : public IdentifiedStatesTest
{
protected:
    PairTest()
    {
        for (const auto& state : m_States)
            Pair::Factory::Instance().RegisterState(state);
        // The global state is handed straight to the machine, so it needs no registration.
        m_Machine.SetGlobalState(std::make_shared<Noted>(0));
        m_Console.Clear();
        // Discards the "initialize" entries, so that a test sees only the calls it causes itself.
        Calls();
    }

    // The index is one less than the identifier: m_States[0] is state 1.
    const std::vector<std::shared_ptr<Noted>> m_States{std::make_shared<Noted>(1),
                                                       std::make_shared<Noted>(2)};
    Pair m_Machine;
};

TEST_F(IdentifiedStatesTest, RegisteredStatesAreInitialisedOnceAndLogged)
{
    auto& factory = Pair::Factory::Instance();
    const auto first = std::make_shared<Noted>(1);
    // The third entry is another object with the identifier 1, and the fourth is null. The
    // duplicate is logged but neither initialised nor stored; the null is passed over without a
    // message.
    for (const auto& state :
         {first, std::make_shared<Noted>(2), std::make_shared<Noted>(1), std::shared_ptr<Noted>()})
        factory.RegisterState(state);

    EXPECT_EQ(Calls(), "initialize 1, initialize 2");
    EXPECT_EQ(factory.GetState(1), first);
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("StateFactory register state finish: 1", "StateFactory register state finish: 2",
                            "StateFactory repeat register state: 1"));
}

TEST_F(PairTest, ChangesExitTheStateLeftAndLogTheTwoIdentifiers)
{
    m_Machine.ChangeState(1, 5, "x");
    // Changing to the current state does nothing: the arguments 6 and y appear nowhere in the
    // journal.
    m_Machine.ChangeState(1, 6, "y");
    // The state left and the state entered both get the arguments of this change, 7 and z.
    m_Machine.ChangeState(2, 7, "z");
    m_Machine.Update(8, "u");
    m_Machine.FixedUpdate(9, "f");

    // On both kinds of update the global state runs before the current one.
    EXPECT_EQ(Calls(),
              "enter 1 5 x, exit 1 7 z, enter 2 7 z, update 0 8 u, update 2 8 u, fixed 0 9 f, fixed 2 9 f");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("StateMachine<I, T1, T2> change state: Null->1",
                                               "StateMachine<I, T1, T2> change state: 1->2"));
    EXPECT_EQ(m_Machine.GetPreviousState(), m_States[0]);
    EXPECT_EQ(m_Machine.GetCurrentStateID(), 2);
}

TEST_F(PairTest, NewMachineHasNoStateAndTicksOnlyItsGlobalState)
{
    EXPECT_EQ(m_Machine.GetCurrentStateID(), 0);
    // The identifier 0 above is only the default value of an int, so IsCurrentState is what tells
    // "no state" from a state numbered 0.
    EXPECT_FALSE(m_Machine.IsCurrentState(0));
    // With no previous state to go back to, this calls no hook.
    m_Machine.RevertState(0, 1, "r");
    m_Machine.Update(1, "u");
    m_Machine.SetGlobalState(nullptr);
    m_Machine.Update(2, "u");
    EXPECT_EQ(Calls(), "update 0 1 u");
}

TEST_F(PairTest, UnknownIdentifierLogsOnlyTheRegistryError)
{
    m_Machine.ChangeState(1, 1, "a");
    m_Console.Clear();
    m_Machine.ChangeState(3, 2, "b");
    // A failed lookup logs no change line and leaves both the current and the previous state as
    // they were. The previous one is null because the machine has entered only one state.
    EXPECT_THAT(m_Console.Lines(), ElementsAre("StateFactory get an unregistered state: 3"));
    EXPECT_EQ(m_Machine.GetCurrentState(), m_States[0]);
    EXPECT_FALSE(m_Machine.GetPreviousState());
}

TEST_F(PairTest, ClearedRegistryLeavesTheMachineInItsState)
{
    m_Machine.ChangeState(1, 1, "a");
    // Clear drops the states without calling Release, unlike UnregisterState; the journal below
    // has no "release".
    Pair::Factory::Instance().Clear();
    m_Console.Clear();
    // No error follows from this change, since the machine is already in state 1. Only the change
    // to 2 fails at the empty registry.
    m_Machine.ChangeState(1, 2, "b");
    m_Machine.ChangeState(2, 3, "c");
    // The machine holds its current state itself and goes on updating it after the registry is
    // empty.
    m_Machine.Update(4, "d");
    EXPECT_EQ(Calls(), "enter 1 1 a, update 0 4 d, update 1 4 d");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("StateFactory get an unregistered state: 2"));
}

TEST_F(PairTest, ManagerReachesTheMachinesStateObjectWithoutChangingTheMachine)
{
    m_Machine.ChangeState(1, 1, "a");
    m_Machine.ChangeState(2, 1, "a");
    Calls();
    // State 1 is entered although the machine is in 2. The manager calls the hook on the
    // registered object directly, with no exit, no global state and no effect on the machine.
    StateManager<int, int, std::string>::Enter(1, 3, "x");
    StateManager<int, int, std::string>::Update(2, 4, "y");
    StateManager<int, int, std::string>::FixedUpdate(2, 5, "z");
    StateManager<int, int, std::string>::Exit(2, 6, "w");

    EXPECT_EQ(Calls(), "enter 1 3 x, update 2 4 y, fixed 2 5 z, exit 2 6 w");
    EXPECT_EQ(m_Machine.GetCurrentState(), m_States[1]);
    EXPECT_EQ(m_Machine.GetPreviousState(), m_States[0]);
}

TEST_F(PairTest, ManagerOfAnotherShapeDoesNotFindTheState)
{
    // This shape has one argument fewer and so a registry of its own, in which state 1 was never
    // registered. Each miss is logged twice, by the factory and then by the manager.
    StateManager<int, int>::Enter(1, 3);
    StateManager<int, int, std::string>::Exit(7, 1, "a");
    EXPECT_EQ(Calls(), "");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("StateFactory get an unregistered state: 1",
                                                "StateManager<I, T1> enter an unregistered state: 1",
                                                "StateFactory get an unregistered state: 7",
                                                "StateManager<I, T1, T2> exit an unregistered state: 7"));
}

TEST_F(PairTest, UnregisteredStateIsReleasedAndNoLongerReached)
{
    m_Machine.ChangeState(1, 1, "a");
    Pair::Factory::Instance().UnregisterState(m_States[0]);
    // The second call finds nothing to remove, so the state is released once and one line is
    // logged.
    Pair::Factory::Instance().UnregisterState(m_States[0]);
    StateManager<int, int, std::string>::Enter(1, 2, "b");
    m_Machine.Update(3, "c");
    // The manager no longer reaches state 1, but the machine still holds it and updates it after
    // its release.
    EXPECT_EQ(Calls(), "enter 1 1 a, release 1, update 0 3 c, update 1 3 c");
    EXPECT_EQ(m_Console.Count("StateFactory unregister state: 1"), 1);
}

/// Its entry changes the machine to 2 at once.
struct Hasty final : Pair::StateType
{
    Hasty(int id, Pair& pair) : State(id), machine(pair) {}

    void Enter(int x, std::string y) override
    {
        // Only state 1 changes on, so the entry into 2 ends the nesting.
        if (ID() == 1)
            machine.ChangeState(2, x, y);
    }
    void Exit(int, std::string) override {}
    void Update(int, std::string) override {}
    void FixedUpdate(int, std::string) override {}

    // The registry keeps this state beyond the test's local machine, so only Enter may use the
    // reference.
    Pair& machine;
};

TEST_F(IdentifiedStatesTest, ChangeFromAnEntryLogsFirstAndTheOuterChangeSeesItsResult)
{
    Pair machine;
    for (const int id : {1, 2})
        Pair::Factory::Instance().RegisterState(std::make_shared<Hasty>(id, machine));
    m_Console.Clear();
    // Entering 1 changes to 2 before the outer change has logged. The outer change then reads the
    // machine's previous and current state, by now 1 and 2, and logs "1->2" again instead of
    // "Null->1".
    machine.ChangeState(1, 0, "");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("StateMachine<I, T1, T2> change state: 1->2",
                                               "StateMachine<I, T1, T2> change state: 1->2"));
}

TEST_F(IdentifiedStatesTest, StatesCompareByIdentifierAndNullComesFirst)
{
    const Noted one(1);
    const Noted two(2);
    const Noted again(1);
    EXPECT_EQ(one.CompareTo(&two), -1);
    EXPECT_EQ(two.CompareTo(&one), 1);
    EXPECT_EQ(one.CompareTo(&again), 0);
    // Null gives the same answer as a larger identifier, so a state sorts before it.
    EXPECT_EQ(one.CompareTo(nullptr), -1);
    // Two separate objects are equal when their identifiers are.
    EXPECT_TRUE(one.Equals(&again));
    EXPECT_FALSE(one.Equals(nullptr));
}

using Hooks = ParamStateMachine<std::string>;

// Shows whose array a hook was given: it keeps the view it received and overwrites the first
// element, which the caller can see only if the array is its own.
struct Arrayed final : ParamState<std::string>
{
    using ParamState::ParamState;

    void Enter(StateArgs args) override { Keep("enter", args); }
    void Exit(StateArgs args) override { Keep("exit", args); }
    void Update(StateArgs args) override { Keep("update", args); }
    void FixedUpdate(StateArgs args) override { Keep("fixed", args); }

    void Keep(const std::string& hook, StateArgs args)
    {
        JournalTest::Note(hook, ID(), args.size());
        seen = args;
        // A hook can be called without arguments, and then there is no first element to write.
        if (!args.empty())
            args[0] = Value(-1);
    }

    // A view, not a copy: compare its address, but do not read through it once the array may be
    // gone.
    StateArgs seen;
};

TEST_F(IdentifiedStatesTest, ArrayMachinePassesTheCallersOwnArrayOfAnyLength)
{
    const auto open = std::make_shared<Arrayed>("Open");
    Hooks::Factory::Instance().RegisterState(open);
    // Twelve is more than the eight the manager accepts; the machine passes the array on and has
    // no such limit.
    std::vector<Value> args(12, Value(3));
    Hooks machine;
    machine.ChangeState("Open", args);
    EXPECT_EQ(open->seen.data(), args.data());
    EXPECT_EQ(args[0].To<int>(), -1);
    EXPECT_EQ(Calls(), "enter Open 12");
    EXPECT_EQ(m_Console.Count("ParamStateMachine<I> change state: Null->Open"), 1);
}

TEST_F(IdentifiedStatesTest, ArrayManagerCopiesUpToEightArguments)
{
    using Manager = ParamStateManager<std::string>;
    const auto open = std::make_shared<Arrayed>("Open");
    Hooks::Factory::Instance().RegisterState(open);
    m_Console.Clear();

    std::vector<Value> eight(8, Value(8));
    Manager::Exit("Open", eight);
    EXPECT_NE(open->seen.data(), eight.data());
    // The hook wrote -1 into the manager's copy, so the caller's element is still 8.
    EXPECT_EQ(eight[0].To<int>(), 8);
    // Loose values are packed into an array, here one of two elements.
    Manager::Update("Open", 1, std::string("two"));
    Manager::Enter("Open");
    // Nine arguments are refused with an error, and the hook is not called.
    Manager::Exit("Open", std::vector<Value>(9, Value(9)));
    // Also nine arguments, but the unknown state is reported instead, so the lookup comes before
    // the check of the number.
    Manager::FixedUpdate("Shut", std::vector<Value>(9, Value(9)));

    EXPECT_EQ(Calls(), "exit Open 8, update Open 2, enter Open 0");
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("ParamState<I> exit parameters of the largest only 8",
                            "StateFactory get an unregistered state: Shut",
                            "ParamStateManager<I> fixed update an unregistered state: Shut"));
}

struct Crowd
{
    std::string name;
};

using Agents = AgentStateMachine<int, const Crowd*, int>;

struct Guard final : Agents::StateType
{
    using AgentState::AgentState;

    void Enter(const Crowd* agent, int x) override { JournalTest::Note("enter", ID(), agent->name, x); }
    void Exit(const Crowd* agent, int x) override { JournalTest::Note("exit", ID(), agent->name, x); }
    void Tick(const Crowd* agent, int x) override { JournalTest::Note("tick", ID(), agent->name, x); }
};

TEST_F(IdentifiedStatesTest, AgentMachinesShareStatesAndPassTheirOwnAgent)
{
    for (const int id : {1, 2})
        Agents::Factory::Instance().RegisterState(std::make_shared<Guard>(id));
    const Crowd north{"north"};
    const Crowd south{"south"};
    // The machine keeps the agent's pointer and hands it to each hook, so the agent must outlive
    // the machine. The states hold no agent and can serve both machines.
    Agents first(&north);
    Agents second(&south);
    // A tick before the first change calls nothing, as the journal below starts with "enter".
    first.Tick(0);
    m_Console.Clear();

    first.ChangeState(1, 1);
    second.ChangeState(1, 2);
    first.ChangeState(2, 3);
    first.Tick(4);
    // The second machine is still in state 1, although the first has left that same object.
    second.Tick(5);

    EXPECT_EQ(Calls(), "enter 1 north 1, enter 1 south 2, exit 1 north 3, enter 2 north 3, tick 2 north 4, "
                       "tick 1 south 5");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("AgentStateMachine<I, T1> change state: Null->1",
                                               "AgentStateMachine<I, T1> change state: Null->1",
                                               "AgentStateMachine<I, T1> change state: 1->2"));
}

using ArrayAgents = AgentParamStateMachine<int, int>;

struct Sentry final : ArrayAgents::StateType
{
    using AgentParamState::AgentParamState;

    void Enter(int agent, StateArgs args) override { Keep("enter", agent, args); }
    void Exit(int agent, StateArgs args) override { Keep("exit", agent, args); }
    void Tick(int agent, StateArgs args) override { Keep("tick", agent, args); }

    void Keep(const std::string& hook, int agent, StateArgs args)
    {
        JournalTest::Note(hook, ID(), agent, args.size());
        seen.push_back(args.data());
    }

    // The arrays' addresses in call order, kept only for comparison.
    std::vector<const Value*> seen;
};

TEST_F(IdentifiedStatesTest, ArrayAgentMachineHandsTheSameArrayToBothStatesOfAChange)
{
    const auto first = std::make_shared<Sentry>(1);
    const auto second = std::make_shared<Sentry>(2);
    ArrayAgents::Factory::Instance().RegisterState(first);
    ArrayAgents::Factory::Instance().RegisterState(second);
    ArrayAgents machine(7);
    std::vector<Value> args(3);
    machine.ChangeState(1, args);
    machine.ChangeState(2, args);
    // Without arguments the hook gets an empty array, noted as size 0 after the agent 7.
    machine.Tick();
    EXPECT_EQ(Calls(), "enter 1 7 3, exit 1 7 3, enter 2 7 3, tick 2 7 0");
    // The two addresses come from entering 1 and from leaving it for 2, so the exit saw the
    // caller's array as well.
    EXPECT_THAT(first->seen, ElementsAre(args.data(), args.data()));
    EXPECT_EQ(second->seen.front(), args.data());
    EXPECT_EQ(m_Console.Count("AgentParamStateMachine<I> change state: 1->2"), 1);
}

// Clears every registry the file's tests fill, whichever test has run; a state left behind would
// make the next registration of its identifier a refused duplicate.
IdentifiedStatesTest::~IdentifiedStatesTest()
{
    Pair::Factory::Instance().Clear();
    Hooks::Factory::Instance().Clear();
    Agents::Factory::Instance().Clear();
    ArrayAgents::Factory::Instance().Clear();
}

} // namespace
} // namespace Orvane::Tests
