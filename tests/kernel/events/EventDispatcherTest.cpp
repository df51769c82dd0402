/*
 * Checks the event bus, which knows an event by name and by number. TriggerEvent calls the
 * listeners at once, while SendEvent and SendDelayEvent queue the call for a later Tick, which
 * runs the due events and then a single hook. The bus is shared by the whole process, so
 * EventBusTest initializes it before each test and shuts it down afterwards; two tests use the
 * bare JournalTest to control those steps themselves. Many tests have a listener add, remove,
 * clear or free something while a pass is running.
 */
#include "kernel/events/EventDispatcher.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/core/io/FileUtils.h"
#include "tests/kernel/events/Journal.h"

// The sanitizer runtime's allocation hook, for which GCC ships no header; weak, so that a build without the
// sanitizer links and finds it null.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name is the runtime's own.
extern "C" [[gnu::weak]] int __sanitizer_install_malloc_and_free_hooks(void (*)(const void*, std::size_t),
                                                                       void (*)(const void*));

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using Bus = EventDispatcher;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class EventBusTest : public JournalTest
{
protected:
    EventBusTest() { Bus::Initialize(); }
    ~EventBusTest() override { Bus::Exit(); }

    // Returns all the notes since the last read, so those of an earlier trigger are included if
    // nobody has read them yet.
    static std::string Tick()
    {
        Bus::Tick();
        return Calls();
    }
};

// Gives listeners an object and a method to be bound to, so a test can free the object while its
// listener is still registered.
struct Shaker : Mortal
{
    explicit Shaker(std::string label) : name(std::move(label)) {}

    void Shake(float time, const Action<>& ended) const
    {
        JournalTest::Note(name, time);
        ended();
    }

    std::string name;
};

struct Animal
{
    virtual ~Animal() = default;
    int legs = 4;
};

struct Tagged
{
    virtual ~Tagged() = default;
};

// Tagged comes first, so in the usual layout the Animal part does not start where the Cat does.
// Passing on the address of a Cat unchanged would give a wrong Animal.
struct Cat : Tagged, Animal
{
};

TEST_F(JournalTest, EventBusIgnoresAllButTheHookUntilInitialized)
{
    Bus::AddEventListener("A", Noting("lost"));
    Bus::SendEvent("A");
    EXPECT_FALSE(Bus::DefineEvent(0, "A"));
    EXPECT_FALSE(Bus::IsValidEventID(0));
    EXPECT_EQ(Bus::GetEventID("A"), -1);
    EXPECT_THAT(m_Console.Lines(), IsEmpty());
    // The calls above were ignored without a log line, but the hook needs no Initialize: it is
    // stored and the next Tick runs it.
    Bus::RegisterTick(Noting("hook"));
    Bus::Tick();

    Bus::Initialize();
    Bus::AddEventListener("A", Noting("kept"));
    // A second Initialize logs its line again and leaves the listener in place.
    Bus::Initialize();
    Bus::TriggerEvent("A");
    EXPECT_EQ(Calls(), "hook, kept");
    EXPECT_EQ(m_Console.Count("-----Event Dispatcher Initialize-----"), 2);
}

TEST_F(JournalTest, LocalSettingsBoundTheEventIdsAndExitFreesThem)
{
    ASSERT_TRUE(
        FileUtils::SaveText(SystemConfig::ConfigFile(), "<root><MaxEventCount>3</MaxEventCount></root>"));
    // The limit has to be in the settings before the bus is initialized. With 3 the last valid
    // number is 2, so A, B and C fit, and D would be number 3 and is refused.
    SystemConfig::Initialize();
    m_Console.Clear();
    Bus::Initialize();
    for (const char* name : {"A", "B", "C", "D"})
    {
        Bus::AddEventListener(name, Noting<int>(name));
        Bus::TriggerEvent(name, Bus::GetEventID(name));
    }
    EXPECT_EQ(Calls(), "A 0, B 1, C 2");
    EXPECT_THAT(m_Console.Errors(), ElementsAre("Event id 3 out of max count 3, or event name is null!"));

    // Leaves a queued event and a hook for Exit to drop. Afterwards D can be added without a new
    // Initialize and gets 0, so the old numbers are free again.
    Bus::SendEvent("A", 1);
    Bus::RegisterTick(Noting("hook"));
    Bus::Exit();
    Bus::AddEventListener("D", Noting<int>("D"));
    Bus::Tick();
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Bus::GetEventID("D"), 0);
}

TEST_F(EventBusTest, ListenersHearByNameAndByIdUntilTheyAreNamedAgain)
{
    Shaker first("first");
    Shaker second("second");
    Bus::AddEventListener(Events::CameraEvent::Shake, Action(&first, &Shaker::Shake));
    Bus::AddEventListener(Events::CameraEvent::Shake, {&second, &Shaker::Shake});
    EXPECT_EQ(m_Console.Count("Define event finished: 0 --> CameraEvent.Shake"), 1);

    Bus::TriggerEvent("CameraEvent.Shake", 1.5f, Noting("ended"));
    Bus::TriggerEvent(0, 2.5f, Action<>());
    EXPECT_EQ(Calls(), "first 1.5, ended, second 1.5, ended, first 2.5, second 2.5");

    // A listener made anew equals the one that was added if object and method are the same,
    // whichever of the two spellings was used. With both gone the event still keeps its name and
    // number.
    Bus::RemoveEventListener(Events::CameraEvent::Shake, {&first, &Shaker::Shake});
    Bus::RemoveEventListener(Events::CameraEvent::Shake, Action(&second, &Shaker::Shake));
    Bus::TriggerEvent(Events::CameraEvent::Shake, 1.5f, Action<>());
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Bus::GetEventID("CameraEvent.Shake"), 0);
    EXPECT_EQ(Bus::GetEventName(0), "CameraEvent.Shake");
}

TEST_F(EventBusTest, DefinitionsAreCheckedAndAutomaticIdsFollowTheHighest)
{
    ASSERT_TRUE(Bus::DefineEvent(10, "A"));
    const struct
    {
        int id;
        const char* name;
        const char* error;
    } cases[] = {
        {-1, "B", "Event id -1 out of max count 1000, or event name is null!"},
        {1000, "B", "Event id 1000 out of max count 1000, or event name is null!"},
        {5, "", "Event id 5 out of max count 1000, or event name is null!"},
        {10, "B", "Repeat define event id=10 name=B"},
        {20, "A", "Repeat define event id=20 name=A"},
    };
    // A refused definition reserves nothing: B is turned down three times and is still free below,
    // and number 20 stays without a name.
    for (const auto& [id, name, error] : cases)
    {
        m_Console.Clear();
        EXPECT_FALSE(Bus::DefineEvent(id, name));
        EXPECT_THAT(m_Console.Errors(), ElementsAre(error));
    }

    EXPECT_EQ(Bus::GetEventName(20), "");
    EXPECT_TRUE(Bus::DefineEvent(2, "C"));
    Bus::AddEventListener("B", Noting("b"));
    // Automatic numbers go on from the highest in use, 10 + 1, and do not fill a gap such as 3,
    // although C with its 2 was defined last.
    EXPECT_EQ(Bus::GetEventID("B"), 11);
    EXPECT_EQ(Bus::GetCurrentMaxEventID(), 11);
}

TEST_F(EventBusTest, RefusalsAreSilentByNameAndLoggedById)
{
    Bus::AddEventListener("A", Noting("plain"));
    Bus::AddEventListener("A", Noting<int>("refused"));
    Bus::AddEventListener("B", nullptr);
    Bus::AddEventListener("", Noting("nameless"));
    Bus::TriggerEvent(-1);
    Bus::SendEvent(1000);
    // Only A was defined, as number 0. The null listener and the empty name used up no number.
    EXPECT_EQ(Bus::GetCurrentMaxEventID(), 0);

    Bus::AddEventListener(0, Noting<int>("refused"));
    Bus::AddEventListener(0, Action<>());
    Bus::RemoveEventListener(1000, Noting("plain"));
    // Number 1 lies within the limit but has no definition, which gives another message than 1000
    // does.
    Bus::AddEventListener(1, Noting("plain"));
    Bus::TriggerEvent("A");
    EXPECT_EQ(Calls(), "plain");
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("Event( 0 ) listener<T1> add type mismatch: src=Action<> dest=Action<int>",
                            "Invalid event id 0, or listener is null!",
                            "Invalid event id 1000, or listener is null!",
                            "Event definition does not exist: id = 1"));
}

TEST_F(EventBusTest, DormantNameIsReachedOnlyByIdUntilAnAddByName)
{
    const Action<> gone = Noting("gone");
    Bus::AddEventListener("A", gone);
    Bus::RemoveEventListener("A", gone);
    Bus::AddEventListener(0, Noting<int>("byId"));
    // Once the last listener added by name is gone, the name reaches no one, although a listener
    // sits at its number. The 2 sent next is lost too and does not turn up at the tick below.
    Bus::TriggerEvent("A", 1);
    Bus::SendEvent("A", 2);
    Bus::TriggerEvent(0, 3);

    // The type does not fit the listener that takes an int, so nothing is added, but the attempt
    // makes the name reachable again under its old number.
    Bus::AddEventListener("A", Noting("refused, but wakes the name"));
    Bus::TriggerEvent("A", 4);
    EXPECT_EQ(Tick(), "byId 3, byId 4");
    EXPECT_EQ(m_Console.Count("Define event finished"), 1);
}

TEST_F(EventBusTest, FailingAndMistypedListenersAreLoggedOneByOne)
{
    Bus::AddEventListener("A", Noting<int>("first"));
    Bus::AddEventListener("A", Action<int>([](int) { throw std::runtime_error("broken"); }));
    Bus::AddEventListener("A", Noting<int>("third"));
    Bus::TriggerEvent(0, 5);
    EXPECT_THAT(m_Console.Errors(), ElementsAre(StartsWith("Event( 0 ) listener<T1> trigger exception: ")));

    // A mismatch is logged once for each listener, hence the 3. Numbers are not converted either:
    // the unsigned 5 of the next call does not reach a listener for int.
    Bus::TriggerEvent(0);
    Bus::TriggerEvent(0, 5u);
    EXPECT_EQ(m_Console.Count("Event( 0 ) listener trigger error: types of parameters are not match."), 3);
    EXPECT_EQ(m_Console.Count("Event( 0 ) listener<T1> trigger error: types of parameters are not match."),
              3);
    EXPECT_EQ(Calls(), "first 5, third 5");
}

TEST_F(EventBusTest, EightArgumentsArriveInOrderAtOnceAndQueued)
{
    Bus::AddEventListener("A",
                          Noting<int, float, const std::string&, bool, char, double, unsigned, long>("a"));
    Bus::AddEventListener(
        "A", Noting<const int&, float, std::string_view, bool, char, double, unsigned, long>("b"));
    const std::string expected = "a 1 2.5 three true 5 6.5 7 8, b 1 2.5 three true 5 6.5 7 8";

    Bus::TriggerEvent("A", 1, 2.5f, "three", true, '5', 6.5, 7u, 8L);
    EXPECT_EQ(Calls(), expected);
    // The string behind the view is destroyed at the end of this statement and the listeners run
    // at the tick, so the queue must hold the text itself.
    Bus::SendEvent("A", 1, 2.5f, std::string_view(std::string("three")), true, '5', 6.5, 7u, 8L);
    EXPECT_EQ(Tick(), expected);
}

TEST_F(EventBusTest, ObjectsReachListenersOfTheirBaseClasses)
{
    const auto cat = std::make_shared<Cat>();
    std::shared_ptr<const Animal> kept;
    Bus::AddEventListener(
        "Pointer", Action<Animal*>([](Animal* animal) { Note("pointer", animal ? animal->legs : 0); }));
    Bus::AddEventListener("Value",
                          Action<const Animal&>([](const Animal& animal) { Note("value", animal.legs); }));
    Bus::AddEventListener("Shared",
                          Action<std::shared_ptr<const Animal>>([&](auto animal) { kept = animal; }));

    Bus::TriggerEvent("Pointer", cat.get());
    Bus::TriggerEvent("Pointer", static_cast<Cat*>(nullptr));
    Bus::TriggerEvent("Value", *cat);
    Bus::TriggerEvent("Shared", cat);
    EXPECT_EQ(Calls(), "pointer 4, pointer 0, value 4");
    EXPECT_EQ(kept, cat);
    // The test's own pointer and the kept one are the only owners left, so the bus holds on to no
    // copy after the call.
    EXPECT_EQ(cat.use_count(), 2);

    // The object is a Cat and so an Animal, but the declared type Tagged* decides. The next two
    // fail because a shared pointer is not taken for an object, nor a plain pointer for a shared
    // one.
    Bus::TriggerEvent("Pointer", static_cast<Tagged*>(cat.get()));
    Bus::TriggerEvent("Value", std::shared_ptr<Cat>());
    Bus::TriggerEvent("Shared", cat.get());
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(m_Console.Count("types of parameters are not match."), 3);
}

TEST_F(EventBusTest, SceneObjectTravelsAsAHandleOrAsAPointer)
{
    const Ref<SceneObject> door = SceneObject::Create("Door");
    Bus::AddEventListener("A", Action<Ref<Object>>([&](auto object) { Note("door", object == door); }));
    Bus::TriggerEvent("A", door);
    // A plain pointer also reaches a listener that takes a handle, and the handle it gets equals
    // the original.
    Bus::TriggerEvent("A", door.Get());
    Bus::TriggerEvent("A", SceneObject::Create("Wall"));
    EXPECT_EQ(Calls(), "door true, door true, door false");
}

TEST_F(EventBusTest, TriggerByNameAllocatesNothing)
{
    if (!__sanitizer_install_malloc_and_free_hooks)
        GTEST_SKIP() << "Allocations are counted through the sanitizer.";

    // Static, because the hook is a plain function that cannot capture a local and the test does
    // not take it out again. One counter per thread keeps allocations of other threads out of the
    // count.
    static thread_local int allocations = 0;
    int sum = 0;
    __sanitizer_install_malloc_and_free_hooks([](const void*, std::size_t) { ++allocations; },
                                              [](const void*) {});
    // Adds to a number instead of writing a note, which could allocate and spoil the count.
    Bus::AddEventListener(Events::GuideEvent::ShowGuide, Action<int>([&](int value) { sum += value; }));
    // Adding a listener must have allocated, which proves that the hook counts; otherwise the 0
    // expected below would mean nothing. The exchange also resets the counter.
    ASSERT_GT(std::exchange(allocations, 0), 0);

    Bus::TriggerEvent(Events::GuideEvent::ShowGuide, 3);
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(sum, 3);
}

TEST_F(EventBusTest, PassKeepsTheListenersAndArgumentsItBeganWith)
{
    int value = 1;
    const Action<int> twice = Noting<int>("twice");
    const Action<int> removed = Noting<int>("removed");
    Bus::AddEventListener("A", twice);
    Bus::AddEventListener("A", Action<int>([&](int) {
                              // Changes the caller's variable and, in the next two lines, the list
                              // itself. The rest of this pass still hears 1, still calls the
                              // removed listener and does not yet call the added one.
                              ++value;
                              Bus::RemoveEventListener("A", removed);
                              Bus::AddEventListener("A", Noting<int>("added"));
                          }));
    Bus::AddEventListener("A", twice);
    Bus::AddEventListener("A", removed);

    Bus::TriggerEvent("A", value);
    EXPECT_EQ(Calls(), "twice 1, twice 1, removed 1");
    // Takes away only one of the two equal entries. The next pass hears one added listener, as the
    // one it adds itself has to wait for a later pass.
    Bus::RemoveEventListener("A", twice);
    Bus::TriggerEvent("A", value);
    EXPECT_EQ(Calls(), "twice 2, added 2");
}

TEST_F(EventBusTest, PassSurvivesAClearAndSkipsFreedTargets)
{
    auto doomed = std::make_unique<Shaker>("doomed");
    Bus::AddEventListener("A", Action<float, Action<>>([&](float, auto) {
                              // Frees the target of the next listener, and the clear then drops
                              // the whole list with the running listener in it. The freed target
                              // is skipped, while the last listener owns its object and is still
                              // heard in this pass.
                              doomed.reset();
                              Bus::Clear();
                          }));
    Bus::AddEventListener("A", {doomed.get(), &Shaker::Shake});
    Bus::AddEventListener("A", {std::make_shared<Shaker>("owned"), &Shaker::Shake});

    Bus::TriggerEvent("A", 1.5f, Action<>());
    Bus::TriggerEvent("A", 2.5f, Action<>());
    EXPECT_EQ(Calls(), "owned 1.5");
}

TEST_F(EventBusTest, DelayedEventFiresAfterItsDelayAndBeforeTheHook)
{
    Bus::AddEventListener(Events::GuideEvent::ShowGuide, Noting<int>("guide"));
    Bus::RegisterTick(Noting("replaced"));
    Bus::RegisterTick(Noting("hook"));
    Bus::SendDelayEvent("GuideEvent.ShowGuide", 3, 42);
    Bus::SendEvent("GuideEvent.ShowGuide", 7);
    // A delay is the number of ticks to let pass first: with 3 the event fires at the fourth tick,
    // and without a delay at the first. The second hook has replaced the first one and runs after
    // the events.
    for (const char* expected : {"guide 7, hook", "hook", "hook", "guide 42, hook", "hook"})
        EXPECT_EQ(Tick(), expected);
}

TEST_F(EventBusTest, EventSentDuringATickWaitsAheadOfThoseCarriedLater)
{
    // A negative delay means the next tick, not the one that is running.
    Bus::AddEventListener("X", Action<>([] { Bus::SendDelayEvent("Note", -5, "y"); }));
    // Defined without a listener, so that z can be queued before there is one. Who hears an event
    // is settled when it is delivered, not when it is sent.
    Bus::DefineEvent(1, "Note");
    Bus::SendEvent("X");
    Bus::SendDelayEvent("Note", 1, "z");
    Bus::AddEventListener("Note", Noting<std::string>("note"));
    EXPECT_EQ(Tick(), "");
    // The first tick queued y while it ran and carried z over behind it, so y comes first although
    // z was sent earlier.
    EXPECT_EQ(Tick(), "note y, note z");
}

TEST_F(EventBusTest, ClearFromAListenerEndsTheTickAndKeepsLaterSends)
{
    Bus::AddEventListener("A", Action<const std::string&>([](const std::string& text) {
                              // Drops the running listener, the carried event and the one still to
                              // come in this tick. The text is read afterwards, so the argument
                              // has to outlive the clear. What is sent from here on is kept for
                              // the next tick.
                              Bus::Clear();
                              Bus::AddEventListener("B", Noting("b"));
                              Bus::SendEvent("B");
                              Note(text);
                          }));
    Bus::SendDelayEvent("A", 1, "carried");
    Bus::SendEvent("A", "a text too long to be stored inline");
    Bus::SendEvent("A", "dropped");
    EXPECT_EQ(Tick(), "a text too long to be stored inline");
    EXPECT_EQ(Tick(), "b");
}

TEST_F(EventBusTest, HookMayClearItselfAndItsErrorsReachTheCaller)
{
    Bus::RegisterTick([text = std::string("a text too long to be stored inline")] {
        // Drops the hook while it runs, and its captured text is still needed for the exception. A
        // listener's exception is logged, but this one leaves Tick.
        Bus::UnregisterTick();
        throw std::runtime_error(text);
    });
    EXPECT_THROW(Bus::Tick(), std::runtime_error);
    EXPECT_NO_THROW(Bus::Tick());
}

} // namespace
} // namespace Orvane::Tests
