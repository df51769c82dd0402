/*
 * Follows entities that have a scene object or a UI view tied to them by unique id, through
 * registration, timed refreshes and teardown. View registers a MarkerView with UIEntityManager and
 * then binds the entity, and StepFrames lets the systems refresh or release it. Exact frame counts
 * are part of what is checked, so moving a system to another group can break these tests. The last
 * test covers TestManager, whose entities need a live world.
 */
#include "engine/ecs/Transforms.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/draw/systems/DrawMeshSystem.h"
#include "game/draw/ui/UIEntityManager.h"
#include "game/draw/ui/UIEntitySystems.h"
#include "game/flocking/BoidComponents.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/sync/SyncObjManager.h"
#include "kernel/core/runtime/PauseState.h"
#include "tests/game/sync/SyncWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Notes the refreshes it is given and places itself there.
class MarkerView final : public UIEntity
{
public:
    void UIUpdate(EntityManager& /*entities*/, Entity /*entity*/, const Vector3& position) override
    {
        refreshes.push_back(position);
        UIPos(position);
    }

    std::vector<Vector3> refreshes;

    ORVANE_TYPE(MarkerView, UIEntity)
};

/// Asks for a removal early in the simulation, when it is given something to remove.
struct EarlyRemover final : System
{
    // The exchange empties target while handing it over, so the request is made once although the
    // system goes on updating.
    void OnUpdate() override
    {
        if (target)
            EntityRemoveManager::Remove(std::exchange(target, Entity{}));
    }

    Entity target;
};

class EntityViewTest : public SyncWorldTest
{
protected:
    // Both managers are static and would carry registrations into the next test. After the last
    // test they are shut down when the world has already been exited.
    ~EntityViewTest() override
    {
        UIEntityManager::Exit();
        SyncObjManager::Exit();
    }

    // Registers the entity for release before any parent is linked; a default parent tests as
    // false and makes a root.
    static Entity Born(std::uint32_t uniqueID, const Vector3& position = Vector3(0.0f), Entity parent = {})
    {
        const Entity entity =
            Entities().Create(BaseTag{}, UniqueIDComponent{uniqueID},
                              LocalTransform{position, Quaternion(1, 0, 0, 0), 1.0f}, LocalToWorld{});
        ReleaseManager::Born(Entities(), entity);
        if (parent)
            Entities().Add(entity, Parent{parent});
        return entity;
    }

    // InitData comes first so that the view knows its id when it is registered under it. The
    // returned Ref turns false once the view is destroyed, which the tests use to watch its end.
    static Ref<MarkerView> View(std::uint32_t uniqueID, Entity entity, float interval)
    {
        const Ref<MarkerView> view = SceneObject::Create("View")->AddComponent<MarkerView>();
        view->InitData(UIEntity::UIData(3, uniqueID));
        UIEntityManager::AddUI(uniqueID, view);
        UIEntityManager::Born(Entities(), entity, {uniqueID, interval});
        return view;
    }
};

TEST_F(EntityViewTest, ARemovedSubtreeGoesInItsFrameWithItsSceneObjectAndItsViewTwoFramesLater)
{
    World& world = EntityWorldManager::GetWorld();
    const Entity parent = Born(12);
    const Entity child = Born(13, Vector3(0.0f), parent);
    const Entity grandchild = Born(14, Vector3(0.0f), child);
    // Just the root gets a synced object and a view, and just the root is removed later; the
    // descendants have to follow through their Parent links.
    SyncObjManager::Born(Entities(), parent, {12, SyncDirection::EtoO, SyncObjectMode::Position});
    const Ref<SceneObject> block = SceneObject::Create("Block");
    SyncObjManager::AddLinker(12, block);
    const Ref<MarkerView> view = View(12, parent, 0.0f);
    // Gives the systems time to add the cleanup component, which the teardown below relies on.
    StepFrames(3, 0.1);
    ASSERT_TRUE(Entities().Has<SyncObjCleanupComponent>(parent));

    world.AddSystem<EarlyRemover, FirstSystemGroup>().target = parent;
    StepFrames(1, 0.1);
    // A destroyed entity lingers only with its cleanup components.
    for (const Entity entity : {parent, child, grandchild})
        EXPECT_FALSE(Entities().Has<BaseTag>(entity));
    EXPECT_FALSE(Entities().Exists(child) || Entities().Exists(grandchild));
    EXPECT_FALSE(SyncObjManager::Find(12));
    EXPECT_FALSE(block);
    EXPECT_TRUE(view);
    // The view outlives the removal frame and this one, and goes in the next, together with its
    // registration and what was left of the parent.
    StepFrames(1, 0.1);
    EXPECT_TRUE(view);
    StepFrames(1, 0.1);
    EXPECT_FALSE(view);
    EXPECT_FALSE(UIEntityManager::Find(12));
    EXPECT_FALSE(Entities().Exists(parent));
}

TEST_F(EntityViewTest, RefreshesComeEveryIntervalAFrameLateAndWaitOutAPause)
{
    const Entity entity = Born(5, {1.0f, 2.0f, 3.0f});
    const Ref<MarkerView> view = View(5, entity, 0.5f);
    // Four steps reach exactly 0.5, yet the refresh shows in the fifth. The step 0.125 has an
    // exact binary form, so no rounding blurs the count.
    StepFrames(4, 0.125);
    EXPECT_THAT(view->refreshes, IsEmpty());
    StepFrames(1, 0.125);
    EXPECT_THAT(view->refreshes, ElementsAre(Vector3(1, 2, 3)));
    EXPECT_EQ(view->GetTransform().Position(), Vector3(1, 2, 3));

    PauseState::SetApplicationPause(true);
    // Eight steps make one second, or two intervals. Both refreshes wait in the buffer and are
    // delivered in the first frame after the pause, which takes the total from 1 to 3.
    StepFrames(8, 0.125);
    EXPECT_EQ(view->refreshes.size(), 1u);
    EXPECT_EQ(Entities().Singleton<UIEntityBufElement>()->size(), 2u);
    PauseState::SetApplicationPause(false);
    StepFrames(1, 0.125);
    EXPECT_EQ(view->refreshes.size(), 3u);
    // A step of zero length brings no interval closer, and the delivered entries are not repeated.
    StepFrames(1, 0.0);
    EXPECT_EQ(view->refreshes.size(), 3u);
}

TEST_F(EntityViewTest, ARefusedViewLeavesTheRegisteredOneOfItsIdAlone)
{
    const Entity entity = Born(6);
    const Ref<MarkerView> first = View(6, entity, 1.0f);
    const Ref<MarkerView> second = SceneObject::Create("Second")->AddComponent<MarkerView>();
    second->InitData(UIEntity::UIData(3, 6));
    // Id 6 is already taken, and id 0 is refused even though nothing is registered under it.
    UIEntityManager::AddUI(6, second);
    UIEntityManager::AddUI(0, second);
    EXPECT_THAT(
        m_Console.Errors(),
        ElementsAre(HasSubstr("UIEntityManager add ui parameter is invalid: id=6 null=False existed=True"),
                    HasSubstr("UIEntityManager add ui parameter is invalid: id=0 null=False existed=False")));

    // The refused view carries id 6 too, so its destruction must not unregister by id alone, or
    // the first view would be lost.
    DestroyNow(second->Owner());
    EXPECT_EQ(UIEntityManager::Find(6), first);
    DestroyNow(first->Owner());
    EXPECT_FALSE(UIEntityManager::Find(6));

    // An id of 0 is logged, but the view remains usable and reports 0.
    const Ref<MarkerView> unbound = SceneObject::Create("Unbound")->AddComponent<MarkerView>();
    unbound->InitData(UIEntity::UIData(8, 0));
    EXPECT_EQ(unbound->UniqueID(), 0u);
    EXPECT_THAT(m_Console.Errors().back(),
                HasSubstr("UIEntity init ui parameter is invalid: ownerID=8 uniqueID=0"));
}

TEST_F(EntityViewTest, TestEntitiesAreMadeOnlyInAnInitialisedWorld)
{
    const Entity entity = TestManager::CreateEntity({1.0f, 2.0f, 3.0f}, 0);
    // The matrix is filled at creation, as no frame has been stepped yet.
    EXPECT_EQ(Entities().Get<LocalToWorld>(entity).Position(), Vector3(1, 2, 3));
    EXPECT_FALSE(Entities().Has<DrawMeshComponent>(entity));
    EXPECT_EQ(Entities().Get<BoidObstacleComponent>(entity).blob->obstacles,
              (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Entities().Has<DrawMeshComponent>(TestManager::CreateEntity(Vector3(0.0f), 4)));
    TestManager::DestroyEntity(entity);
    EXPECT_FALSE(Entities().Has<BaseTag>(entity));

    // Done last, since the entities are gone afterwards. Creation then gives a default Entity
    // instead of failing.
    EntityWorldManager::Exit();
    EXPECT_FALSE(TestManager::CreateEntity(Vector3(0.0f), 0));
}

} // namespace
} // namespace Orvane::Tests
