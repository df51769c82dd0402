/*
 * Checks how delegates compare, how they behave when their target dies, and how events and posted
 * actions cope with changes made while they run. Counter stands in as the target whose total shows
 * which calls arrived. The last test posts from a second thread and runs the actions on the main
 * one.
 */
#include "engine/base/Event.h"
#include "engine/base/MainThread.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvane::Engine
{
namespace
{

using testing::ElementsAre;

struct Counter : Mortal
{
    void Add(int amount) { total += amount; }
    void Subtract(int amount) { total -= amount; }

    // Removes itself from the event that is calling it, so source must be set before the event is
    // raised.
    void AddOnce(int amount)
    {
        total += amount;
        source->Remove({this, &Counter::AddOnce});
    }

    int total = 0;
    Event<int>* source = nullptr;
};

void Ignore(int) {}

TEST(ActionTest, DelegatesAreEqualByTargetAndFunction)
{
    Counter first;
    Counter second;
    const auto shared = std::make_shared<Counter>();
    const auto body = [](int) {};
    const Action<int> lambda = body;

    EXPECT_EQ(Action(&first, &Counter::Add), Action(&first, &Counter::Add));
    EXPECT_NE(Action(&first, &Counter::Add), Action(&second, &Counter::Add));
    EXPECT_NE(Action(&first, &Counter::Add), Action(&first, &Counter::Subtract));
    EXPECT_EQ(Action(shared, &Counter::Add), Action(shared.get(), &Counter::Add));
    EXPECT_EQ(Action(Ignore), Action(&Ignore));
    // Lambdas have no identity to compare, so a copy of the delegate is equal to it while a new
    // one made from the same lambda is not.
    EXPECT_EQ(lambda, Action<int>(lambda));
    EXPECT_NE(lambda, Action<int>(body));
}

TEST(ActionTest, DelegateOfADeadObjectDoesNothingAndIsNotItsSuccessors)
{
    std::optional<Counter> counter(std::in_place);
    const Action<int> method(&*counter, &Counter::Add);
    const Action<int> lambda(&*counter, [&](int amount) { counter->Add(amount); });

    // Puts a new Counter at the very address of the old one, so the address alone cannot show that
    // the target is gone. Had either delegate run, the new total would not be 0.
    counter.emplace();
    method(1);
    lambda(1);

    EXPECT_EQ(counter->total, 0);
    EXPECT_NE(method, Action(&*counter, &Counter::Add));
}

TEST(ActionTest, CalleeMayDropItsOwnDelegate)
{
    std::string seen;
    Action<> action;
    action = [&, text = std::string(100, 'x')] {
        // Drops the delegate while its own body is running. The captured text is read afterwards,
        // and at 100 characters it is too long to sit inside the string object, so a closure freed
        // too early would lose it.
        action = nullptr;
        seen = text;
    };
    action();
    EXPECT_EQ(seen, std::string(100, 'x'));
}

TEST(EventTest, ListenerIsRemovedByNamingItAgainAlsoFromInsideTheCall)
{
    Event<int> event;
    Counter once;
    Counter twice;
    once.source = &event;
    event.Add({&once, &Counter::AddOnce});
    event.Add({&twice, &Counter::Add});
    event.Add({&twice, &Counter::Add});

    // The method added twice is called twice, for 2. Removing it takes away one of the two, so the
    // next pass adds 10 once and makes 12.
    event.Raise(1);
    event.Remove({&twice, &Counter::Add});
    event.Raise(10);

    EXPECT_EQ(once.total, 1);
    EXPECT_EQ(twice.total, 12);
}

TEST(EventTest, PassSurvivesTheDestructionOfItsEvent)
{
    auto event = std::make_unique<Event<std::string>>();
    std::string heard;
    // Destroys the event in the middle of its pass; the second listener must still be called.
    event->Add([&](const std::string&) { event.reset(); });
    event->Add([&](const std::string& text) { heard = text; });
    event->Raise("last words");
    EXPECT_EQ(heard, "last words");
}

TEST(MainThreadTest, PostedActionsRunInOrderPastOneThatThrows)
{
    const Tests::ConsoleCapture console;
    std::vector<int> order;
    std::jthread([&] {
        Console::Error("not announced");
        MainThread::Post([&] { order.push_back(MainThread::IsCurrent() ? 1 : -1); });
        MainThread::Post([] { throw std::runtime_error("broken"); });
        // An action posted while the posted ones run waits for the next RunPosted(), which is why
        // 2 is missing after the first.
        MainThread::Post([&] { MainThread::Post([&] { order.push_back(2); }); });
    }).join();

    MainThread::RunPosted();
    EXPECT_THAT(order, ElementsAre(1));
    MainThread::RunPosted();
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_THAT(console.Lines(), ElementsAre("std::runtime_error: broken"));
}

} // namespace
} // namespace Orvane::Engine
