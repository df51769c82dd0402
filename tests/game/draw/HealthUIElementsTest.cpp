/*
 * Checks the UI elements that show health above entities, made from prefabs and parented to a node
 * in the scene. Ordinary entities each take an element from a pool and are found by unique id,
 * while entities with PlayerTag share a single separate element. Nothing is made until a
 * HealthGroupNode exists, and destroying that node closes the manager again. Start has to come
 * first in a test, since it installs the templates and creates the systems; the entities and the
 * node can then follow in either order.
 */
#include "game/draw/bars/HealthUIManager.h"

#include "engine/ecs/World.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/assets/AddressManager.h"
#include "kernel/core/config/SystemConfig.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

namespace Orvane::Tests
{
namespace
{

using namespace Engine;

constexpr std::string_view mc_Bar = R"({"name": "Bar", "components": [{"$type": "UIHealthBar"}]})";
constexpr std::string_view mc_PlayerBar =
    R"({"name": "PlayerBar", "components": [{"$type": "UIHealthBar"}]})";

/// The world with the element templates that a test chooses, and a scene node for the elements.
class HealthUIElementsTest : public GameWorldTest
{
protected:
    // The manager and the player database are reached through static calls and would outlive the
    // fixture, so both are closed here. Otherwise elements or the local player's id could carry
    // over into the next test.
    ~HealthUIElementsTest() override
    {
        HealthUIManager::Exit();
        PlayerSelfDatabase::Exit();
    }

    // An empty string leaves that prefab out of the content altogether, which is how a test gets a
    // missing template.
    void Start(std::string_view bar = mc_Bar, std::string_view playerBar = mc_PlayerBar)
    {
        TestTables content;
        content.Table<AttributeSOConfig>("[]");
        if (!bar.empty())
            content.Add("UIHealthBar.prefab", std::string(bar));
        if (!playerBar.empty())
            content.Add("UIPlayerHealthBar.prefab", std::string(playerBar));
        // The files are put in place before the configuration and the address manager start, so
        // that both find this test's content.
        content.Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        World& world = CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        world.GetOrCreateSystem<HealthUISyncSystem>();
    }

    // Adding the HealthGroupNode component is what opens the manager; the elements become children
    // of this object.
    static Ref<SceneObject> OpenNode()
    {
        const Ref<SceneObject> node = SceneObject::Create("HealthNode");
        node->AddComponent<HealthGroupNode>();
        return node;
    }

    // The limit is fixed at 100, so current reads as a percentage. The rotation is the identity,
    // written with w first.
    static Entity Shown(std::uint32_t uniqueID, std::int32_t current,
                        const Vector3& position = {1.0f, 2.0f, 3.0f}, bool fullShow = false)
    {
        return Entities().Create(LocalTransform{position, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), 1.0f},
                                 LocalToWorld{}, UniqueIDComponent{uniqueID},
                                 HealthComponent{.fullShow = fullShow, .current = current, .limit = 100},
                                 ClassifyComponent{7}, HealthUISyncTag{});
    }

    static void SetHealth(Entity entity, std::int32_t current)
    {
        Entities().Get<HealthComponent>(entity).current = current;
    }

    // Gives an empty reference for a null element, but also for an element whose template has no
    // UIHealthBar.
    static Ref<UIHealthBar> BarOf(const HealthUIManager::Element* element)
    {
        return element ? element->Object()->GetComponent<UIHealthBar>() : Ref<UIHealthBar>{};
    }

    ConsoleCapture m_Console;
};

TEST_F(HealthUIElementsTest, AnEntityBelowItsLimitTakesAPooledElementAndGivesItBackAtFullHealth)
{
    Start();
    const Entity hurt = Shown(5, 40);
    Frame();
    EXPECT_EQ(HealthUIManager::Find(5), nullptr) << "no node yet";

    const Ref<SceneObject> node = OpenNode();
    Frame();
    const HealthUIManager::Element* const element = HealthUIManager::Find(5);
    ASSERT_NE(element, nullptr);
    // Keeps its own reference to the scene object, so that it can still be examined once the
    // element is back in the pool and Find no longer returns it.
    const Ref<SceneObject> go = element->Object();
    EXPECT_EQ(go->GetTransform().Parent(), &node->GetTransform());
    EXPECT_TRUE(go->IsActiveSelf());
    EXPECT_EQ(BarOf(element)->Current(), 40);
    EXPECT_EQ(BarOf(element)->Limit(), 100);
    EXPECT_EQ(go->GetTransform().Position(), Vector3(1.0f, 3.0f, 3.0f)) << "one above the entity";

    // Back at full health, the element goes to the pool; the next frames find nothing to give back.
    SetHealth(hurt, 100);
    Frame();
    Frame();
    EXPECT_EQ(HealthUIManager::Find(5), nullptr);
    EXPECT_EQ(HealthUIManager::IdleCount(), 1u);
    EXPECT_FALSE(go->IsActiveSelf());
    EXPECT_EQ(go->GetComponent<UIHealthBar>()->Current(), 1) << "reset to a full bar";

    // Any entity hurt next takes it, and the local player's own entity stands higher.
    PlayerSelfDatabase::SyncUniqueID(6);
    // This entity has no PlayerTag, so it takes a pooled element although its id is the local
    // player's. The id only changes the height: 0 + 2 here, against 2 + 1 for the entity above.
    const Entity other = Shown(6, 10, {0.0f, 0.0f, 0.0f});
    Frame();
    ASSERT_NE(HealthUIManager::Find(6), nullptr);
    // The object given back earlier is reused, and no new one is made.
    EXPECT_EQ(HealthUIManager::Find(6)->Object(), go);
    EXPECT_TRUE(go->IsActiveSelf());
    EXPECT_EQ(go->GetTransform().Position(), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(HealthUIManager::IdleCount(), 0u);

    // Shown at full health, and unique id 0, which is never shown.
    Shown(8, 100, {}, true);
    Shown(0, 10);
    // At 10 of 100 the entity with id 0 would qualify by its health, so it is the id alone that
    // keeps it out.
    Frame();
    EXPECT_NE(HealthUIManager::Find(8), nullptr);
    EXPECT_EQ(HealthUIManager::Find(0), nullptr);

    // An entity that leaves the selection keeps its element, with its last values.
    Entities().Add(other, RemoveTag{});
    // Full health would normally give the element back. The entity is no longer handled once it
    // has RemoveTag, so the element stays and still reads 10.
    SetHealth(other, 100);
    Frame();
    ASSERT_NE(HealthUIManager::Find(6), nullptr);
    EXPECT_EQ(BarOf(HealthUIManager::Find(6))->Current(), 10);
}

TEST_F(HealthUIElementsTest, PlayersShareOneElementLoadedOnceAndTheLastHandledWins)
{
    Start();
    const Ref<SceneObject> node = OpenNode();
    // Makes the first entity the local player, which gives the shared element its height of 2.
    PlayerSelfDatabase::SyncUniqueID(3);
    const Entity first = Shown(3, 100, {0.0f, 0.0f, 0.0f});
    Entities().Add<PlayerTag>(first);
    Frame();
    const HealthUIManager::Element* const player = HealthUIManager::Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(HealthUIManager::Find(3), nullptr) << "players never take a pooled element";
    EXPECT_EQ(BarOf(player)->Current(), 100) << "shown at full health too";
    EXPECT_EQ(player->Object()->GetTransform().Position(), Vector3(0.0f, 2.0f, 0.0f));

    // The offset stays that of the first id; the one handled last in the frame wins.
    const Entity second = Shown(4, 55, {10.0f, 0.0f, 0.0f});
    Entities().Add<PlayerTag>(second);
    // With the tag switched off, the first entity is skipped, so the second is certain to be the
    // last one handled whatever the order of iteration.
    Entities().SetEnabled<HealthUISyncTag>(first, false);
    Frame();
    EXPECT_EQ(HealthUIManager::Player(), player);
    EXPECT_EQ(BarOf(player)->Current(), 55);
    // x follows the second entity, but the height stays 2 although id 4 isn't the local player's;
    // an offset chosen anew would have given 1.
    EXPECT_EQ(player->Object()->GetTransform().Position(), Vector3(10.0f, 2.0f, 0.0f));

    // Taken before the node is destroyed, because the element behind player doesn't survive the
    // manager's exit. A reference to a destroyed object then tests as false.
    const Ref<SceneObject> go = player->Object();
    Destroy(node);
    Frame();
    EXPECT_FALSE(HealthUIManager::Enabled());
    EXPECT_EQ(HealthUIManager::Player(), nullptr);
    EXPECT_FALSE(go) << "destroyed with the node's exit";
    Frame();
    EXPECT_EQ(HealthUIManager::Player(), nullptr) << "nothing is made while closed";
}

TEST_F(HealthUIElementsTest, AMissingTemplateIsReportedOnEveryTryAndOneWithoutABarOnlyShowsAndHides)
{
    // The pooled template is missing altogether, while the player's exists but has no UIHealthBar.
    Start("", R"({"name": "Plain", "components": []})");
    OpenNode();
    const Entity hurt = Shown(5, 40);
    Entities().Add<PlayerTag>(Shown(9, 40));
    Frame();
    // A failed load isn't remembered, so the second frame tries again and the message is counted
    // twice. The player's element was made in the first frame, so its own message comes only once.
    Frame();
    EXPECT_EQ(m_Console.Count("HealthUIManager instantiate ui prefab is null: UIHealthBar.prefab"), 2);
    EXPECT_EQ(HealthUIManager::Find(5), nullptr);

    const HealthUIManager::Element* const player = HealthUIManager::Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(m_Console.Count("Health ui elementPlain"), 1);
    EXPECT_EQ(m_Console.Count(": lack of components<UIHealthBar>!"), 1);
    EXPECT_TRUE(player->Object()->IsActiveSelf());
    // At full health nothing is given back, and nothing is tried.
    SetHealth(hurt, 100);
    // Clears the earlier messages, so that the check covers just the frame in which the entity is
    // at full health. The player at 40 is still handled in it and logs nothing more either.
    m_Console.Clear();
    Frame();
    EXPECT_TRUE(m_Console.Errors().empty());
}

} // namespace
} // namespace Orvane::Tests
