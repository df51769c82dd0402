/*
 * Runs queued trap triggers and the trap debug view through whole frames. The recording behaviour
 * and the SolveExit listener write to the same list, so one comparison shows both what was called
 * and in which order. The fixture installs the trap table, the dispatcher and the behaviour before
 * it creates the world, and takes the behaviour and the dispatcher down again in its destructor.
 */
#include "engine/render/Graphics.h"
#include "game/buildings/TrapEventSystems.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/ground/IdentityComponents.h"
#include "game/traps/TrapBehaviors.h"
#include "game/traps/TrapManager.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/game/ecs/GameWorldTest.h"

#include <stdexcept>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// Records the triggers; one for target 99 throws.
class RecordingTrap final : public TrapBehaviorBase
{
public:
    // Keeps a reference to the fixture's list, so the list has to outlive the behaviour.
    explicit RecordingTrap(std::vector<std::string>& calls)
        : TrapBehaviorBase(TrapBehavior::Animation), m_Calls(calls)
    {
    }

    void Trigger(const TrapSOData&, std::uint32_t trap, std::uint32_t target) override
    {
        // Throws before anything is recorded, so a refused trigger leaves no entry in the list.
        if (target == 99)
            throw std::runtime_error("refused");
        m_Calls.push_back(fmt::format("Trigger {} {}", trap, target));
    }

private:
    std::vector<std::string>& m_Calls;
};

class TrapDispatchTest : public GameWorldTest
{
protected:
    TrapDispatchTest()
    {
        TestTables().Table<TrapSOConfig>(R"([{"id": 4, "behavior": 1}])").Install(m_Content.Path());
        DataSOManager::Get<TrapSOConfig>();
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(Events::TrapEvent::SolveExit,
                                          Action<>([this] { m_Calls.emplace_back("SolveExit"); }));
        m_Trap = std::make_shared<RecordingTrap>(m_Calls);
        TrapBehaviorFactory::Instance().RegisterBehavior(m_Trap);
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    ~TrapDispatchTest() override
    {
        TrapBehaviorFactory::Instance().UnregisterBehavior(m_Trap);
        EventDispatcher::Exit();
    }

    // Clears the list first, so the result holds the calls of this one frame and nothing from
    // earlier ones.
    std::vector<std::string> Step()
    {
        m_Calls.clear();
        Frame();
        return m_Calls;
    }

    // Declared before the behaviour that refers to it, and so destroyed after it.
    std::vector<std::string> m_Calls;
    std::shared_ptr<RecordingTrap> m_Trap;
};

TEST_F(TrapDispatchTest, TriggersAreHandedOnInOrderAndWaitWhileThePauseLasts)
{
    // The trigger that will throw is queued first, so the test can see whether the one behind it
    // still arrives.
    TrapManager::TriggerTrap(4, 8, 99);
    TrapManager::TriggerTrap(4, 8, 21);
    PauseState::SetApplicationPause(true);
    EXPECT_THAT(Step(), IsEmpty());
    PauseState::SetApplicationPause(false);
    // Two requests give two SolveExit entries, and both come before the trigger that succeeds. The
    // call for target 99 leaves no entry.
    EXPECT_THAT(Step(), ElementsAre("SolveExit", "SolveExit", "Trigger 8 21"))
        << "the behaviour that throws loses only its own call";
    EXPECT_TRUE(Entities().Singleton<TrapEventBufElement>()->empty());
    EXPECT_THAT(Step(), IsEmpty());
}

TEST_F(TrapDispatchTest, TheDebugViewDrawsTheSolveRadiusOnlyForTrapsThatCanBeDisarmed)
{
    EntityWorldManager::GetWorld().GetOrCreateSystem<TrapDebugSystem>();
    const auto trap = [](std::uint32_t uniqueID, TrapSolveMode solveMode, const Vector3& position) {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID});
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, position, Quaternion(1, 0, 0, 0), 1.0f);
        TrapManager::Born(Entities(), entity,
                          {.uniqueID = uniqueID, .configID = 4, .solveMode = solveMode, .solveRadius = 3.0f});
        return entity;
    };
    trap(1, TrapSolveMode::None, Vector3(0.0f));
    Frame();
    EXPECT_EQ(Graphics::LastDebugLines().size(), 36u) << "an owner id of 0 is drawn too";
    const Entity solvable = trap(2, TrapSolveMode::Friend, Vector3(9.0f, 0.0f, 0.0f));
    Frame();
    // One drawn circle is 36 lines. The first trap has one circle and the solvable trap two, its
    // solve radius being the extra one: 36 + 72 = 108.
    EXPECT_EQ(Graphics::LastDebugLines().size(), 36u * 3);
    // Marking the trap for removal takes both of its circles away, which leaves the 36 lines of
    // the first trap.
    Entities().SetEnabled<RemoveTag>(solvable, true);
    Frame();
    EXPECT_EQ(Graphics::LastDebugLines().size(), 36u);
}

} // namespace
} // namespace Orvane::Tests
