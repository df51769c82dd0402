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
    EXPECT_EQ(m_Timeline->Duration(), 1.5f);
    StepFrames(2, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.0);
    EXPECT_TRUE(m_Cues->heard.empty());

    m_Player->Play();
    StepFrames(2, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.5);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(m_Cues->heard, std::vector<std::string>{"Open@0.250000"});

    m_Player->Pause();
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Player->Time(), 0.5);
    m_Player->Play();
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
    m_Player->SetTime(1.5);
    m_Player->Play();
    StepFrames(1, 0.25);
    EXPECT_EQ(m_Cues->heard, std::vector<std::string>{"Close@1.500000"});

    m_Player->SetTime(-3.0);
    EXPECT_EQ(m_Player->Time(), 0.0);
    m_Player->SetTime(9.0);
    EXPECT_EQ(m_Player->Time(), 1.5);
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
    m_Timeline->events.push_back({.time = 1.5f, .method = "Open"});
    m_Player->SetTime(1.25);
    m_Player->Play();
    StepFrames(1, 0.5);
    EXPECT_EQ(m_Cues->heard, std::vector<std::string>{"Close@1.500000"});
    EXPECT_FALSE(m_Player->IsPlaying());
    EXPECT_EQ(m_Player->Time(), 0.0);
}

} // namespace
} // namespace Orvane::Engine
