#include "engine/animation/Timeline.h"
#include "kernel/media/story/TimeLineAssistant.h"
#include "tests/support/KernelTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

class StoryTest : public KernelTest
{
};

TEST_F(StoryTest, TheAssistantHoldsItsPlayerUntilAskedAndPlaysFromTheGivenTime)
{
    const Ref<SceneObject> object = SceneObject::Create("Cut");
    const auto timeline = Engine::Asset::Create<Engine::Timeline>();
    timeline->length = 5.0f;
    const Ref<Engine::TimelinePlayer> player = object->AddComponent<Engine::TimelinePlayer>();
    player->SetTimeline(timeline);
    player->Play();
    const Ref<TimeLineAssistant> assistant = object->AddComponent<TimeLineAssistant>();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->TimeUpdateMode(), Engine::TimelineClock::Unscaled);

    assistant->Play(2.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 2.5);
    assistant->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0.0);

    const Ref<TimeLineAssistant> alone = SceneObject::Create("Alone")->AddComponent<TimeLineAssistant>();
    alone->Play(1.0);
    alone->Stop();
    EXPECT_FALSE(alone->Director());
}

} // namespace
} // namespace Orvane::Tests
