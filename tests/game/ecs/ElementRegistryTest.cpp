/*
 * Tests the registry that ties unique ids to entities, scene objects or links of both. Ids get
 * into it by direct calls, by synchronizer components, by baking and by a system that reads marked
 * entities, and all these paths are exercised here. The first registration of an id wins: later
 * ones get the existing element back, and a refused object is released by a timer unless the
 * caller opts out. The fixture therefore drives the timers itself, and it adds a recording state
 * through which state changes can be watched.
 */
#include "engine/ecs/Baker.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/core/elements/ElementCommonManager.h"
#include "game/core/identity/IdentifyAuthoring.h"
#include "game/core/identity/IdentifyRegisterSystem.h"
#include "game/core/identity/IdentifyStorer.h"
#include "game/core/identity/UniqueIDSynchronizer.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "kernel/core/time/TimerManager.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using Element = ElementCommonManager::Element;

/// Remembers what it was entered with.
class OpenState final : public ElementCommonManager::ElementState
{
public:
    // The name passed here is the one by which ChangeElementState finds the state.
    OpenState() : ElementCommonManager::ElementState("Open") {}

    void Enter(Element* owner, StateArgs args) override
    {
        entered.push_back(owner->GetUniqueID());
        // Copies the arguments, so they can be checked after the call that supplied them has
        // ended.
        lastArgs.assign(args.begin(), args.end());
    }

    std::vector<std::uint32_t> entered;
    std::vector<Value> lastArgs;
};

class ElementRegistryTest : public GameWorldTest
{
protected:
    ElementRegistryTest()
    {
        // Only the dispatcher and the state are set up here. The element manager is left
        // uninitialized, because the first test checks that it does not yet hear events.
        EventDispatcher::Initialize();
        ElementCommonManager::ElementMachine::Factory::Instance().RegisterState(m_Open);
    }

    ~ElementRegistryTest() override
    {
        // Elements leave before the state they may be in is unregistered. Clearing the timers then
        // drops releases still pending, which would otherwise run in a later test.
        ElementCommonManager::Exit();
        ElementCommonManager::ElementMachine::Factory::Instance().UnregisterState(m_Open);
        TimerManager::Clear();
        EventDispatcher::Exit();
    }

    /// Ticks the timers until `done`, a frame at a time.
    static bool TickUntil(const std::function<bool()>& done)
    {
        return StepUntil([&] {
            TimerManager::Tick();
            return done();
        });
    }

    // The factory is given this same instance, so what the state machine enters can be read here
    // directly.
    std::shared_ptr<OpenState> m_Open = std::make_shared<OpenState>();
    ConsoleCapture m_Console;
};

TEST_F(ElementRegistryTest, APendingStateWaitsForItsLinkAndEventsRevertIt)
{
    std::vector<Value> args{Value(3), Value(std::string("wide"))};
    // Nothing is registered as 7, so the change reports failure, but it is remembered together
    // with its arguments. The registration below applies it at once: Open is entered one time,
    // with 3 as its first argument.
    EXPECT_FALSE(ElementCommonManager::ChangeElementState(7, "Open", args));
    EXPECT_FALSE(ElementCommonManager::ExistElement(7));

    const Ref<SceneObject> gate = SceneObject::Create("Gate");
    const Entity entity{12, 1};
    const auto element = ElementCommonManager::RegisterLink(7, entity, gate);
    ASSERT_NE(element, nullptr);
    // The name of a link joins the entity's index, 12, and the object's name.
    EXPECT_EQ(element->Name(), "Link_12_Gate");
    EXPECT_TRUE(element->IsLink());
    EXPECT_TRUE(ElementCommonManager::IsCurrentState(7, "Open"));
    EXPECT_THAT(m_Open->entered, ElementsAre(7u));
    ASSERT_EQ(m_Open->lastArgs.size(), 2u);
    EXPECT_EQ(*m_Open->lastArgs[0].TryGet<int>(), 3);
    EXPECT_EQ(ElementCommonManager::GetLinkObj(Entity{12, 4}), gate) << "links ignore the version";

    EventDispatcher::TriggerEvent(Events::StateEvent::RevertElementState, std::uint32_t{7});
    EXPECT_TRUE(ElementCommonManager::IsCurrentState(7, "Open")) << "not heard before Initialize";
    ElementCommonManager::Initialize();
    EventDispatcher::TriggerEvent(Events::StateEvent::RevertElementState, std::uint32_t{7});
    EXPECT_TRUE(ElementCommonManager::IsCurrentState(7, "Default"));
    // This event carries an id and a state name but no arguments for the state.
    EventDispatcher::TriggerEvent(Events::StateEvent::ChangeElementState, std::uint32_t{7},
                                  std::string("Open"));
    EXPECT_TRUE(ElementCommonManager::IsCurrentState(7, "Open"));

    const Ref<SceneObject> intruder = SceneObject::Create("Intruder");
    // The refused call still returns an element, the existing one, so a caller can't detect the
    // refusal by testing for null.
    EXPECT_EQ(ElementCommonManager::RegisterGameObject(7, intruder), element);
    EXPECT_THAT(
        m_Console.Errors(),
        ElementsAre(
            "ElementCommonManager repeat to register gameObject uniqueID: 7->( Link_12_Gate-Intruder )"));
    EXPECT_TRUE(intruder) << "released at a later timer tick, not at once";
    EXPECT_TRUE(TickUntil([&] { return !intruder; }));
    EXPECT_TRUE(gate);
}

TEST_F(ElementRegistryTest, ARepeatOfTheSameObjectIsNotReleased)
{
    const Ref<SceneObject> go = SceneObject::Create("Tower");
    const auto element = ElementCommonManager::RegisterGameObject(3, go);
    // Both repeats are reported as errors, yet the object must survive: releasing the refused one
    // would destroy the object that is registered.
    EXPECT_EQ(ElementCommonManager::RegisterGameObject(3, go), element);
    EXPECT_EQ(ElementCommonManager::RegisterLink(3, Entity{2, 1}, go), element);
    EXPECT_EQ(m_Console.Errors().size(), 2u);
    const Ref<SceneObject> other = SceneObject::Create("Other");
    // The last argument switches off the release of a refused object, leaving it with the caller.
    EXPECT_EQ(ElementCommonManager::RegisterGameObject(3, other, false), element);
    // A refused object of the same tick shows when the releases have happened.
    const Ref<SceneObject> witness = SceneObject::Create("Witness");
    ElementCommonManager::RegisterGameObject(3, witness);
    EXPECT_TRUE(TickUntil([&] { return !witness; }));
    EXPECT_TRUE(go);
    EXPECT_TRUE(other) << "kept without autoRelease";
}

TEST_F(ElementRegistryTest, RegistrationRefusesNullsAndKeepsTheFirstElement)
{
    EXPECT_EQ(ElementCommonManager::RegisterEntity(1, Entity{}), nullptr);
    EXPECT_EQ(ElementCommonManager::RegisterGameObject(1, nullptr), nullptr);
    // A link needs both halves; a valid entity does not make up for the missing object. None of
    // the three refusals occupies id 1, which is registered normally below.
    EXPECT_EQ(ElementCommonManager::RegisterLink(1, Entity{3, 1}, nullptr), nullptr);
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("ElementCommonManager register entity is null!",
                            "ElementCommonManager register gameObject is null!",
                            "ElementCommonManager register entity or gameObject is null!"));
    m_Console.Clear();

    const auto first = ElementCommonManager::RegisterEntity(1, Entity{4, 1});
    // The second entity is dropped and the element keeps the first. The message names both by
    // index, 4 and 5.
    EXPECT_EQ(ElementCommonManager::RegisterEntity(1, Entity{5, 1}), first);
    EXPECT_EQ(first->GetEntity(), (Entity{4, 1}));
    EXPECT_THAT(m_Console.Errors(),
                ElementsAre("ElementCommonManager repeat to register entity uniqueID: 1->( 4-5 )"));

    ElementCommonManager::DataSignature(99, 2, 3);
    EXPECT_EQ(m_Console.Count("ElementCommonManager signature a nonexistent element data: 99"), 1);

    // Reverting an unknown id is harmless, and neither this nor the queries after it create an
    // element.
    ElementCommonManager::RevertElementState(99);
    EXPECT_FALSE(ElementCommonManager::IsCurrentState(99, "Default"));
    EXPECT_EQ(ElementCommonManager::GetElement(99), nullptr);
}

TEST_F(ElementRegistryTest, UnregisteringDetachesOrForgetsAndClearDestroysObjects)
{
    const Ref<SceneObject> first = SceneObject::Create("First");
    const Ref<SceneObject> second = SceneObject::Create("Second");
    const Ref<SceneObject> alone = SceneObject::Create("Alone");
    const auto one = ElementCommonManager::RegisterLink(1, Entity{8, 1}, first);
    // The version differs, but the index 8 is already linked to the first object. This link gets
    // its own element, while the lookup by entity keeps giving the first object.
    ElementCommonManager::RegisterLink(2, Entity{8, 2}, second);
    ElementCommonManager::RegisterGameObject(3, alone);
    const auto entity = ElementCommonManager::RegisterEntity(4, Entity{9, 1});
    EXPECT_EQ(ElementCommonManager::GetLinkObj(Entity{8, 2}), first);

    // With both flags false the element is detached from its entity but stays registered. It still
    // remembers index 8, though its entity is null and the lookup by entity finds nothing.
    ElementCommonManager::UnregisterElement(1, false, false);
    EXPECT_EQ(one->GetEntity(), Entity{});
    EXPECT_EQ(one->GetEntityIndex(), 8);
    EXPECT_TRUE(ElementCommonManager::ExistElement(1));
    EXPECT_EQ(ElementCommonManager::GetLinkObj(Entity{8, 1}), nullptr);

    // Unlike the detached element 1, this one leaves the registry, which is why its object
    // survives the clear below.
    ElementCommonManager::UnregisterLink(2);
    EXPECT_FALSE(ElementCommonManager::ExistElement(2));

    // Leaves a pending change for an unregistered id, so that Clear also meets one of those.
    ElementCommonManager::ChangeElementState(5, "Open");
    ElementCommonManager::Clear();
    // The destroyed objects are checked only after a frame has been stepped.
    StepFrames(1);
    // Element 1 lost its entity but kept its object, so the clear still destroys it.
    EXPECT_FALSE(first);
    EXPECT_TRUE(second) << "no longer registered";
    EXPECT_FALSE(alone);
    // An element that holds an entity keeps its value through the clear; the objects are what gets
    // destroyed.
    EXPECT_EQ(entity->GetEntity(), (Entity{9, 1}));
    EXPECT_EQ(one->Name(), "Link_0_") << "detached, and a destroyed object has an empty name";
}

TEST_F(ElementRegistryTest, ElementNamesAndStorers)
{
    const Ref<SceneObject> go = SceneObject::Create("Shop");
    const Ref<IdentifyStorer> storer = go->AddComponent<IdentifyStorer>();
    const auto element = ElementCommonManager::RegisterGameObject(21, go);
    // Registering an object writes the id into the storer it carries.
    EXPECT_EQ(storer->UniqueID(), 21u);
    ElementCommonManager::DataSignature(21, 0, 6);
    EXPECT_EQ(storer->Tag(), 0);
    EXPECT_EQ(element->GetDataVerifyID(), 6u);
    // The new value goes through the element to the storer on the object, so both agree.
    element->DataVerifyID(8);
    EXPECT_EQ(storer->VerifyID(), 8u);
    EXPECT_EQ(element->Name(), "Shop");
    DestroyNow(go);
    // Name and verify id are read from the object, so they fall back to an empty text and 0 once
    // it is gone.
    EXPECT_EQ(element->Name(), "");
    EXPECT_EQ(element->GetDataVerifyID(), 0u);

    const EntityElement a{5, Entity{3, 1}};
    const EntityElement b{5, Entity{3, 2}};
    // Equality includes the entity's version, 1 against 2, although the log text shows just the id
    // and index and would be the same for both.
    EXPECT_NE(a, b);
    EXPECT_EQ(EntityElement::Null(), (EntityElement{0, Entity{}}));
    EXPECT_EQ(a.Log(), "EE( 5-3 )");
}

TEST_F(ElementRegistryTest, SynchronizersRegisterTheirObjectsAndLeaveOthersAlone)
{
    const Ref<SceneObject> owner = SceneObject::CreateTemplate("Owner");
    owner->AddComponent<UniqueIDSynchronizer>()->SetIdentify(40);
    const Ref<SceneObject> first = Instantiate(owner);
    // The template holds id 40 as well, but its instance is the one registered.
    EXPECT_EQ(ElementCommonManager::GetElement(40)->GetObj(), first);

    // A refused copy, destroyed before its release, must not take the first one's registration along.
    const Ref<SceneObject> second = Instantiate(owner);
    DestroyNow(second);
    ASSERT_TRUE(ElementCommonManager::ExistElement(40));
    EXPECT_EQ(ElementCommonManager::GetElement(40)->GetObj(), first);

    // Nor does one whose id changed after its registration.
    first->GetComponent<UniqueIDSynchronizer>()->SetIdentify(41);
    // Puts an element under the new id, so that the destruction below has something it could
    // wrongly remove.
    ElementCommonManager::RegisterEntity(41, Entity{6, 1});
    DestroyNow(first);
    EXPECT_TRUE(ElementCommonManager::ExistElement(41));
    EXPECT_TRUE(ElementCommonManager::ExistElement(40)) << "registered under 40, destroyed holding 41";

    const Ref<SceneObject> third = SceneObject::Create("Third");
    // No id was set, and the default of 0 must not be registered.
    third->AddComponent<UniqueIDSynchronizer>();
    EXPECT_FALSE(ElementCommonManager::ExistElement(0));
}

TEST_F(ElementRegistryTest, BakedEntitiesWithAnIDAreRegistered)
{
    const Ref<SceneObject> with = SceneObject::Create("With");
    with->AddComponent<IdentifyAuthoring>()->uniqueID = 70;
    const Ref<SceneObject> without = SceneObject::Create("Without");
    // Has a tag but no id of its own. It is still baked, which makes two entities, but nothing is
    // registered under 0.
    without->AddComponent<IdentifyAuthoring>()->tagID = 0;
    const std::vector<Entity> baked = BakerBase::Convert(SceneManager::ActiveScene(), Entities());
    ASSERT_EQ(baked.size(), 2u);
    const auto element = ElementCommonManager::GetElement(70);
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->IsEntity());
    EXPECT_EQ(Entities().Get<UniqueIDComponent>(element->GetEntity()).identify, 70u);
    EXPECT_FALSE(ElementCommonManager::ExistElement(0));
}

TEST_F(ElementRegistryTest, MarkedEntitiesAreRegisteredOnce)
{
    World& world = CoreWorld();
    world.GetOrCreateSystem<IdentifyRegisterSystem>();
    // Keeps the removed entity, whose mark must stay unread.
    world.FindSystem<EntityRemoveSystem>()->SetEnabled(false);
    const Entity marked = Entities().Create(UniqueIDComponent{60}, IdentifyRegisterTag{});
    // An entity with id 0 loses its mark too, so it does not come up again each frame.
    const Entity zero = Entities().Create(UniqueIDComponent{0}, IdentifyRegisterTag{});
    const Entity removed = Entities().Create(UniqueIDComponent{61}, IdentifyRegisterTag{}, RemoveTag{});
    Frame();
    EXPECT_EQ(ElementCommonManager::GetElement(60)->GetEntity(), marked);
    EXPECT_FALSE(Entities().Has<IdentifyRegisterTag>(marked));
    EXPECT_FALSE(Entities().Has<IdentifyRegisterTag>(zero));
    // The mark stays on, showing that the system passes over entities that are being removed.
    EXPECT_TRUE(Entities().Has<IdentifyRegisterTag>(removed));
    EXPECT_FALSE(ElementCommonManager::ExistElement(61));
}

} // namespace
} // namespace Orvane::Tests
