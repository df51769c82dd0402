/*
 * Drives the behaviour managers, which call a registered object by id or by class, through small
 * behaviours that write their calls to a journal. A test registers them in the manager's factory,
 * calls the manager's static functions, and compares the journal, read through Calls, and the log
 * with what it expects. Some behaviours unregister themselves or each other while they run, which
 * checks that the manager keeps an object alive until the call is over.
 */
#include "kernel/events/behaviors/Behavior.h"

#include "kernel/events/behaviors/TickBehavior.h"
#include "kernel/events/behaviors/TypeBehavior.h"
#include "tests/kernel/events/Journal.h"

#include <stdexcept>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using BehaviorTest = JournalTest;
using testing::ElementsAre;

enum class Kind
{
    X,
};
// Gives X its name in log messages. A value outside the list, such as 99 below, is printed as a
// number.
ORVANE_ENUM(Kind, X)

using Towers = BehaviorManager<Kind, int, float, bool, char, unsigned, const std::string&>;

// Notes the six arguments of Begin, Tick and End, which all differ in type, so one that is lost or
// swapped shows in the journal.
struct Tower final : Towers::Base
{
    explicit Tower(std::string label) : Behavior(Kind::X), name(std::move(label)) {}

    void Initialize() override { JournalTest::Note(name, "initialize"); }
    void Exit() override { JournalTest::Note(name, "exit"); }

    void Begin(int a, float b, bool c, char d, unsigned e, const std::string& f) override
    {
        JournalTest::Note(name, "begin", a, b, c, d, e, f);
    }

    void Tick(int a, float b, bool c, char d, unsigned e, const std::string& f) override
    {
        JournalTest::Note(name, "tick", a, b, c, d, e, f);
    }

    void End(int a, float b, bool c, char d, unsigned e, const std::string& f) override
    {
        JournalTest::Note(name, "end", a, b, c, d, e, f);
    }

    std::string name;
};

/// Each operation removes it from its factory, and goes on to use it.
struct Quitter final : TickBehavior<int>
{
    using Factory = TickBehaviorManager<int>::Factory;

    Quitter() : TickBehavior(1) {}

    void Exit() override { JournalTest::Note("exit", ID()); }
    void Behavior() override { Clear("call"); }
    void Trigger() override { Clear("trigger"); }

    void Tick() override
    {
        // Unregistering calls Exit, so exit is noted before tick. Clear, which the other two
        // operations use, drops the behaviour without Exit.
        Factory::Instance().UnregisterBehavior(Factory::Instance().GetBehavior(ID()));
        JournalTest::Note("tick", ID());
    }

    // ID is read after the factory has let go of the object, which is valid only while the manager
    // holds a reference of its own for the length of the call.
    void Clear(const char* operation) const
    {
        Factory::Instance().Clear();
        JournalTest::Note(operation, ID());
    }
};

using Nested = BehaviorManager<int, int>;

/// Counts the living. `Begin` ticks the behaviour of its argument, whose `Tick` removes its caller and
/// itself; `End` removes itself and throws.
struct Watched final : Nested::Base
{
    explicit Watched(int id) : Behavior(id) { ++living; }
    // A copy would skip the counting constructor and still lower the count when destroyed, so
    // copies are ruled out.
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    ~Watched() override { --living; }

    void Begin(int other) override
    {
        // Passes its own id along, so the ticked behaviour knows which caller to remove.
        Nested::Tick(other, ID());
        // Both this object and the other one are unregistered by now, yet the count still has to
        // include them.
        JournalTest::Note("begin", ID(), living);
    }

    void Tick(int caller) override
    {
        Remove(caller);
        Remove(ID());
        JournalTest::Note("tick", ID(), living);
    }

    void End(int /*unused*/) override
    {
        Remove(ID());
        // Thrown after the removal, so the object must also be freed when the call ends in an
        // exception.
        throw std::runtime_error("end");
    }

    static void Remove(int id)
    {
        auto& factory = Nested::Factory::Instance();
        factory.UnregisterBehavior(factory.GetBehavior(id));
    }

    inline static int living = 0;
};

using Counters = TypeBehaviorManager<int>;

struct Foo final : TypeBehavior<int>
{
    void Initialize() override { JournalTest::Note("initialize"); }
    void Exit() override { JournalTest::Note("exit"); }
    void Trigger(int value) override { JournalTest::Note("foo", value); }
};

struct Bar final : TypeBehavior<int>
{
    void Trigger(int value) override
    {
        // The offset is read after this, from an object that its factory has already dropped.
        Counters::Factory::Instance().Unregister<Bar>();
        JournalTest::Note("bar", value + offset);
    }

    int offset = 1;
};

TEST_F(BehaviorTest, RegisteredBehaviorGetsEveryOperationWithItsArguments)
{
    const auto tower = std::make_shared<Tower>("a");
    Towers::Factory::Instance().RegisterBehavior(tower);
    Towers::Begin(Kind::X, 1, 2.5f, true, '4', 5, "six");
    Towers::Tick(Kind::X, 2, 2.5f, true, '4', 5, "six");
    Towers::End(Kind::X, 3, 2.5f, true, '4', 5, "six");
    Towers::Factory::Instance().UnregisterBehavior(tower);
    // For an id that was removed, or was never registered, the call is logged and nothing runs.
    Towers::End(Kind::X, 1, 2.5f, true, '4', 5, "six");
    Towers::End(Kind{99}, 1, 2.5f, true, '4', 5, "six");

    EXPECT_EQ(Calls(), "a initialize, a begin 1 2.5 true 4 5 six, a tick 2 2.5 true 4 5 six, "
                       "a end 3 2.5 true 4 5 six, a exit");
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("BehaviorManager<I, T1, T2, T3, T4, T5, T6> end an unregistered behavior: X",
                            "BehaviorManager<I, T1, T2, T3, T4, T5, T6> end an unregistered behavior: 99"));
}

TEST_F(BehaviorTest, FirstBehaviorKeepsItsIdAndTheOnePassedInIsExited)
{
    auto& factory = Towers::Factory::Instance();
    const auto first = std::make_shared<Tower>("first");
    const auto second = std::make_shared<Tower>("second");
    // The null pointer is passed over without a log line. The second tower finds its id taken and
    // is ignored, so it gets no Initialize.
    for (const auto& tower : {std::shared_ptr<Tower>(), first, second})
        factory.RegisterBehavior(tower);
    EXPECT_EQ(factory.GetBehavior(Kind::X), first);

    // Removal goes by id but exits the object handed in: second takes away the entry that first
    // holds and is exited itself, after which first has no entry left and gets no Exit.
    for (const auto& tower : {std::shared_ptr<Tower>(), second, first})
        factory.UnregisterBehavior(tower);
    EXPECT_EQ(Calls(), "first initialize, second exit");
    EXPECT_TRUE(m_Console.Lines().empty());
}

TEST_F(BehaviorTest, BehaviorMayRemoveItselfWhileItRuns)
{
    using Manager = TickBehaviorManager<int>;
    for (const auto operation : {&Manager::Behavior, &Manager::Trigger, &Manager::Tick})
    {
        // The factory receives the only reference, so the behaviour would be freed in the middle
        // of its own call if the manager did not hold it as well.
        Manager::Factory::Instance().RegisterBehavior(std::make_shared<Quitter>());
        operation(1);
        // Finds nothing registered any more, which gives one error for each operation.
        operation(1);
    }
    EXPECT_EQ(Calls(), "call 1, trigger 1, exit 1, tick 1");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("TickBehaviorManager<I> call an unregistered behavior: 1",
                                                "TickBehaviorManager<I> trigger an unregistered behavior: 1",
                                                "TickBehaviorManager<I> tick an unregistered behavior: 1"));
}

TEST_F(BehaviorTest, BehaviorsRemovedDuringCallsLiveUntilTheOutermostCallReturns)
{
    for (const int id : {1, 2, 3})
        Nested::Factory::Instance().RegisterBehavior(std::make_shared<Watched>(id));

    // Behaviour 1 begins and ticks 2, which removes both. The two notes still count 3 living, so
    // nothing was freed inside the calls; once Begin has returned, 1 and 2 are gone and only 3 is
    // left.
    Nested::Begin(1, 2);
    EXPECT_EQ(Watched::living, 1);
    EXPECT_THROW(Nested::End(3, 0), std::runtime_error);
    EXPECT_EQ(Watched::living, 0);
    Nested::Begin(1, 2);

    EXPECT_EQ(Calls(), "tick 2 3, begin 1 3");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("BehaviorManager<I, T1> begin an unregistered behavior: 1"));
}

TEST_F(BehaviorTest, TypeBehaviorIsTriggeredByItsClassUntilUnregistered)
{
    auto& factory = Counters::Factory::Instance();
    const auto foo = std::make_shared<Foo>();
    std::shared_ptr<Foo> triggered;
    factory.Register<Foo>(foo);
    // The repeat is logged and foo stays registered; the newcomer gets no Initialize.
    factory.Register<Foo>(std::make_shared<Foo>());
    Counters::Trigger<Foo>(4);
    EXPECT_TRUE(Counters::Trigger<Foo>(5, triggered));
    EXPECT_EQ(triggered, foo);

    factory.Unregister<Foo>();
    factory.Unregister<Foo>();
    EXPECT_FALSE(Counters::Trigger<Foo>(6, triggered));
    // A failed trigger also empties the pointer, which still held foo from the call before.
    EXPECT_FALSE(triggered);
    EXPECT_EQ(Calls(), "initialize, foo 4, foo 5, exit");
    EXPECT_THAT(m_Console.Lines(), ElementsAre("TypeBehaviorFactory register behavior finish: Foo",
                                               "TypeBehaviorFactory repeat register behavior: Foo",
                                               "TypeBehaviorFactory unregister behavior: Foo",
                                               "TypeBehaviorFactory try get an invalid behavior: Foo"));
}

TEST_F(BehaviorTest, TypeBehaviorUnderAForeignKeyIsNotTriggered)
{
    auto& factory = Counters::Factory::Instance();
    // Stores a Bar under the key of Foo. The lookup has to check the class of what it finds, since
    // treating the entry as a Foo would use the wrong type.
    factory.Register(&TypeOf<Foo>(), std::make_shared<Bar>());
    Counters::Trigger<Foo>(1);
    EXPECT_FALSE(factory.Get<Foo>());
    EXPECT_EQ(Calls(), "");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("TypeBehaviorFactory get an invalid behavior: Foo"));
}

TEST_F(BehaviorTest, TypeBehaviorMayUnregisterItselfWhileItRuns)
{
    Counters::Factory::Instance().Register<Bar>(std::make_shared<Bar>());
    // Bar has no other owner and unregisters itself first, so reading its offset for 1 + 1 = 2
    // needs the object to be still alive. The second trigger finds nobody.
    Counters::Trigger<Bar>(1);
    Counters::Trigger<Bar>(2);
    EXPECT_EQ(Calls(), "bar 2");
}

} // namespace
} // namespace Orvane::Tests
