#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/Layers.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/media/effects/EffectReverts.h"
#include "kernel/media/effects/SimpleEffectManager.h"
#include "tests/kernel/media/MediaTest.h"
#include "tests/support/Near.h"

namespace Orvane::Tests
{
namespace
{

class EffectsTest : public MediaTest
{
protected:
    void SetUp() override
    {
        Layers::SetName(8, "Player");
        Install(
            TestTables()
                .Table<EffectPoolSOConfig>(
                    R"([{"id": 2, "mode": "Forever", "count": 1, "prefabName": "Tap"}])")
                .Add("Effects.asset", R"({"$type": "EffectPoolManagerSO", "pools": [{"delay": false}]})")
                .Add(
                    "Tap.prefab",
                    R"({"components": [{"$type": "EffectMouseUpRevert"}, {"$type": "EffectParticleAssistor"}],
                        "children": [{"name": "Visible", "active": false}]})"));
        const Ref<EffectPoolManager> manager =
            SceneObject::Create("Pools")->AddComponent<EffectPoolManager>();
        manager->databaseName = "Effects";
        EffectPoolManager::Initialize();
    }

    static Ref<Transform> BorrowTap(int tag)
    {
        Ref<Transform> lent;
        EXPECT_TRUE(FrameUntil([] {
            std::shared_ptr<EffectPool::Template> tap;
            const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
            return pool && pool->FindTemplate(2, tap) && tap->Count() == 1;
        }));
        EffectPoolManager::DefaultPool()->Borrow(2, [&](Ref<Transform> copy) {
            copy->Owner().GetComponent<EffectMouseUpRevert>()->Signature(tag);
            const Ref<EffectParticleAssistor> assistor = copy->Owner().GetComponent<EffectParticleAssistor>();
            assistor->m_RenderNode = copy->Find("Visible");
            lent = copy;
        });
        return lent;
    }
};

TEST_F(EffectsTest, MouseUpRevertReturnsOnTheReleaseOrOnTheEventOfItsTag)
{
    const Ref<Transform> local = BorrowTap(0);
    ASSERT_TRUE(local);
    EXPECT_TRUE(local->Find("Visible")->Owner().IsActiveSelf()) << "the render node shows while lent";
    Input::SendButton(PointerButton::Primary, true);
    Frame(2);
    EXPECT_TRUE(local->Owner().IsActiveSelf());
    Input::SendButton(PointerButton::Primary, false);
    Frame(2);
    EXPECT_FALSE(local->Owner().IsActiveSelf());
    EXPECT_FALSE(local->Find("Visible")->Owner().IsActiveSelf());

    const Ref<Transform> remote = BorrowTap(5);
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 4);
    EXPECT_TRUE(remote->Owner().IsActiveSelf());
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 5);
    EXPECT_FALSE(remote->Owner().IsActiveSelf());

    const Ref<Transform> again = BorrowTap(-1);
    EXPECT_EQ(again, remote);
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 5);
    EXPECT_TRUE(again->Owner().IsActiveSelf()) << "the listener ended with the first return";
    DestroyNow(&again->Owner());
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 5);
}

TEST_F(EffectsTest, PulsesAndViewTweensRunOnUnscaledTime)
{
    const Ref<SceneObject> button = SceneObject::Create("Button");
    button->GetTransform().SetLocalScale(Vector3(2.0f));
    FrameTime::SetScale(0.0f);
    int ended = 0;
    SimpleEffectManager::ClickShrinkRecover(button, [&] { ++ended; });
    EXPECT_THAT(button->GetTransform().LocalScale(), Near(Vector3(0.9f, 0.9f, 1.0f)));
    Frame(30, 0.02);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(button->GetTransform().LocalScale(), Near(Vector3(1.0f)));

    const Ref<Camera> perspective = SceneObject::Create("Eye")->AddComponent<Camera>();
    SimpleEffectManager::ViewTween(perspective, 30, 50, 0.2f);
    Frame(15, 0.02);
    EXPECT_EQ(perspective->fieldOfView, 50.0f);
    EXPECT_EQ(perspective->orthographicSize, 5.0f);

    SimpleEffectManager::ClickExpandRecover(button, [&] { ++ended; });
    DestroyNow(button);
    Frame(30, 0.02);
    EXPECT_EQ(ended, 1) << "a tween of a destroyed object ends without completing";
    SimpleEffectManager::ClickShrinkRecover(nullptr);
}

TEST_F(EffectsTest, TriggerZonesReportOnlyThePlayer)
{
    const Ref<SceneObject> zone = SceneObject::Create("Zone");
    zone->AddComponent<BoxCollider>()->isTrigger = true;
    const Ref<GameTrigger> trigger = zone->AddComponent<GameTrigger>();
    trigger->noteID = 42;
    std::vector<std::string> heard;
    trigger->triggerFunction = [&](int note, bool entered, Ref<SceneObject> who) {
        heard.push_back(fmt::format("{} {} {}", note, entered, who->Name()));
    };
    for (const auto& [name, layer] : {std::pair{"Stranger", 0}, std::pair{"Hero", 8}})
    {
        const Ref<SceneObject> body = SceneObject::Create(name);
        body->SetLayer(layer);
        body->GetTransform().SetPosition(Vector3(10, 0, 0));
        body->AddComponent<SphereCollider>();
        Frame(2);
        body->GetTransform().SetPosition(Vector3(0.0f));
        Frame(2);
    }
    EXPECT_THAT(heard, testing::ElementsAre("42 true Hero"));
}

TEST_F(EffectsTest, EffectAudioStaysAudibleOnlyForTagZeroWithoutTheCloneFlag)
{
    const Ref<SceneObject> effect = SceneObject::Create("Boom");
    const Ref<AudioSource> source =
        SceneObject::Create("Sound", &effect->GetTransform())->AddComponent<AudioSource>();
    const Ref<EffectAudioController> controller = effect->AddComponent<EffectAudioController>();
    const struct
    {
        int tag;
        bool clone, muted;
    } cases[] = {{0, false, false}, {3, false, true}, {0, true, true}};
    for (const auto& [tag, clone, muted] : cases)
    {
        controller->Signature(tag, clone);
        EXPECT_EQ(source->IsMuted(), muted) << tag << clone;
    }

    const Ref<AudioSource> second =
        SceneObject::Create("Second", &effect->GetTransform())->AddComponent<AudioSource>();
    second->Owner().SetActive(false);
    AudioUtils::MuteOff(&effect->GetTransform(), false);
    AudioUtils::MuteOn(&effect->GetTransform(), true);
    EXPECT_TRUE(source->IsMuted());
    EXPECT_FALSE(second->IsMuted());
    AudioUtils::MuteOn(&effect->GetTransform(), false);
    EXPECT_TRUE(second->IsMuted());
}

} // namespace
} // namespace Orvane::Tests
