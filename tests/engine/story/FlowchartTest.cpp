/*
 * Runs commands through a flowchart, replaces variables in text and types text into a label frame
 * by frame. The command tests put small logging commands on one scene object, let the flowchart
 * walk them and compare the shared log with the expected order. The writer test drives a coroutine
 * with steps of fixed length, so the text after each step can be predicted.
 */
#include "engine/story/Flowchart.h"
#include "engine/story/Writer.h"
#include "engine/ui/TextLabel.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

/// Notes its entry in a shared log and, unless it waits, goes on at once.
class Note final : public Command
{
public:
    std::string text;
    bool waits = false;
    // Must be set before the command is entered, stopped or reset, because those hooks write
    // through it at once. Add points it at the fixture's log, which the fixture keeps owning.
    std::vector<std::string>* log = nullptr;

    std::string GetSummary() const override { return text; }

private:
    void OnEnter() override
    {
        log->push_back(text);
        // Without this call the flowchart stays on the command until somebody calls Continue from
        // outside, which is how the tests hold a run halfway.
        if (!waits)
            Continue();
    }
    void OnReset() override { log->push_back("reset " + text); }
    void OnStopExecuting() override { log->push_back("stopped " + text); }

    ORVANE_TYPE(Note, Command, text, waits)
};

class FlowchartTest : public Tests::SceneTest
{
protected:
    Ref<Note> Add(std::string text, bool waits = false)
    {
        const Ref<Note> note = m_Object->AddComponent<Note>();
        note->text = std::move(text);
        note->waits = waits;
        note->log = &m_Log;
        return note;
    }

    Ref<SceneObject> m_Object = SceneObject::Create("Story");
    std::vector<std::string> m_Log;
};

TEST_F(FlowchartTest, CommandsRunInOrderAndAWaitingOneHoldsTheRest)
{
    Add("a");
    const Ref<Note> wait = Add("b", true);
    Add("skipped")->SetEnabled(false);
    Add("c");
    // Added after the commands, yet it finds those already on the object; the second one has item
    // id 2.
    const Ref<Flowchart> flowchart = m_Object->AddComponent<Flowchart>();
    int completed = 0;
    flowchart->Completed().Add([&] { ++completed; });
    EXPECT_EQ(wait->ItemId(), 2);

    flowchart->Execute();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(flowchart->RunningCommand(), Ref<Command>(wait));
    // The new command joins the end of the list while b is running. Its Continue must not move the
    // run on, but x is still reached later, after c.
    Add("x")->Continue();
    EXPECT_EQ(m_Log.size(), 2u) << "a command that is not running cannot continue";

    wait->Continue();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a", "b", "c", "x"}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(flowchart->IsExecuting());

    m_Log.clear();
    flowchart->Execute();
    // Stopping tells the running command alone and does not raise Completed, so the count stays at
    // 1. The reset afterwards reaches the disabled command too.
    flowchart->Stop();
    flowchart->Reset();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"a", "b", "stopped b", "reset a", "reset b", "reset skipped",
                                               "reset c", "reset x"}));
    EXPECT_EQ(completed, 1);
}

TEST_F(FlowchartTest, VariablesAndTheirSubstitutionAcrossFlowcharts)
{
    const Ref<Flowchart> flowchart = m_Object->AddComponent<Flowchart>();
    // The value holds a variable itself. The flowchart replaces one level and leaves {$title}
    // standing, along with unknown names and an unclosed brace; the substituter goes on to "Miss
    // Lin".
    flowchart->SetVariable("who", "{$title} Lin");
    flowchart->SetVariable("title", "Miss");
    EXPECT_EQ(flowchart->SubstituteVariables("Hello {$who}, {$nobody} {$"),
              "Hello {$title} Lin, {$nobody} {$");
    EXPECT_EQ(StringSubstituter(5).SubstituteStrings("Hello {$who}"), "Hello Miss Lin");
}

TEST_F(FlowchartTest, AWriterTypesAtItsSpeedWritesTagsWholeAndWaitsForTheReader)
{
    const Ref<SceneObject> box = SceneObject::Create("Box");
    const Ref<TextLabel> label = box->AddComponent<TextLabel>();
    label->SetText("Old ");
    const Ref<Writer> writer = box->AddComponent<Writer>();
    // Ten characters a second against steps of 0.1 seconds gives one character a step. A tag
    // appears whole but takes a step of its own.
    writer->writingSpeed = 10.0f;
    bool done = false;
    // With the first flag false the text is appended to "Old "; the later calls pass true and
    // replace what the label shows.
    writer->StartRoutine(
        writer->Write("a<b>cd</b>", false, true, false, false, nullptr, [&] { done = true; }));

    const char* frames[] = {"Old a", "Old a<b>", "Old a<b>c", "Old a<b>cd", "Old a<b>cd</b>"};
    for (const char* expected : frames)
    {
        StepFrames(1, 0.1);
        EXPECT_EQ(label->Text(), expected);
    }
    // More time alone does not end the line: the writer still counts as writing while it waits for
    // the reader.
    StepFrames(3, 0.1);
    EXPECT_TRUE(writer->IsWaitingForInput());
    EXPECT_TRUE(writer->IsWriting());
    EXPECT_FALSE(done);
    writer->OnNextLineEvent();
    StepFrames(1, 0.1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(writer->IsWriting());

    done = false;
    writer->StartRoutine(
        writer->Write("a long line", true, true, false, false, nullptr, [&] { done = true; }));
    StepFrames(1, 0.1);
    // Acknowledging during typing completes the text but does not count as the answer to the wait,
    // so a second event is needed before the callback runs.
    writer->OnNextLineEvent();
    StepFrames(1, 0.1);
    EXPECT_EQ(label->Text(), "a long line") << "acknowledged while typed, the line shows whole";
    EXPECT_TRUE(writer->IsWaitingForInput());
    EXPECT_FALSE(done);
    writer->OnNextLineEvent();
    StepFrames(1, 0.1);
    EXPECT_TRUE(done);

    done = false;
    writer->StartRoutine(
        writer->Write("another line", true, true, false, false, nullptr, [&] { done = true; }));
    StepFrames(1, 0.1);
    // A stop also shows the full text, but it skips the wait: the callback runs without any
    // further event.
    writer->Stop();
    StepFrames(1, 0.1);
    EXPECT_TRUE(done) << "a stopped line ends";
    EXPECT_EQ(label->Text(), "another line");
}

} // namespace
} // namespace Orvane::Engine
