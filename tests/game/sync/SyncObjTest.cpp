/*
 * Covers the link between entities and scene objects that share a unique id, the cache of scene
 * objects by name, and the helper that writes to synchronization buffers. A linked entity and a
 * shown object are made separately and meet through the id; a step then copies the chosen
 * transform parts in the entity's direction. Releasing the entity also destroys the object. The
 * linker registry and the cache are static, so the fixture shuts both down after each test.
 */
#include "engine/ecs/Transforms.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/core/lifecycle/EntityReleaseSystem.h"
#include "game/core/lifecycle/ReleaseManager.h"
#include "game/ground/GameGroups.h"
#include "game/ground/IdentityComponents.h"
#include "game/sync/SyncObjManager.h"
#include "game/sync/SyncObjSystems.h"
#include "tests/game/sync/SyncWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

struct NoteBufElement
{
    // Marks the type as a buffer element, so an entity holds a list of notes and not a single one.
    static constexpr auto Kind = ComponentKind::Buffer;

    int value = 0;
};

/// Writes notes as the game-logic module's synchronization systems do.
class NoteWriter final : public SynchronizationSystemBase
{
public:
    // Looks the buffer up first, then appends value singly and value + 1 as a span, so Write(2)
    // leaves 2, 3. The result tells whether a buffer was found; without one the appends leave no
    // trace.
    bool Write(int value)
    {
        bool found = false;
        QuerySynchronizationBuffer<NoteBufElement>(found);
        const NoteBufElement notes[] = {{value}, {value + 1}};
        AddIdentifyElement(notes[0]);
        AddIdentifyElements(std::span<const NoteBufElement>(notes).subspan(1));
        return found;
    }
};

class SyncObjTest : public SyncWorldTest
{
protected:
    ~SyncObjTest() override
    {
        SyncObjManager::Exit();
        SyncObjCacher::Exit();
    }

    // Sets up only the entity's side of the link; the object's side comes from Shown with the same
    // id. The component and the link get the same uniqueID, so they cannot disagree.
    static Entity Linked(std::uint32_t uniqueID, SyncDirection direction, SyncObjectMode mode,
                         const LocalTransform& transform = {})
    {
        const Entity entity =
            Entities().Create(BaseTag{}, UniqueIDComponent{uniqueID}, transform, LocalToWorld{});
        ReleaseManager::Born(Entities(), entity);
        SyncObjManager::Born(Entities(), entity, {uniqueID, direction, mode});
        return entity;
    }

    // The returned reference tests false once the object is destroyed, which the release test
    // uses.
    static Ref<SceneObject> Shown(std::uint32_t uniqueID, const std::string& name = "Shown")
    {
        const Ref<SceneObject> object = SceneObject::Create(name);
        SyncObjManager::AddLinker(uniqueID, object);
        return object;
    }
};

TEST_F(SyncObjTest, EachDirectionCopiesOnlyTheChosenParts)
{
    const Entity leading = Linked(1, SyncDirection::EtoO, SyncObjectMode::Scale,
                                  {{4.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.5f});
    const Ref<SceneObject> led = Shown(1);
    const Entity following = Linked(2, SyncDirection::OtoE, SyncObjectMode::Scale);
    const Ref<SceneObject> guide = Shown(2);
    // The entity's scale is a single number and takes the x of the guide's, so (2, 3, 4) becomes
    // 2. The position of 9 must stay behind, because the mode is Scale.
    guide->GetTransform().SetLocalScale({2.0f, 3.0f, 4.0f});
    guide->GetTransform().SetPosition({9.0f, 9.0f, 9.0f});
    // With this mode value the entity's position of 5 must not reach the object.
    const Entity odd = Linked(3, SyncDirection::EtoO, static_cast<SyncObjectMode>(6),
                              {{5.0f, 0.0f, 0.0f}, Quaternion(1, 0, 0, 0), 1.0f});
    const Ref<SceneObject> untouched = Shown(3);
    // An id of 0 makes no link: Born adds no SyncObjComponent.
    const Entity none = Linked(0, SyncDirection::EtoO, SyncObjectMode::Transform);

    // A step of zero length copies nothing, so the scale is still 1 here and turns to 1.5 with the
    // step after it.
    StepFrames(1, 0.0);
    EXPECT_EQ(led->GetTransform().LocalScale(), Vector3(1.0f));
    StepFrames(1, 0.1);
    EXPECT_EQ(led->GetTransform().LocalScale(), Vector3(1.5f));
    EXPECT_EQ(led->GetTransform().Position(), Vector3(0.0f));
    EXPECT_EQ(Entities().Get<LocalTransform>(following).scale, 2.0f);
    EXPECT_EQ(Entities().Get<LocalTransform>(following).position, Vector3(0.0f));
    EXPECT_EQ(untouched->GetTransform().Position(), Vector3(0.0f));
    EXPECT_FALSE(Entities().Has<SyncObjComponent>(none));
    EXPECT_TRUE(Entities().Exists(leading) && Entities().Exists(odd));
}

TEST_F(SyncObjTest, ARepeatedIdReplacesTheLinkerAndTheReplacedOneLeavesTheEntryAlone)
{
    const Ref<SceneObject> first = Shown(7, "First");
    const Ref<SceneObject> second = Shown(7, "Second");
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(testing::HasSubstr("SyncObjManager repeat register linker: 7")));

    // The replaced linker goes first, while the entry already belongs to the second. Removing the
    // entry by id alone would drop the wrong one.
    DestroyNow(first);
    ASSERT_TRUE(SyncObjManager::Find(7));
    EXPECT_EQ(&SyncObjManager::Find(7)->Owner(), second.Get());

    DestroyNow(second);
    EXPECT_FALSE(SyncObjManager::Find(7));
    // Starts away from identity, so that the reset to identity by a failed query shows.
    Quaternion rotation(0, 1, 0, 0);
    EXPECT_FALSE(SyncObjManager::QueryRotation(7, rotation));
    EXPECT_EQ(rotation, Quaternion(1, 0, 0, 0));

    SyncObjManager::AddLinker(0, SceneObject::Create("Nothing"));
    SyncObjManager::Register(0, nullptr);
    EXPECT_THAT(m_Console.Errors().back(), testing::HasSubstr("SyncObjManager register linker is null: 0"));
}

TEST_F(SyncObjTest, AReleasedEntityTakesItsSceneObjectWithIt)
{
    const Entity entity = Linked(12, SyncDirection::EtoO, SyncObjectMode::Position);
    const Ref<SceneObject> block = Shown(12);
    const Entity removedFirst = Linked(13, SyncDirection::EtoO, SyncObjectMode::Position);
    // With RemoveTag enabled the entity is gone after one step, while the untouched one stays and
    // holds its cleanup component.
    Entities().SetEnabled<RemoveTag>(removedFirst, true);
    StepFrames(1, 0.1);
    EXPECT_TRUE(Entities().Has<SyncObjCleanupComponent>(entity));
    EXPECT_FALSE(Entities().Exists(removedFirst));

    // One step after the release the entity, the registry entry and the scene object must all be
    // gone.
    Entities().Add<ReleaseTag>(entity);
    StepFrames(1, 0.1);
    EXPECT_FALSE(Entities().Exists(entity));
    EXPECT_FALSE(SyncObjManager::Find(12));
    EXPECT_FALSE(block);
}

TEST_F(SyncObjTest, TheCacheKeepsTheFirstObjectOfAName)
{
    const Ref<SceneObject> first = SceneObject::Create("A");
    SyncObjCacher::RegisterSyncObj("door", first);
    // The second object under this name is refused with an error, and the first stays registered.
    SyncObjCacher::RegisterSyncObj("door", SceneObject::Create("B"));
    SyncObjCacher::RegisterSyncObj("", first);
    EXPECT_EQ(SyncObjCacher::GetSyncObj("door"), first);
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre(testing::HasSubstr("SyncObjCacher repeat register sync obj: door"),
                            testing::HasSubstr("SyncObjCacher register sync obj is null!")));
    SyncObjCacher::UnregisterSyncObj("door");
    EXPECT_FALSE(SyncObjCacher::ExistSyncObj("door"));
}

TEST_F(SyncObjTest, TheSynchronizationBuffersAreWrittenOnlyOnTheOneEntityThatHasThem)
{
    NoteWriter& writer = EntityWorldManager::GetWorld().GetOrCreateSystem<NoteWriter>();
    const auto notes = [](Entity entity) {
        std::vector<int> values;
        for (const NoteBufElement& note : Entities().Get<NoteBufElement>(entity))
            values.push_back(note.value);
        return values;
    };
    // Four states are tried in turn: no tagged entity, a tagged one without the buffer, one with
    // both, and two with both. Only the third accepts a write.
    EXPECT_FALSE(writer.Write(1));
    const Entity first = Entities().Create(SynchronizationTag{});
    EXPECT_FALSE(writer.Write(1));
    Entities().Add(first, Buffer<NoteBufElement>{});
    EXPECT_TRUE(writer.Write(2));

    const Entity second = Entities().Create(SynchronizationTag{}, Buffer<NoteBufElement>{});
    // Two matches leave no single target, so neither buffer takes 4 and 5: the first keeps 2, 3
    // and the second stays empty.
    EXPECT_FALSE(writer.Write(4));
    EXPECT_THAT(notes(first), ElementsAre(2, 3));
    EXPECT_THAT(notes(second), IsEmpty());
}

} // namespace
} // namespace Orvane::Tests
