/*
 * Checks how entities are born, age, are removed and are cleared with their scene, by making them
 * in a core world, asking for something through the static managers and stepping frames. Several
 * tests rest on exactly how many frames lie between a request and its result, so a Frame call more
 * or less changes what they prove. Where the order within one frame matters, two small systems are
 * added, one early to make the request and one late to look at the outcome. The world and the
 * static managers are shared state: a request made before CoreWorld is there to show that it has
 * no effect.
 */
#include "engine/base/Clock.h"
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/physics/Bodies.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/EntityCleanupSystems.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/core/lifecycle/SceneRefreshSystem.h"
#include "game/core/lifecycle/StaticManageSystem.h"
#include "game/core/lifecycle/TagEmendationSystem.h"
#include "game/core/physics/PhysicsComponents.h"
#include "game/flocking/BoidComponents.h"
#include "game/ground/GameGroups.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/root/scene/SceneRefreshManager.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/world/MinimapManager.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// Asks for a removal early in the simulation, when it is given something to remove.
struct EarlyRemover final : System
{
    // The target is swapped for an empty entity as it is handed over, so setting it once makes one
    // request, however many frames follow.
    void OnUpdate() override
    {
        if (target)
            EntityRemoveManager::Remove(std::exchange(target, Entity{}));
    }

    Entity target;
};

/// Notes, late in the simulation, which of the watched entities still exist.
struct Watcher final : System
{
    // One count is appended per update, so the length of seen tells how many frames were watched,
    // and its values how many entities were left late in those frames.
    void OnUpdate() override
    {
        int alive = 0;
        for (const Entity entity : watched)
            alive += Entities().Exists(entity) ? 1 : 0;
        seen.push_back(alive);
    }

    std::vector<Entity> watched;
    std::vector<int> seen;
};

class LifecycleTest : public GameWorldTest
{
protected:
    // The link is written on the child alone, as a Parent component; the Child on the parent's
    // side has to come from a later frame. An empty parent adds no Parent at all. Entities that a
    // test creates without this helper skip ReleaseManager::Born, which is how a test gets one
    // without a remove tag.
    static Entity Born(std::uint32_t uniqueID = 0, Entity parent = {})
    {
        const Entity entity =
            Entities().Create(BaseTag{}, UniqueIDComponent{uniqueID}, LocalTransform{}, LocalToWorld{});
        ReleaseManager::Born(Entities(), entity);
        if (parent)
            Entities().Add(entity, Parent{parent});
        return entity;
    }

    // Counts over the whole world, so entities that the world made for itself are included.
    static int CountWith(ComponentType type) { return Entities().CountWith(type); }
};

TEST_F(LifecycleTest, RemovingAParentDestroysItsSubtreeInTheFrameOfTheRequest)
{
    World& world = CoreWorld();
    const Entity parent = Born(1);
    const Entity child = Born(2, parent);
    const Entity grandchild = Born(3, child);
    const Entity bystander = Born(4);
    // Born writes no Child, so a frame has to run before the hierarchy can be seen from the
    // parent. The assertion stops the test here if that did not happen, as the removal would then
    // prove nothing about descendants.
    Frame();
    ASSERT_NE(Entities().Find<Child>(parent), nullptr);

    EarlyRemover& remover = world.AddSystem<EarlyRemover, FirstSystemGroup>();
    Watcher& watcher = world.AddSystem<Watcher, PostTransformGroup>();
    watcher.watched = {parent, child, grandchild};
    remover.target = parent;
    Frame();
    // A single 3 means one update with the subtree still whole. The request was made in the first
    // group and the count taken after the transforms, yet the three are gone when Frame returns,
    // so they are destroyed late in the same frame.
    EXPECT_THAT(watcher.seen, ElementsAre(3));
    EXPECT_FALSE(Entities().Exists(parent));
    EXPECT_FALSE(Entities().Exists(child));
    EXPECT_FALSE(Entities().Exists(grandchild));
    EXPECT_TRUE(Entities().Exists(bystander));
}

TEST_F(LifecycleTest, QueuedSwitchesSkipEntitiesThatAreGoneOrHaveNoRemoveTag)
{
    CoreWorld();
    const Entity gone = Born(1);
    const Entity untagged = Entities().Create(BaseTag{});
    const Entity twice = Born(2);
    const Entity kept = Born(3);
    // The request is queued while the entity exists and the entity is destroyed before the frame,
    // so the queue holds a handle to something dead when it is played back.
    EntityRemoveManager::Remove(gone);
    Entities().Destroy(gone);
    // The batch mixes an empty handle, an entity without a remove tag and a duplicate. The valid
    // entity comes last, so it is reached only if the entries before it are skipped and do not end
    // the batch.
    const Entity batch[] = {Entity{}, untagged, twice, twice};
    EntityRemoveManager::Remove(batch);
    Frame();
    EXPECT_TRUE(Entities().Exists(untagged));
    EXPECT_FALSE(Entities().Exists(twice));
    EXPECT_TRUE(Entities().Exists(kept));
    EXPECT_FALSE(Entities().IsEnabled<RemoveTag>(kept));
}

TEST_F(LifecycleTest, RemovalsAreDroppedWhileTheWorldIsNotInitialised)
{
    // Both forms of the request, by entity and by unique ID, are made before CoreWorld is called.
    // The entity with ID 1 surviving the later frame shows that neither was kept back until the
    // world was ready.
    const Entity entity = Born(1);
    EntityRemoveManager::Remove(entity);
    EntityRemoveManager::Remove(1u);
    CoreWorld();
    Frame();
    EXPECT_TRUE(Entities().Exists(entity));
    EXPECT_TRUE(Entities().Find<RemoveBufElement>(EntityRemoveManager::MailboxEntity())->empty());
}

TEST_F(LifecycleTest, RemovalByUniqueIDLandsAFrameLaterAndSkipsUnknownAndDyingIDs)
{
    World& world = CoreWorld();
    world.AddSystem<EntityUniqueIDRemoveSystem, LastSystemGroup>();
    const Entity seven = Born(7);
    const Entity dying = Born(8);
    Entities().Add<DieTag>(dying);
    // Seven is the one ID here that leads to a removal: 8 belongs to an entity that already has
    // DieTag, and 99 to none. Three of the four IDs arrive in the mailbox, so one is already
    // dropped on the way there.
    const std::uint32_t ids[] = {0, 7, 8, 99};
    EntityRemoveManager::Remove(ids);
    const Entity mailbox = EntityRemoveManager::MailboxEntity();
    // The requests reach the mailbox when the access facade plays back, early in the next frame.
    EXPECT_TRUE(Entities().Find<RemoveBufElement>(mailbox)->empty());
    // With the system running, the mailbox would be emptied again within the frame, as the next
    // one shows. Switching it off for one frame lets the arrived requests be counted.
    world.FindSystem<EntityUniqueIDRemoveSystem>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(Entities().Find<RemoveBufElement>(mailbox)->size(), 3u);
    world.FindSystem<EntityUniqueIDRemoveSystem>()->SetEnabled(true);

    // This frame turns the ID into an enabled RemoveTag and empties the mailbox, but the entity
    // still exists. The destruction follows in the next frame, which is the delay the test is
    // named for.
    Frame();
    EXPECT_TRUE(Entities().Exists(seven));
    EXPECT_TRUE(Entities().IsEnabled<RemoveTag>(seven));
    EXPECT_TRUE(Entities().Find<RemoveBufElement>(mailbox)->empty());
    Frame();
    EXPECT_FALSE(Entities().Exists(seven));
    EXPECT_TRUE(Entities().Exists(dying));
}

TEST_F(LifecycleTest, ClearingEverythingLeavesNoStaleRemoveMailbox)
{
    World& world = CoreWorld();
    // The clear acts at once, without a frame, and takes the remove mailbox along with everything
    // else, since the count drops to 0.
    SceneRefreshManager::ClearAll();
    EXPECT_EQ(Entities().Count(), 0);
    EXPECT_THAT(m_Console.Lines().back(), HasSubstr("SceneRefreshSystem clear all entity count: "));

    // Made after the clear and before the system is torn down. It must outlive the teardown: the
    // handle of the mailbox that was already cleared must not lead to the destruction of another
    // entity.
    const Entity newcomer = Entities().Create(BaseTag{});
    world.DestroySystem(*world.FindSystem<EntityRemoveSystem>());
    EXPECT_TRUE(Entities().Exists(newcomer));
    EXPECT_FALSE(EntityRemoveManager::MailboxEntity());

    // Filling the last group again gives the manager a new mailbox, so removal requests have
    // somewhere to go after a full clear.
    world.GetOrCreateSystem<LastSystemGroup>().AddSystem();
    EXPECT_TRUE(Entities().Exists(EntityRemoveManager::MailboxEntity()));
}

TEST_F(LifecycleTest, TimedEntitiesAgeOnlyWithTimeAndLeaveWhenTheirTimeIsUp)
{
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const Entity timed = Born(1);
    ReleaseManager::BornLive(Entities(), timed, 1.0f);
    const Entity untimed = Born(2);
    // A lifetime of 0 means no limit rather than immediate death: no TimeLiveComponent is added,
    // and the entity is still there at the end.
    ReleaseManager::BornLive(Entities(), untimed, 0.0f);
    EXPECT_FALSE(Entities().Has<TimeLiveComponent>(untimed));

    // A frame of zero length leaves the age at 0. The two half-second frames then take it to 0.5
    // and 1.0, and reaching the limit of 1.0 is enough to be removed in that same frame.
    Frame(0.0);
    EXPECT_EQ(Entities().Get<TimeLiveComponent>(timed).time, 0.0f);
    Frame(0.5);
    EXPECT_EQ(Entities().Get<TimeLiveComponent>(timed).time, 0.5f);
    Frame(0.5);
    EXPECT_FALSE(Entities().Exists(timed));
    EXPECT_TRUE(Entities().Exists(untimed));
}

TEST_F(LifecycleTest, SceneClearsResetTheMinimap)
{
    CoreWorld();
    for (const bool all : {false, true})
    {
        MinimapManager::InitRootNode();
        // This reference is kept to follow the old root object. The manager lets go of its root
        // during the clear, while the object itself is only expected to be gone after the next
        // frame.
        const Ref<SceneObject> root = MinimapManager::Root();
        MinimapManager::GenerateID();
        // Two IDs are used up first, so that getting 1 after the clear proves the counter started
        // over and did not simply carry on.
        MinimapManager::GenerateID();
        all ? SceneRefreshManager::ClearAll() : SceneRefreshManager::Clear();
        EXPECT_FALSE(MinimapManager::Root()) << all;
        EXPECT_EQ(MinimapManager::GenerateID(), 1u) << all;
        Frame();
        EXPECT_FALSE(root) << all;
    }
}

TEST_F(LifecycleTest, SceneClearsDestroyNothingWithoutTheirSystem)
{
    // Without a world there is nothing to clear, and the calls must simply return. The second pair
    // below repeats this with a world that has lost its SceneRefreshSystem, where neither a
    // destroyed entity nor a log line may result.
    SceneRefreshManager::Clear();
    SceneRefreshManager::ClearAll();
    World& world = CoreWorld();
    const Entity game = Born(6);
    world.DestroySystem(*world.FindSystem<SceneRefreshSystem>());
    SceneRefreshManager::Clear();
    SceneRefreshManager::ClearAll();
    EXPECT_TRUE(Entities().Exists(game));
    for (const std::string& line : m_Console.Lines())
        EXPECT_THAT(line, Not(HasSubstr("SceneRefreshSystem clear")));
}

TEST_F(LifecycleTest, ASceneClearKeepsOneSendMailboxAndTheStaticEntityCanBeMadeAgain)
{
    World& world = CoreWorld();
    // Two ways to survive a scene clear: carrying SceneSwitchDontDestroyTag beside the BaseTag, or
    // having no BaseTag in the first place.
    const Entity kept = Entities().Create(BaseTag{}, SceneSwitchDontDestroyTag{});
    const Entity foreign = Entities().Create(UniqueIDComponent{5});
    const Entity game = Born(6);
    SceneRefreshManager::Clear();
    EXPECT_TRUE(Entities().Exists(kept));
    EXPECT_TRUE(Entities().Exists(foreign));
    EXPECT_FALSE(Entities().Exists(game));
    EXPECT_EQ(CountWith(ComponentType::Of<StaticParamComponent>()), 0);
    // Of the entities made in this test just one is destroyed, so the other three in the count of
    // 4 came with the world. The number changes when the core world sets up more or fewer such
    // entities.
    EXPECT_THAT(m_Console.Lines().back(), HasSubstr("SceneRefreshSystem clear entity count: 4"));

    // Making the system anew restores the static parameters, but must not add a second send
    // mailbox beside the one that outlived the clear, as Singleton is expected to find exactly
    // one.
    world.DestroySystem(*world.FindSystem<StaticManageSystem>());
    world.GetOrCreateSystem<StaticManageSystem>();
    EXPECT_EQ(CountWith(ComponentType::Of<StaticParamComponent>()), 1);
    EXPECT_EQ(CountWith(ComponentType::Of<TransformSendBufElement>()), 1);
    EXPECT_NE(Entities().Singleton<TransformSendBufElement>(), nullptr);
}

TEST_F(LifecycleTest, AClearRequestRunsWhileItStands)
{
    CoreWorld();
    // The request is an entity, not a call. It is not used up by the frame that honours it, so
    // what is born later is cleared as well, until the request itself is destroyed.
    const Entity request = Entities().Create(SceneClearAllTag{});
    Frame();
    EXPECT_EQ(CountWith(ComponentType::Of<BaseTag>()), 0);
    const Entity later = Born(3);
    Frame();
    EXPECT_FALSE(Entities().Exists(later));
    Entities().Destroy(request);
    const Entity survivor = Born(4);
    Frame();
    EXPECT_TRUE(Entities().Exists(survivor));
}

TEST_F(LifecycleTest, ParametersAreReadAndAdjustedThroughTheUtilities)
{
    // The start value differs from both results to come. Without a world the call fails yet still
    // writes XZ, and with one it reads XY, so the three cases cannot be mistaken for each other.
    AxisPair axis = AxisPair::XYZ;
    EXPECT_FALSE(StaticParamUtils::TryGetAxis(axis));
    EXPECT_EQ(axis, AxisPair::XZ);
    StaticParamUtils::AdjustIgnoreLayer(true);

    CoreWorld();
    EXPECT_TRUE(StaticParamUtils::TryGetAxis(axis));
    EXPECT_EQ(axis, AxisPair::XY);
    StaticParamUtils::AdjustAxis(AxisPair::YZ);
    StaticParamUtils::AdjustIgnoreLayer(true);
    bool ignoreLayer = false;
    EXPECT_TRUE(StaticParamUtils::TryGetIgnoreLayer(ignoreLayer));
    EXPECT_TRUE(ignoreLayer);

    // The first direction is tiny but not zero: its squared length, 1e-60, is below what a float
    // can hold and would round to 0. It must be stored all the same, while the true zero vector
    // after it is ignored and leaves it in place.
    StaticParamUtils::InformSteer({0.0f, 0.0f, 1e-30f});
    StaticParamUtils::InformSteer({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(Entities().Singleton<StaticSteerComponent>()->direction, Vector3(0.0f, 0.0f, 1e-30f));

    // Pause and user ID are set for the length of one frame and put back before the reading.
    // Finding true and 77 afterwards shows that the frame copied them into the component, and that
    // the reading is not taken from the live sources.
    PauseState::SetApplicationPause(true);
    PlayerSelfDatabase::SyncUserID(77);
    Frame();
    PauseState::SetApplicationPause(false);
    PlayerSelfDatabase::SyncUserID(0);
    StaticParamComponent param;
    EXPECT_TRUE(StaticParamUtils::TryGetParam(param));
    EXPECT_TRUE(param.worldInitialized);
    EXPECT_TRUE(param.worldPause);
    EXPECT_EQ(param.axis, AxisPair::YZ);
    EXPECT_EQ(param.screenWidth, Screen::Width());
    EXPECT_EQ(param.userID, 77u);
    EXPECT_EQ(param.screenCenter, Vector3(Screen::Width() * 0.5f, Screen::Height() * 0.5f, 0.0f));

    // The same variable is read into again. Its worldInitialized was true a moment ago, so finding
    // false shows that a failed call resets the output.
    EntityWorldManager::Exit();
    EXPECT_FALSE(StaticParamUtils::TryGetParam(param));
    EXPECT_FALSE(param.worldInitialized);
}

TEST_F(LifecycleTest, CollidersAndFlockingBlobsOutliveTheirEntityAndGoOnceItIsGone)
{
    CoreWorld();
    const Blob<ObstacleIDBlob> obstacles = MakeBlob(ObstacleIDBlob{{1, 2, 3, 4, 5}});
    const Blob<LinearPointBlob> path = MakeBlob(LinearPointBlob{{Vector3(1.0f)}});
    const Entity entity = Born(1);
    Entities().Add(entity, BoidObstacleComponent{BoidObstacleType::Sphere, Vector3(1.0f), obstacles});
    Entities().Add(entity, BoidLinearComponent{.blob = path});
    const ColliderBlob collider = ColliderShape::Create(SphereGeometry{Vector3(0.0f), 1.0f});
    Entities().Add(entity, BodyCollider{collider});
    const std::weak_ptr<const ColliderShape> watchedCollider = collider;
    // Marked for removal before its first frame, so it is due to go in the very frame that gives
    // the other entity its cleanup components. It must not be kept alive by one of its own.
    const Entity removedEarly = Born(2);
    Entities().Add(removedEarly, BoidLinearComponent{.blob = path});
    Entities().SetEnabled<RemoveTag>(removedEarly, true);
    Frame();
    ASSERT_TRUE(Entities().Has<BoidObstacleCleanupComponent>(entity));
    EXPECT_TRUE(Entities().Has<ColliderCleanupComponent>(entity));
    EXPECT_TRUE(Entities().Has<BoidLinearCleanupComponent>(entity));
    EXPECT_FALSE(Entities().Exists(removedEarly));
    const std::weak_ptr<const ObstacleIDBlob> watched = obstacles;

    // Destroying does not end the entity yet: the cleanup components keep it in existence, and
    // they still hold the blobs. The next frame lets go of the blobs, and the one after that
    // removes the entity.
    Entities().Destroy(entity);
    EXPECT_TRUE(Entities().Exists(entity));
    EXPECT_EQ(Entities().Get<BoidObstacleCleanupComponent>(entity).blob, obstacles);
    Frame();
    EXPECT_FALSE(Entities().Get<BoidObstacleCleanupComponent>(entity).blob);
    // The one owner left is the local variable of this test, so the entity's share has really been
    // released. The collider is checked in the same way.
    EXPECT_EQ(watched.use_count(), 1);
    EXPECT_FALSE(Entities().Get<ColliderCleanupComponent>(entity).collider);
    EXPECT_EQ(watchedCollider.use_count(), 1);
    Frame();
    EXPECT_FALSE(Entities().Exists(entity));
}

struct MarkTag
{
};

// Stands for what an emendation takes away. Undoing puts it on the entity even if it was not there
// before, as the second entity below shows.
struct HiddenTag
{
};

TEST_F(LifecycleTest, ATimedEmendationIsMadeOnceAndUndoneWhenItsTimeComes)
{
    World& world = CoreWorld();
    world.AddSystem<TagEmendationSystem, FirstSystemGroup>();
    const auto emendation = [](float time) {
        return TagEmendationComponent{
            false, time, {ComponentType::Of<MarkTag>()}, {ComponentType::Of<HiddenTag>()}};
    };
    const float now = static_cast<float>(Clock::Seconds());
    const float deadline = now + 1.0f;
    const Entity later = Entities().Create(HiddenTag{}, emendation(deadline));
    // Its time has already passed when it is created. The change is still made first and seen
    // after two frames, and the third frame undoes it.
    const Entity past = Entities().Create(emendation(now - 1.0f));
    Frame();
    Frame();
    EXPECT_TRUE(Entities().Has<MarkTag>(past));
    Frame();
    EXPECT_TRUE(Entities().Has<MarkTag>(later));
    EXPECT_FALSE(Entities().Has<HiddenTag>(later));
    EXPECT_FALSE(Entities().Has<MarkTag>(past));
    EXPECT_TRUE(Entities().Has<HiddenTag>(past));
    EXPECT_FALSE(Entities().Has<TagEmendationComponent>(past));

    // The times are floats: the clock goes to where the deadline rounds to, not a second on from a reading
    // that was rounded itself.
    Clock::Advance(static_cast<double>(deadline) - Clock::Seconds());
    ASSERT_EQ(static_cast<float>(Clock::Seconds()), deadline);
    Frame();
    Frame();
    EXPECT_FALSE(Entities().Has<MarkTag>(later));
    EXPECT_TRUE(Entities().Has<HiddenTag>(later));
    EXPECT_FALSE(Entities().Has<TagEmendationComponent>(later));
}

TEST_F(LifecycleTest, AuthoredEmendationsNameTheirComponentTypes)
{
    CoreWorld();
    Entities().Create(OpponentTag{});
    // One name uses a dot and one a double colon, and both are understood. The unknown name costs
    // only itself: it is reported, and the rest of its list stands.
    Instantiate(Template(R"({"name": "Gate", "components": [{"$type": "Orvane.TagEmendationAuthoring",
        "duration": 5, "addTypes": ["Orvane.OpponentTag", "Orvane.NoSuchTag"], "removeTypes": ["Orvane::BaseTag"]}]})"));
    // A duration of 0 gives no emendation, which is why a single one is expected from the two
    // objects.
    Instantiate(Template(R"({"name": "Idle", "components": [{"$type": "Orvane.TagEmendationAuthoring",
        "duration": 0, "addTypes": ["Orvane.OpponentTag"]}]})"));
    // The clock stands still between this reading and the conversion, as no frame runs, so the
    // times can be compared exactly.
    const float before = static_cast<float>(Clock::Seconds());

    const std::vector<Entity> baked = BakerBase::Convert(SceneManager::ActiveScene(), Entities());
    std::vector<TagEmendationComponent> emendations;
    for (const Entity entity : baked)
        if (const TagEmendationComponent* const emendation = Entities().Find<TagEmendationComponent>(entity))
            emendations.push_back(*emendation);
    ASSERT_EQ(emendations.size(), 1u);
    EXPECT_FALSE(emendations[0].once);
    EXPECT_EQ(emendations[0].emendationTime, before + 5.0f);
    EXPECT_EQ(emendations[0].addTypes, ComponentTypes{ComponentType::Of<OpponentTag>()});
    EXPECT_EQ(emendations[0].removeTypes, ComponentTypes{ComponentType::Of<BaseTag>()});
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(HasSubstr(
                    "TagEmendationAuthoring of Gate(Clone) names no component type: Orvane.NoSuchTag")));
}

} // namespace
} // namespace Orvane::Tests
