/*
 * Checks the registry that gives scene objects with an EffectSyncEntity their ids, the copying of
 * a transform onto such an object, and the hiding of effects glued to an entity. The registry is
 * static and its counter goes on after a clear, so ids are compared with the first one seen rather
 * than with fixed numbers. Copies go through the registry by id, while the component's mode
 * decides which parts of the transform are taken.
 */
#include "game/effects/EffectSync.h"
#include "engine/ecs/Transforms.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/EffectSyncBufElement.h"
#include "game/ground/IdentityComponents.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

class EffectSyncTest : public GameWorldTest
{
protected:
    // The registry outlives the fixture, so it is emptied here lest the objects of one test be
    // found by the next.
    ~EffectSyncTest() override { EffectFindManager::Clear(); }

    ConsoleCapture m_Console;
};

TEST_F(EffectSyncTest, EffectObjectsRegisterOnceUnderIdsThatKeepCounting)
{
    // Null gives -1, which no object gets, and leaves one message.
    EXPECT_EQ(EffectFindManager::RegisterEffect(nullptr), -1);
    EXPECT_EQ(m_Console.Count("EffectFindManager register effect obj is null!"), 1);

    // An object without the component is given one, which registers it; the id is that one.
    const Ref<SceneObject> bare = SceneObject::Create("Bare");
    const int first = EffectFindManager::RegisterEffect(bare);
    ASSERT_GT(first, 0);
    const Ref<EffectSyncEntity> sync = bare->GetComponent<EffectSyncEntity>();
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->UniqueID(), first);
    EXPECT_EQ(EffectFindManager::GetSync(first), sync);
    EXPECT_FALSE(EffectFindManager::ExistEffectElement(first + 1));

    const Ref<SceneObject> glow = SceneObject::Create("Glow");
    const int second = glow->AddComponent<EffectSyncEntity>()->UniqueID();
    // Adding the component registers by itself. The difference of exactly 1 also shows that the
    // bare object used up a single id, not one for the component and another for the call.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(EffectFindManager::GetEffectElement(second)->Name(), "Glow");

    EffectFindManager::Clear();
    EXPECT_FALSE(EffectFindManager::ExistEffectElement(second));
    const Ref<SceneObject> later = SceneObject::Create("Later");
    // Clearing forgets the objects but not the counter, so an id held from before cannot come to
    // mean a new object.
    EXPECT_EQ(later->AddComponent<EffectSyncEntity>()->UniqueID(), second + 1);

    // Destroying the object takes it off the registry.
    const int laterID = later->GetComponent<EffectSyncEntity>()->UniqueID();
    Destroy(later);
    // The removal is looked for only after a frame has passed since Destroy.
    Frame();
    EXPECT_FALSE(EffectFindManager::ExistEffectElement(laterID));

    EffectFindManager::RevertEffect(0);
    EXPECT_EQ(m_Console.Count("EffectFindManager revert an invalid effect: 0"), 1);
}

TEST_F(EffectSyncTest, ACopyChangesWhatItsModeNamesAndARevertRestoresTheScale)
{
    const Ref<SceneObject> object = SceneObject::Create("Spark");
    // Set before the component is added, because this is the scale that the revert at the end has
    // to bring back.
    object->GetTransform().SetLocalScale(Vector3(2.0f));
    const Ref<EffectSyncEntity> sync = object->AddComponent<EffectSyncEntity>();
    const Quaternion turned = glm::angleAxis(glm::radians(90.0f), Vector3(0.0f, 0.0f, 1.0f));

    sync->syncMode = SyncObjectMode::Rotation;
    // Position and scale are passed too and differ from the object's own, so a mode that copied
    // too much would show.
    EffectFindManager::SynchronizationEffect(sync->UniqueID(), {5.0f, 6.0f, 7.0f}, turned, Vector3(3.0f));
    EXPECT_EQ(object->GetTransform().Position(), Vector3(0.0f));
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(2.0f));
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(object->GetTransform().Rotation(), turned), 1.0f, 1e-5f);

    sync->syncMode = SyncObjectMode::PosAndScale;
    EffectFindManager::SynchronizationEffect(sync->UniqueID(), {5.0f, 6.0f, 7.0f}, turned, Vector3(3.0f));
    EXPECT_EQ(object->GetTransform().Position(), Vector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(3.0f));

    sync->OnRevert();
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3(2.0f));
}

TEST_F(EffectSyncTest, HidingEndsTheGluedEffectsOfTheEntity)
{
    CoreWorld();
    const Entity entity = Entities().Create(UniqueIDComponent{41}, LocalToWorld{});
    Entities().Add<EffectSyncBufElement>(entity);
    // Both entries start with an end time well above zero, so the zeros found below come from the
    // hiding.
    Entities().Get<EffectSyncBufElement>(entity).push_back({3, 20.0f});
    Entities().Get<EffectSyncBufElement>(entity).push_back({4, 30.0f});
    Frame();

    EffectSyncManager::HideEffect(std::uint32_t{41});
    // No frame runs after HideEffect: the end times have to be zero at once.
    for (const EffectSyncBufElement& entry : Entities().Get<EffectSyncBufElement>(entity))
        EXPECT_EQ(entry.endRealTime, 0.0f) << entry.effectUniqueID;
}

} // namespace
} // namespace Orvane::Tests
