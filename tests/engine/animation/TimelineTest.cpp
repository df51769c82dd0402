/*
 * Plays a timeline on a door object and checks the time, the position, the order of messages and
 * the moment each is heard. The fixture's timeline moves x and calls Open and Close on the Cues
 * component, which notes the player's time with each call. The last test adds clips and a marker,
 * whose behaviours and receiver write down what reaches them. Tests set up the timeline or the
 * player's time first, call Play(), and then step frames, since the player does not move before it
 * is played.
 */
#include "engine/animation/Timeline.h"
#include "engine/base/Json.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneTest.h"

namespace Orvane::Engine
{
namespace
{

/// Notes the time of each message it hears.
class Cues final : public Component
{
public:
    void Open() { heard.push_back("Open@" + std::to_string(player->Time())); }
    // Notes the time before it stops the player, because Stop() takes the time back to 0.
    void Close()
    {
        heard.push_back("Close@" + std::to_string(player->Time()));
        if (rewindOnClose)
            player->Stop();
    }

    std::vector<std::string> heard;
    Ref<TimelinePlayer> player;
    bool rewindOnClose = false;

    ORVANE_TYPE(Cues, Component)
    ORVANE_METHODS(Open, Close)
};

class TimelineTest : public Tests::SceneTest
{
protected:
    TimelineTest()
    {
        ReadJsonText(
            R"({"length": 1, "events": [{"time": 0, "method": "Open"}, {"time": 1.5, "method": "Close"}],
            "tracks": [{"field": "position.x", "curve": {"keys": [[0, 0, 2, 2], [1, 2, 2, 2]]}}]})",
            "Door.asset", TypedPointer::To(*m_Timeline), {});
        m_Cues->player = m_Player;
        m_Player->SetTimeline(m_Timeline);
    }

    float X() const { return m_Door->GetTransform().Position().x; }

    Ref<Timeline> m_Timeline = Asset::Create<Timeline>();
    Ref<SceneObject> m_Door = SceneObject::Create("Door");
    Ref<Cues> m_Cues = m_Door->AddComponent<Cues>();
    Ref<TimelinePlayer> m_Player = m_Door->AddComponent<TimelinePlayer>();
};

TEST_F(TimelineTest, APlayerWaitsForPlayThenRunsItsTracksAndEventsToTheEnd)
{
    // The length says 1, but the event at 1.5 lies beyond it and stretches the duration.
    EXPECT_EQ(m_Timeline->Duration(), 1.5f);
    StepFrames(2, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.0);
    EXPECT_TRUE(m_Cues->heard.empty());

    m_Player->Play();
    StepFrames(2, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.5);
    EXPECT_EQ(X(), 1.0f);
    // The event at 0 is heard in the first step, when the player's time already stands at the end
    // of that step, 0.25.
    EXPECT_EQ(m_Cues->heard, std::vector<std::string>{"Open@0.250000"});

    m_Player->Pause();
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.5);
    m_Player->Play();
    // Five frames from 0.5 would reach 1.75, but the time stops at the duration of 1.5. Past its
    // last key at 1 the curve holds its value of 2.
    StepFrames(5, 0.25);
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->Time(), 1.5);
    EXPECT_EQ(X(), 2.0f);
    EXPECT_EQ(m_Cues->heard, (std::vector<std::string>{"Open@0.250000", "Close@1.500000"}));

    m_Player->Play();
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.25) << "a finished timeline plays again from the start";
    EXPECT_EQ(m_Cues->heard.back(), "Open@0.250000");
}

TEST_F(TimelineTest, AJumpPassesNoEventsButThoseAtItsMoment)
{
    // Play() after a jump to the end does not rewind, unlike after a timeline that has played out.
    // The step therefore delivers Close, which lies at the very moment jumped to, and not Open,
    // which was jumped over.
    m_Player->SetTime(1.5);
    m_Player->Play();
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Cues->heard, std::vector<std::string>{"Close@1.500000"});

    m_Player->SetTime(-3.0);
    EXPECT_EQ(m_Player->Time(), 0.0);
    m_Player->SetTime(9.0);
    EXPECT_EQ(m_Player->Time(), 1.5);
    // The jump to 0.5 leaves out the event at 0, so the step to 0.75 adds no message and x is 2 *
    // 0.75 = 1.5.
    m_Player->SetTime(0.5);
    m_Player->Play();
    StepFrames(1, 0.25);
    EXPECT_EQ(X(), 1.5f);
    EXPECT_EQ(m_Cues->heard.size(), 1u);
}

TEST_F(TimelineTest, TheUnscaledClockIgnoresTheTimeScale)
{
    FrameTime::SetScale(0.0f);
    m_Player->Play();
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.0);

    m_Player->SetTimeUpdateMode(TimelineClock::Unscaled);
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.25);
    FrameTime::SetScale(1.0f);
}

TEST_F(TimelineTest, AnEventThatStopsThePlayerEndsItsStep)
{
    m_Cues->rewindOnClose = true;
    // This second event shares its moment with Close and comes after it in the list. Close stops
    // the player in the middle of the step, so Open must not be heard any more.
    m_Timeline->events.push_back({.time = 1.5f, .method = "Open"});
    m_Player->SetTime(1.25);
    m_Player->Play();
    StepFrames(1, 0.5);
    EXPECT_EQ(m_Cues->heard, std::vector<std::string>{"Close@1.500000"});
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->Time(), 0.0);
}

/// Notes what its clip's behaviour hears, with the clip's local time.
struct Journal
{
    std::vector<std::string> lines;
};

// Writes one line for each callback, led by the clip's name, so that the order between several
// clips can be checked as one list.
class JournalBehaviour final : public ClipBehaviour
{
public:
    explicit JournalBehaviour(std::shared_ptr<Journal> journal, std::string name)
        : m_Journal(std::move(journal)), m_Name(std::move(name))
    {
    }

    void OnGraphStart(const ClipPlayable&) override { Note("start"); }
    void OnGraphStop(const ClipPlayable&) override { Note("stop"); }
    void OnBehaviourPlay(const ClipPlayable& playable) override
    {
        Note(fmt::format("play@{}", playable.localTime));
    }
    void OnBehaviourPause(const ClipPlayable& playable) override
    {
        Note(fmt::format("{}@{}", playable.ended ? "end" : "pause", playable.localTime));
    }
    void ProcessFrame(const ClipPlayable& playable, Ref<Object> binding) override
    {
        Note(fmt::format("frame@{} on {}", playable.localTime, binding ? binding->Name() : "nothing"));
    }

private:
    void Note(const std::string& line) { m_Journal->lines.push_back(m_Name + " " + line); }

    std::shared_ptr<Journal> m_Journal;
    std::string m_Name;
};

class JournalClip final : public ClipAsset
{
public:
    std::string name;
    // Handed on to each behaviour made from this clip; assigning the same journal to two clips
    // makes their lines interleave.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    std::shared_ptr<ClipBehaviour> CreateBehaviour() const override
    {
        return std::make_shared<JournalBehaviour>(journal, name);
    }

    ORVANE_TYPE(JournalClip, ClipAsset, name)
};

class Bell final : public TimelineMarker
{
    ORVANE_TYPE(Bell, TimelineMarker)
};

// Takes only Bell markers and notes the player's time at each, so a marker delivered twice would
// show as a second entry.
class BellReceiver final : public Component, public NotificationReceiver
{
public:
    void OnNotify(TimelinePlayer& origin, const TimelineMarker& marker) override
    {
        if (dynamic_cast<const Bell*>(&marker))
            rung.push_back(origin.Time());
    }

    std::vector<double> rung;

    ORVANE_TYPE(BellReceiver, Component)
};

TEST_F(TimelineTest, ClipsArePlayedProcessedPausedAndEndedAndMarkersReachTheReceivers)
{
    auto clip = std::make_shared<JournalClip>();
    clip->name = "A";
    const std::shared_ptr<Journal> journal = clip->journal;
    auto late = std::make_shared<JournalClip>();
    late->name = "B";
    late->journal = journal;
    // Both clips start at 0.5. The first ends at 1.25 and its local time runs twice as fast, so at
    // 0.75 it reads 0.25 * 2 = 0.5. The second ends at 1.0 and reads 0.25 there.
    m_Timeline->clipTracks.push_back(
        {"Track",
         {TimelineClip{.start = 0.5, .duration = 0.75, .timeScale = 2.0, .asset = clip},
          TimelineClip{.start = 0.5, .duration = 0.5, .asset = late}}});
    const auto bell = std::make_shared<Bell>();
    bell->time = 0.75;
    m_Timeline->markers.push_back(bell);
    const Ref<BellReceiver> receiver = m_Door->AddComponent<BellReceiver>();
    // Binds the first clip track to the door; without a binding the frame lines would end in
    // "nothing".
    m_Player->SetGenericBinding(0, m_Door);
    int stopped = 0;
    m_Player->Stopped().Add([&] { ++stopped; });

    m_Player->Play();
    StepFrames(3, 0.25);
    m_Player->Pause();
    m_Player->Play();
    StepFrames(4, 0.25);
    // The behaviours start with the graph, but play only from the step that reaches 0.5. Pausing
    // at 0.75 and playing again gives a pause and a new play without a new start. At 1.0 the
    // second clip gets its end and no further frame, since a clip's end is not part of it. The
    // first follows at 1.25 with 0.75 * 2 = 1.5, and both stop when the timeline runs out at 1.5.
    EXPECT_EQ(journal->lines,
              (std::vector<std::string>{"A start", "B start", "A play@0", "A frame@0 on Door", "B play@0",
                                        "B frame@0 on Door", "A frame@0.5 on Door", "B frame@0.25 on Door",
                                        "A pause@0.5", "B pause@0.25", "A play@1", "A frame@1 on Door",
                                        "B end@0.5", "A end@1.5", "A stop", "B stop"}));
    EXPECT_EQ(receiver->rung, std::vector<double>{0.75});
    EXPECT_EQ(stopped, 1);

    m_Player->Play();
    m_Player->Stop();
    EXPECT_EQ(stopped, 2) << "a stop ends the playing that began";
    // Nothing is playing here, so this stop must not raise the event again.
    m_Player->Stop();
    EXPECT_EQ(stopped, 2);
}

} // namespace
} // namespace Orvane::Engine
