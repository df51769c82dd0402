/*
 * Drives the state machines keyed by an int and by a C++ type through registries that are
 * singletons per base class. The screens, paces, doors and gates are small states that note the
 * calls a machine makes on them. A test registers states, lets a machine look them up by key, then
 * compares the journal from Calls() and the lines in m_Console with exact text. Reading Calls()
 * also empties the journal, so a later check sees just what happened since. The registries outlive
 * a test, so the fixture's destructor empties them.
 */
#include "kernel/states/ParamIntStateMachine.h"
#include "kernel/states/ParamTypeStateMachine.h"
#include "kernel/states/StateSetUtils.h"
#include "tests/kernel/events/Journal.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

/// The registries of states are singletons: each test empties those it filled, as a new process finds them.
class KeyedStatesTest : public JournalTest
{
protected:
    // Defined at the end of the file, because its body names Door, Gate and other types declared
    // further down.
    ~KeyedStatesTest() override;
};
using testing::ElementsAre;

/// The base of a set of screens, each an int state with the scene id as its argument.
struct Screen : IntState<int>
{
    // The name comes from the dynamic type, so a Login writes "enter Login 7" although the code
    // stands in the base.
    void Enter(int scene) override { JournalTest::Note("enter", StateClassName(typeid(*this)), scene); }
    void Exit(int scene) override { JournalTest::Note("exit", StateClassName(typeid(*this)), scene); }
    void Update(int scene) override { JournalTest::Note("update", StateClassName(typeid(*this)), scene); }
    void FixedUpdate(int) override {}
    void Initialize() override { JournalTest::Note("initialize", ID()); }

    ORVANE_TYPE(Screen, IntState<int>)
};

struct Login final : Screen
{
    int ID() const override { return 1; }

    ORVANE_TYPE(Login, Screen)
};

struct Lobby final : Screen
{
    int ID() const override { return 2; }

    ORVANE_TYPE(Lobby, Screen)
};

/// Abstract, so it is not registered.
struct Menu : Screen
{
    virtual void Open() = 0;

    ORVANE_TYPE(Menu, Screen)
};

/// Without a default constructor.
struct Shop final : Screen
{
    // The int parameter removes the implicit default constructor, so a set that builds its states
    // without arguments reports Shop instead of registering it.
    explicit Shop(int) {}
    int ID() const override { return 3; }

    ORVANE_TYPE(Shop, Screen)
};

using Screens = IntStateMachine<Screen, int>;

TEST_F(KeyedStatesTest, StateSetRegistersOneObjectOfEveryConcreteClass)
{
    // No state class is named here: Lobby and Login are built and initialized, Shop is reported,
    // and the abstract Menu leaves no line.
    StateSetUtils::RegisterIntStates<Screen>();
    EXPECT_EQ(Calls(), "initialize 2, initialize 1");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("IntStateFactory register state finish: 2",
                                               "IntStateFactory register state finish: 1",
                                               "StateSetUtils register int state is invalid: Shop"));
    m_Console.Clear();

    Screens screens;
    screens.ChangeState(1, 7);
    screens.ChangeState(99, 7);
    // Login is current already, so the argument 8 reaches neither Exit nor Enter. The call with 99
    // only logged the miss and left Login in place.
    screens.ChangeState(1, 8);
    EXPECT_EQ(Calls(), "enter Login 7");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("IntStateMachine<T1> change state: Null->Login",
                                               "IntStateFactory try get an invalid state: 99"));
    EXPECT_TRUE(screens.IsCurrentState(1));
}

TEST_F(KeyedStatesTest, IntFactoryKeepsTheFirstStateAndReleasesTheOnePassedIn)
{
    auto& factory = IntStateFactory<Screen>::Instance();
    const auto first = std::make_shared<Login>();
    factory.Register(first);
    // The key 1 is taken, so this second Login is logged as a repeat and not initialized, and
    // Get(1) still gives the first.
    factory.Register(std::make_shared<Login>());
    EXPECT_EQ(factory.Get(1), first);
    EXPECT_FALSE(factory.Get(2));

    struct Quiet final : Screen
    {
        int ID() const override { return 1; }
        void Release() override { JournalTest::Note("release other"); }
    };
    // Unregister goes by ID: passing a Quiet removes the Login stored under 1, and Release runs on
    // the Quiet. The next call finds no entry for 1, so two calls leave one unregister line.
    factory.Unregister(std::make_shared<Quiet>());
    factory.Unregister(first);
    std::shared_ptr<Screen> found;
    EXPECT_FALSE(factory.TryGet(1, found));
    EXPECT_FALSE(found);

    EXPECT_EQ(Calls(), "initialize 1, release other");
    EXPECT_THAT(m_Console.Lines(),
                ElementsAre("IntStateFactory register state finish: 1",
                            "IntStateFactory repeat register state: 1",
                            "IntStateFactory get an invalid state: 2", "IntStateFactory unregister state: 1",
                            "IntStateFactory try get an invalid state: 1"));
}

TEST_F(KeyedStatesTest, IntMachineTicksItsGlobalStateFirst)
{
    IntStateFactory<Screen>::Instance().Register(std::make_shared<Lobby>());
    Screens screens;
    screens.Update(0);
    // The global state is handed over as an object and needs no registry entry. The journal shows
    // neither Initialize nor Enter for it.
    screens.SetGlobalState(std::make_shared<Login>());
    screens.ChangeState(2, 1);
    // One Update reaches both states with the same argument 2, the global Login before the current
    // Lobby.
    screens.Update(2);
    EXPECT_EQ(Calls(), "initialize 2, enter Lobby 1, update Login 2, update Lobby 2");
}

/// Type-keyed states of a walker.
struct Pace : TypeState<float>
{
    void Enter(float speed) override { JournalTest::Note("enter", StateClassName(typeid(*this)), speed); }
    void Exit(float speed) override { JournalTest::Note("exit", StateClassName(typeid(*this)), speed); }
    void Update(float speed) override { JournalTest::Note("update", StateClassName(typeid(*this)), speed); }
    void FixedUpdate(float) override {}

    ORVANE_TYPE(Pace, TypeState<float>)
};

struct Idle final : Pace
{
    ORVANE_TYPE(Idle, Pace)
};

// Neither abstract nor final: it can be a registry key and is also the base of Walk, so a Walk can
// be stored under Move.
struct Move : Pace
{
    ORVANE_TYPE(Move, Pace)
};

struct Walk final : Move
{
    ORVANE_TYPE(Walk, Move)
};

using Walker = TypeStateMachine<Pace, float>;

TEST_F(KeyedStatesTest, TypeStatesAreFoundByExactClassAndCurrentByInstanceOf)
{
    auto& factory = Walker::Factory::Instance();
    const auto walk = std::make_shared<Walk>();
    // The key is the template argument, not the class of the object, so this Walk sits under Move
    // and Get<Walk> finds nothing.
    factory.Register<Move>(walk);
    EXPECT_EQ(factory.Get<Move>(), walk);
    EXPECT_FALSE(factory.Get<Walk>());

    Walker walker;
    walker.ChangeState<Move>(1.5f);
    // The state under Move is current already, so 2.0 is not passed on. Idle has no entry, so the
    // next call logs the miss and the Walk stays.
    walker.ChangeState<Move>(2.0f);
    walker.ChangeState<Idle>(2.5f);
    // The current state is matched by its dynamic type, base classes included, unlike the exact
    // key of the registry.
    EXPECT_TRUE(walker.IsCurrentState<Walk>());
    EXPECT_TRUE(walker.IsCurrentState<Pace>());

    EXPECT_EQ(Calls(), "enter Walk 1.5");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("TypeStateFactory register state finish: Move",
                                               "TypeStateFactory get an invalid state: Walk",
                                               "TypeStateMachine<T1> change state: Null->Walk",
                                               "TypeStateFactory try get an invalid state: Idle"));
}

TEST_F(KeyedStatesTest, TypeStateUnderAForeignClassIsNotChangedTo)
{
    auto& factory = Walker::Factory::Instance();
    // The registry takes a Walk under Idle although Walk does not derive from Idle; the mismatch
    // shows when a machine asks for Idle.
    factory.Register<Idle>(std::make_shared<Walk>());
    factory.Register<Idle>(std::make_shared<Walk>());
    m_Console.Clear();
    Walker walker;
    // The entry exists but is no Idle, so the machine stays without a state and writes no line,
    // whereas a missing key is logged.
    walker.ChangeState<Idle>(1.0f);
    EXPECT_FALSE(walker.GetCurrentState());
    EXPECT_TRUE(m_Console.Lines().empty());

    factory.Unregister<Idle>();
    factory.Unregister<Idle>();
    factory.Unregister(nullptr);
    EXPECT_THAT(m_Console.Lines(), ElementsAre("TypeStateFactory unregister state: Idle"));
}

TEST_F(KeyedStatesTest, TypeStateSetRegistersEachUnderItsOwnClass)
{
    StateSetUtils::RegisterTypeStates<Pace>();
    Walker walker;
    walker.ChangeState<Walk>(1.0f);
    // Exit gets the argument of the change that ends the state: Walk enters with 1 and leaves with
    // 2, the same 2 that Idle enters with.
    walker.ChangeState<Idle>(2.0f);
    EXPECT_EQ(Calls(), "enter Walk 1, exit Walk 2, enter Idle 2");
    EXPECT_EQ(m_Console.Count("TypeStateFactory register state finish: "), 3);
}

struct Door : ParamIntState
{
    // Writes the number of arguments, not their values: ID 1 with two values gives "enter 1 2".
    void Enter(StateArgs args) override { JournalTest::Note("enter", ID(), args.size()); }
    void Exit(StateArgs args) override { JournalTest::Note("exit", ID(), args.size()); }
    void Update(StateArgs args) override { JournalTest::Note("update", ID(), args.size()); }
    void FixedUpdate(StateArgs) override {}

    ORVANE_TYPE(Door, ParamIntState)
};

struct Opened final : Door
{
    int ID() const override { return 1; }
};

/// A state of another base.
struct Alarm final : ParamIntState
{
    int ID() const override { return 9; }
    void Enter(StateArgs) override {}
    void Exit(StateArgs) override {}
    void Update(StateArgs) override { JournalTest::Note("alarm"); }
    void FixedUpdate(StateArgs) override {}
};

TEST_F(KeyedStatesTest, IntArrayMachineTakesAnyGlobalStateButChangesOnlyToItsOwn)
{
    IntStateFactory<Door>::Instance().Register(std::make_shared<Opened>());
    // The registry of ParamIntState is separate from that of Door, so the key 9 is unknown to a
    // machine over Door. As a global state Alarm is still accepted, since that only has to be a
    // ParamIntState.
    IntStateFactory<ParamIntState>::Instance().Register(std::make_shared<Alarm>());
    m_Console.Clear();
    ParamIntStateMachine<Door> doors;
    doors.SetGlobalState(std::make_shared<Alarm>());
    std::vector<Value> args{Value(1), Value(2)};
    doors.ChangeState(9, args);
    doors.ChangeState(1, args);
    // Called without arguments, so the current state sees a size of 0: "update 1 0", after the
    // note of the global Alarm.
    doors.Update();
    EXPECT_EQ(Calls(), "enter 1 2, alarm, update 1 0");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("IntStateFactory try get an invalid state: 9",
                                               "ParamIntStateMachine change state: Null->Opened"));
}

struct Gate : ParamTypeState
{
    void Enter(StateArgs args) override
    {
        JournalTest::Note("enter", StateClassName(typeid(*this)), args.size());
    }
    void Exit(StateArgs) override {}
    void Update(StateArgs) override {}
    void FixedUpdate(StateArgs) override {}
};

struct Shut final : Gate
{
};

TEST_F(KeyedStatesTest, TypeArrayMachineLogsItsOwnShape)
{
    TypeStateFactory<Gate>::Instance().Register<Shut>(std::make_shared<Shut>());
    ParamTypeStateMachine<Gate> gates;
    std::vector<Value> args(3);
    gates.ChangeState<Shut>(args);
    EXPECT_EQ(Calls(), "enter Shut 3");
    // The array form logs its own class name, without the <T1> that the one-argument machine adds.
    EXPECT_EQ(m_Console.Count("ParamTypeStateMachine change state: Null->Shut"), 1);
}

// GoogleTest builds a new fixture per test and destroys it afterwards, so this runs between tests.
// A state left behind would turn the next Register under its key into a repeat that is dropped. A
// test that fills a registry of another base needs a line here.
KeyedStatesTest::~KeyedStatesTest()
{
    IntStateFactory<Screen>::Instance().Clear();
    Walker::Factory::Instance().Clear();
    IntStateFactory<Door>::Instance().Clear();
    IntStateFactory<ParamIntState>::Instance().Clear();
    TypeStateFactory<Gate>::Instance().Clear();
}

} // namespace
} // namespace Orvane::Tests
