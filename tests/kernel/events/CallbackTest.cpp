/*
 * Checks callbacks that are found by number: listeners join an id, and a trigger hands them its
 * arguments. A CallbackParameter stores arguments and a router, to be fired later. Noting makes a
 * listener that writes its label and arguments to the journal, and Calls returns what was written
 * since it was last read. Some listeners change the dispatcher or parameter that is calling them.
 */
#include "kernel/events/callbacks/CallbackDispatcher.h"
#include "kernel/events/callbacks/CallbackParameter.h"
#include "tests/kernel/events/Journal.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using CallbackTest = JournalTest;
using testing::ElementsAre;
using testing::StartsWith;

TEST_F(CallbackTest, IdKeepsOneSignatureUntilItsLastListenerLeaves)
{
    const Action<int, std::string> first = [](int number, const std::string& text) {
        Note("first", number, text);
        // Thrown after the note, so the journal shows that this listener ran; the second one must
        // be heard all the same.
        throw std::runtime_error("broken");
    };
    const auto second = Noting<int, const std::string&>("second");
    CallbackDispatcher::AddListener(7, first);
    CallbackDispatcher::AddListener(7, second);
    // The id already takes a number and a text, so a listener without arguments is refused, and id
    // 0 accepts none. Neither is logged. The second listener got in although it takes its text by
    // reference.
    CallbackDispatcher::AddListener(7, Noting("refused"));
    CallbackDispatcher::AddListener(0, second);
    EXPECT_THAT(m_Console.Lines(), ElementsAre("Define callback finished: 7"));

    CallbackDispatcher::Trigger(7, 3, "x");
    CallbackDispatcher::Trigger(0, 3, "x");
    EXPECT_EQ(Calls(), "first 3 x, second 3 x");
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(StartsWith("Callback( 7 ) listener<T1, T2> trigger exception: ")));

    CallbackDispatcher::RemoveListener(7, first);
    CallbackDispatcher::RemoveListener(7, second);
    // With its last listener gone the id has lost its signature, so one without arguments is
    // accepted and the id is defined a second time.
    CallbackDispatcher::AddListener(7, Noting("plain"));
    CallbackDispatcher::Trigger(7);
    EXPECT_EQ(Calls(), "plain");
    EXPECT_EQ(m_Console.Count("Define callback finished: 7"), 2);
}

TEST_F(CallbackTest, ArgumentIsNotConvertedToABaseClass)
{
    std::runtime_error error("derived");
    CallbackDispatcher::AddListener(1,
                                    Action<const std::exception*>([](auto* heard) { Note(heard->what()); }));
    // The type runtime_error* is not turned into that of its base. After the cast below the call
    // goes through, even though the listener asks for a const object.
    CallbackDispatcher::Trigger(1, &error);
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("Callback( 1 ) listener<T1> trigger error: types of parameters are not match."));

    CallbackDispatcher::Trigger(1, static_cast<std::exception*>(&error));
    EXPECT_EQ(Calls(), "derived");
}

TEST_F(CallbackTest, ExitFromAListenerLetsThePassFinishAndDropsTheHook)
{
    CallbackDispatcher::AddListener(1, Action<>(&CallbackDispatcher::Exit));
    CallbackDispatcher::AddListener(1, Noting("after"));
    // The name belongs to the hook, which Exit drops during the trigger. Reading it afterwards
    // needs the hook to be kept until it returns.
    CallbackDispatcher::RegisterTick([name = std::string("the hook, which is still running")] {
        CallbackDispatcher::Trigger(1);
        Note(name);
    });

    CallbackDispatcher::Tick();
    CallbackDispatcher::Tick();
    CallbackDispatcher::Trigger(1);
    EXPECT_EQ(Calls(), "after, the hook, which is still running");
}

TEST_F(CallbackTest, ParameterFiresOncePerBindingAndKeepsItsArgumentsUntilCleared)
{
    const auto router = std::make_shared<CallbackRouter>(1);
    router->AddListener(Noting<int, float>("a"));
    router->AddListener(Noting<int, float>("b"));
    CallbackParameter<int, float> parameter;
    // Arguments are numbered from 1.
    parameter.SetArg<1>(5);
    parameter.SetArg<2>(1.5f);
    parameter.SetRouter(router);
    parameter.Trigger();
    // One trigger uses up the binding, so this does nothing until SetRouter is called again. The
    // arguments stay until Clear sets them back to 0.
    parameter.Trigger();
    EXPECT_EQ(Calls(), "a 5 1.5, b 5 1.5");

    parameter.SetRouter(router);
    parameter.Trigger();
    parameter.Clear();
    parameter.SetRouter(router);
    parameter.Trigger();
    EXPECT_EQ(Calls(), "a 5 1.5, b 5 1.5, a 0 0, b 0 0");
}

TEST_F(CallbackTest, BindingMadeWhileAParameterFiresIsUndone)
{
    CallbackParameter<> parameter;
    const auto other = std::make_shared<CallbackRouter>(2);
    other->AddListener(Noting("other"));
    auto router = std::make_shared<CallbackRouter>(1);
    router->AddListener(Action<>([&] { parameter.SetRouter(other); }));
    router->AddListener(Noting("after"));
    // Hands over the only reference to the router. Its first listener then binds the other one, so
    // the running router must be kept until its last listener was heard. The new binding is
    // dropped at the end, and the second trigger finds none.
    parameter.SetRouter(std::move(router));

    parameter.Trigger();
    parameter.Trigger();
    EXPECT_EQ(Calls(), "after");
}

} // namespace
} // namespace Orvane::Tests
