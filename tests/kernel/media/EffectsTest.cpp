/*
 * Checks the components that sit on effects and the helpers around them: return on mouse release,
 * unscaled tweens, trigger zones, muting, and particles and trails as drawn pixels. Two fixtures
 * each install a pool with a single effect and one copy, kept Forever. Their borrow helpers wait
 * until that copy is free, so a test has to return it before it borrows again. They set the copy
 * up inside the lending callback, and the tests then step frames or send events and look at the
 * same copy.
 */
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/scene/Layers.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/media/audio/AudioManager.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/media/effects/EffectReverts.h"
#include "kernel/media/effects/SimpleEffectManager.h"
#include "tests/kernel/media/MediaTest.h"
#include "tests/support/Near.h"
#include "tests/support/RenderTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

// The layer names are the project's, given before anything reads them (the layer helpers fix their indexes at
// first use), as the app gives them at its start.
[[maybe_unused]] const bool playerLayerNamed = (Layers::SetName(8, "Player"), true);

// The tests of tweens, zones and audio build their own scene objects; only the mouse-up test
// borrows from the pool installed here.
class EffectsTest : public MediaTest
{
protected:
    void SetUp() override
    {
        // The pool entry lists no elements, so its one effect comes from the table row. The child
        // Visible starts inactive, which lets a test see that the assistor switches it on for a
        // borrow and off again on return.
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

    // Waits for the free copy first, with a check for a missing pool because the pool appears only
    // some frames after Initialize. As the copy is free, Borrow calls back at once and lent is
    // filled before the return.
    static Ref<Transform> BorrowTap(int tag)
    {
        Ref<Transform> lent;
        EXPECT_TRUE(FrameUntil([] {
            std::shared_ptr<EffectPool::Template> tap;
            const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
            return pool && pool->FindTemplate(2, tap) && tap->Count() == 1;
        }));
        EffectPoolManager::DefaultPool()->Borrow(2, [&](Ref<Transform> copy) {
            // The tag and the render node are set in the callback, before the copy becomes active.
            // The prefab names no render node, so it is assigned by hand.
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
    // Tag 0 follows the local pointer: the copy stays out while the primary button is held and
    // goes back after the release. Each change gets two frames to be noticed.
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

    // With tag 5 the copy waits for an event that carries the same number. Event 4 passes it by,
    // and event 5 returns it inside TriggerEvent, without a frame in between.
    const Ref<Transform> remote = BorrowTap(5);
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 4);
    EXPECT_TRUE(remote->Owner().IsActiveSelf());
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 5);
    EXPECT_FALSE(remote->Owner().IsActiveSelf());

    // The pool lends the same object again, now with tag -1. A listener left over from its time
    // with tag 5 would send it back on the next event.
    const Ref<Transform> again = BorrowTap(-1);
    EXPECT_EQ(again, remote);
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 5);
    EXPECT_TRUE(again->Owner().IsActiveSelf()) << "the listener ended with the first return";
    // Nothing is expected after this last event; it only has to find no listener on the destroyed
    // copy.
    DestroyNow(&again->Owner());
    EventDispatcher::TriggerEvent(Events::EffectEvent::MouseUpRevert, 5);
}

TEST_F(EffectsTest, PulsesAndViewTweensRunOnUnscaledTime)
{
    const Ref<SceneObject> button = SceneObject::Create("Button");
    // The scale of 2 shows that the pulse works with fixed values: it jumps to 0.9 in x and y and
    // ends at 1, not at the scale the button had before.
    button->GetTransform().SetLocalScale(Vector3(2.0f));
    // Scaled time stands still from here on, so a tween that used it would not move and its end
    // callback would not come.
    FrameTime::SetScale(0.0f);
    int ended = 0;
    SimpleEffectManager::ClickShrinkRecover(button, [&] { ++ended; });
    EXPECT_THAT(button->GetTransform().LocalScale(), Near(Vector3(0.9f, 0.9f, 1.0f)));
    Frame(30, 0.02);
    EXPECT_EQ(ended, 1);
    EXPECT_THAT(button->GetTransform().LocalScale(), Near(Vector3(1.0f)));

    const Ref<Camera> perspective = SceneObject::Create("Eye")->AddComponent<Camera>();
    // 15 frames of 0.02 s make 0.3 s, enough for the tween of 0.2 s. For a perspective camera the
    // field of view changes and the orthographic size keeps its 5.
    SimpleEffectManager::ViewTween(perspective, 30, 50, 0.2f);
    Frame(15, 0.02);
    EXPECT_EQ(perspective->fieldOfView, 50.0f);
    EXPECT_EQ(perspective->orthographicSize, 5.0f);

    // The button is destroyed in the middle of the pulse. The callback must not run then, so ended
    // stays at the 1 from the first pulse.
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
    // Layer 8 is the one named Player above, and layer 0 is not. Both bodies take the same path,
    // so the layer is what decides.
    for (const auto& [name, layer] : {std::pair{"Stranger", 0}, std::pair{"Hero", 8}})
    {
        const Ref<SceneObject> body = SceneObject::Create(name);
        body->SetLayer(layer);
        // The body starts away from the zone, which stands at the origin, and gets two frames
        // there. Its move to the origin is then a real entry. Neither body leaves again, so no
        // exit is reported.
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
    // One audible case and one for each reason to mute: a tag other than 0, and the clone flag
    // with tag 0.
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

    // The second source is inactive, to show what the flag of MuteOn does: with true only the
    // active source is muted, with false the inactive one as well.
    const Ref<AudioSource> second =
        SceneObject::Create("Second", &effect->GetTransform())->AddComponent<AudioSource>();
    second->Owner().SetActive(false);
    // The last case of the loop left the first source muted, so it is switched back on before
    // MuteOn is tried.
    AudioUtils::MuteOff(&effect->GetTransform(), false);
    AudioUtils::MuteOn(&effect->GetTransform(), true);
    EXPECT_TRUE(source->IsMuted());
    EXPECT_FALSE(second->IsMuted());
    AudioUtils::MuteOn(&effect->GetTransform(), false);
    EXPECT_TRUE(second->IsMuted());
}

/// A pooled spark on the real renderer: red discs that stand where they are born, and a green trail.
class ParticleEffectTest : public MediaTest
{
protected:
    void SetUp() override
    {
        // The id visible links the assistor to its child, both as render node and as trail. With
        // no emission and no play on awake, only the burst of 4 can appear, and only after
        // PlayParticles. Lifetimes of 100 s outlast the test, so whatever disappears was removed
        // by the return and did not just expire.
        Install(TestTables()
                    .Table<EffectPoolSOConfig>(
                        R"([{"id": 3, "mode": "Forever", "count": 1, "prefabName": "Spark"}])")
                    .Add("Effects.asset", R"({"$type": "EffectPoolManagerSO", "pools": [{"delay": false}]})")
                    .Add("Spark.prefab", R"({
                    "components": [{"$type": "EffectParticleAssistor", "renderNode": "#visible",
                                    "trails": ["#visible"]}],
                    "children": [{"name": "Visible", "id": "visible", "active": false, "components": [
                        {"$type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0, "burstCount": 4,
                         "startSpeed": 0, "startLifetime": 100, "startSize": 60, "endSize": 60,
                         "startColor": [1, 0, 0, 1], "endColor": [1, 0, 0, 1]},
                        {"$type": "TrailRenderer", "time": 100, "minVertexDistance": 1, "startWidth": 10,
                         "endWidth": 10, "startColor": [0, 1, 0, 1], "endColor": [0, 1, 0, 1]}]}]})"));
        const Ref<EffectPoolManager> manager =
            SceneObject::Create("Pools")->AddComponent<EffectPoolManager>();
        manager->databaseName = "Effects";
        EffectPoolManager::Initialize();

        // An orthographic half height of 50 in a window of 100 by 100 pixels makes one world unit
        // one pixel. With the eye at (50, 50), world positions from 0 to 100 can be read as pixel
        // positions.
        const Ref<SceneObject> eye = SceneObject::Create("Eye");
        eye->GetTransform().SetPosition({50.0f, 50.0f, -10.0f});
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 50.0f;
    }

    // Places the copy inside the callback, while it is still inactive, so that its trail begins at
    // the new position and not where the copy was last used.
    static Ref<Transform> BorrowSpark(const Vector3& at)
    {
        EXPECT_TRUE(FrameUntil([] {
            std::shared_ptr<EffectPool::Template> spark;
            const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
            return pool && pool->FindTemplate(3, spark) && spark->Count() == 1;
        }));
        Ref<Transform> lent;
        EffectPoolManager::DefaultPool()->Borrow(3, [&](Ref<Transform> copy) {
            copy->SetPosition(at);
            lent = copy;
        });
        return lent;
    }

    // A member, so the window exists before SetUp runs and lasts as long as the test.
    Window m_Window{"Test", 100, 100};
};

TEST_F(ParticleEffectTest, PlayedParticlesDrawTillTheCopyComesBackAndTrailsStartAfreshWithEachUse)
{
    const Ref<Transform> spark = BorrowSpark({50.0f, 50.0f, 0.0f});
    ASSERT_TRUE(spark);
    const Ref<EffectParticleAssistor> assistor = spark->Owner().GetComponent<EffectParticleAssistor>();
    const Ref<ParticleSystem> particles = spark->Find("Visible")->Owner().GetComponent<ParticleSystem>();
    ASSERT_EQ(assistor->m_Particles, std::vector{particles}) << "found on the inactive render node";
    ASSERT_EQ(assistor->m_Trails.size(), 1u);
    Frame();
    // This pixel lies 12 units from the centre line: inside a disc of size 60, but outside the
    // trail, which reaches 5 units to each side. Its colour therefore tells about the particles
    // alone.
    EXPECT_THAT(ScreenPixel(50, 62), Shows(Color::Black)) << "nothing plays by itself";

    assistor->PlayParticles();
    // Moves the copy from 50 to 90 in five frames. The discs stay around 50 and reach to about 80,
    // so the pixel at 85 can only be green from the trail.
    for (int x = 50; x <= 90; x += 10)
    {
        spark->SetPosition({static_cast<float>(x), 50.0f, 0.0f});
        Frame();
    }
    KeepScreenshot("SparkLent");
    EXPECT_EQ(particles->ParticleCount(), 4);
    EXPECT_THAT(ScreenPixel(50, 62), Shows(Color::Red));
    EXPECT_THAT(ScreenPixel(85, 50), Shows(Color::Green)) << "the trail follows the copy";

    // The return itself hides the node and removes the particles; no frame is needed.
    EffectPoolManager::DefaultPool()->Revert(spark);
    EXPECT_FALSE(spark->Find("Visible")->Owner().IsActiveSelf());
    EXPECT_EQ(particles->ParticleCount(), 0);

    // The same copy comes back at x = 10 after its last stop at 90. A trail that went on from
    // there would cross the pixel at 30, so black there, with a single trail position, means a
    // fresh start.
    ASSERT_EQ(BorrowSpark({10.0f, 50.0f, 0.0f}), spark);
    Frame();
    KeepScreenshot("SparkLentAgain");
    EXPECT_THAT(ScreenPixel(50, 62), Shows(Color::Black)) << "the particles of the last use are gone";
    EXPECT_THAT(ScreenPixel(30, 50), Shows(Color::Black)) << "and so is its trail";
    EXPECT_EQ(assistor->m_Trails.front()->PositionCount(), 1);
}

} // namespace
} // namespace Orvane::Tests
