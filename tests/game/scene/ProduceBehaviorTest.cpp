/*
 * Queues item requests through ProduceManager and checks which behaviour runs, in which step and
 * in what order. The fixture installs three items and registers one recorder for each of two
 * kinds; both recorders write to one shared list. A request sits in a mailbox buffer until the
 * next frame hands it to the behaviour registered for its item's kind.
 */
#include "game/scene/ProduceBehaviors.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <gmock/gmock.h>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

/// Records what it is asked to do.
class Recorder final : public ProduceBehaviorBase
{
public:
    Recorder(ProduceItemBehavior id, std::vector<std::pair<int, Entity>>& calls)
        : ProduceBehaviorBase(id), m_Calls(calls)
    {
    }

    void Behavior(ProduceItemSOData itemData, Entity targetEntity) override
    {
        m_Calls.emplace_back(itemData.id, targetEntity);
        // A behaviour may ask for more; that waits for the next step.
        if (itemData.id == 3)
            ProduceManager::Behavior(5, targetEntity);
    }

private:
    // Refers to the fixture's list, so a recorder must not be called after the fixture is gone.
    std::vector<std::pair<int, Entity>>& m_Calls;
};

class ProduceBehaviorTest : public GameWorldTest
{
protected:
    ProduceBehaviorTest()
    {
        // Item 3 maps to kind 1, item 5 to kind 2, and item 6 to kind 0, which gets no recorder.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<ProduceItemSOConfig>(
                R"([{"id": 3, "behavior": 1}, {"id": 5, "behavior": 2}, {"id": 6, "behavior": 0}])")
            .Install(m_Content.Path());
        DataSOManager::Get<ProduceItemSOConfig>();
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        Frame();
        ProduceBehaviorFactory::Instance().RegisterBehavior(
            std::make_shared<Recorder>(ProduceItemBehavior::Heal, m_Calls));
        ProduceBehaviorFactory::Instance().RegisterBehavior(
            std::make_shared<Recorder>(ProduceItemBehavior::Repair, m_Calls));
    }

    ~ProduceBehaviorTest() override
    {
        // The factory is a shared instance that outlives the test, and its recorders refer to
        // m_Calls, so they must leave before that list is destroyed.
        for (const ProduceItemBehavior id : {ProduceItemBehavior::Heal, ProduceItemBehavior::Repair})
            ProduceBehaviorFactory::Instance().UnregisterBehavior(
                ProduceBehaviorFactory::Instance().GetBehavior(id));
    }

    static std::size_t Queued()
    {
        // A missing mailbox also counts as zero.
        const Buffer<ProduceBehaviorBufElement>* mailbox = Entities().Singleton<ProduceBehaviorBufElement>();
        return mailbox ? mailbox->size() : 0;
    }

    std::vector<std::pair<int, Entity>> m_Calls;
};

TEST_F(ProduceBehaviorTest, RequestsRunInTheNextStepInOrderThroughTheBehaviourOfTheirKind)
{
    const Entity target = Entities().Create();
    ProduceManager::Behavior(3, target);
    ProduceManager::Behavior(0, target);
    ProduceManager::Behavior(-4, target);
    ProduceManager::Behavior(44, target);
    ProduceManager::Behavior(5, target);
    // 0 and -4 are dropped at the call. 44 has no table row but is still queued, so 3, 44 and 5
    // wait; the step then drops 44 without a recorded call.
    EXPECT_EQ(Queued(), 3u);
    EXPECT_TRUE(m_Calls.empty());
    Frame();
    EXPECT_THAT(m_Calls, ElementsAre(std::pair{3, target}, std::pair{5, target}));
    // The request made by the behaviour of item 3 waits for the next step.
    EXPECT_EQ(Queued(), 1u);
    Frame();
    // The third call is the item 5 that item 3 asked for. Item 5 asks for nothing more, so the
    // mailbox ends empty.
    EXPECT_EQ(m_Calls.size(), 3u);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(ProduceBehaviorTest, AKindWithoutABehaviourIsReported)
{
    const ConsoleCapture console;
    ProduceManager::Behavior(6, Entities().Create());
    Frame();
    EXPECT_TRUE(m_Calls.empty());
    EXPECT_EQ(console.Count("call an unregistered behavior: None"), 1);
}

} // namespace
} // namespace Orvane::Tests
