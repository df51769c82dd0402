/*
 * Checks how StateManager passes calls on to an entity and when it announces a state change as an
 * event. Walker notes the calls it gets and a listener notes the event, so both land in one
 * journal in order. The event follows a change only while stateDebug is on in the served switch
 * table, and it waits if that table has not loaded yet. A null entity is skipped.
 */
#include "kernel/states/StateEntity.h"
#include "kernel/data/tables/SwitchDataSOConfig.h"
#include "kernel/events/EventDispatcher.h"
#include "tests/kernel/events/Journal.h"
#include "tests/support/TestTables.h"

namespace Orvane::Tests
{
namespace
{

/// An entity that ignores the state "Hide" and notes what it is asked to do.
struct Walker final : IStateEntity
{
    std::uint32_t EntityUniqueID() const override { return 42; }
    std::string StateEntityName() const override { return "Walker"; }
    std::string CurrentStateName() const override { return current; }
    void InitGlobalState(const std::string& stateName) override { JournalTest::Note("global", stateName); }
    void RevertState() override { JournalTest::Note("revert"); }
    void FindNextState() override { JournalTest::Note("next"); }
    bool IsIgnoreState(const std::string& stateName) const override { return stateName == "Hide"; }
    bool IsCurrentState(const std::string& stateName) const override { return stateName == current; }

    void ChangeState(const std::string& stateName) override
    {
        JournalTest::Note("change", stateName);
        current = stateName;
    }

    std::string current = "Idle";
};

/// Loads a switch table whose first row has `stateDebug` as given, and hears the debug event.
class StateEntityTest : public JournalTest
{
protected:
    void ServeSwitches(bool stateDebug)
    {
        // The doubled braces are fmt escapes and a bool prints as a word, so true gives
        // [{"stateDebug": true}].
        TestTables()
            .Table<SwitchDataSOConfig>(fmt::format(R"([{{"stateDebug": {}}}])", stateDebug))
            .Install(m_Content.Path());
        EventDispatcher::Initialize();
        // The template arguments match what the event carries, the entity's ID and the state name,
        // which gives "event 42 Run".
        EventDispatcher::AddEventListener(Events::DebugEvent::ChangeState,
                                          Noting<std::uint32_t, std::string>("event"));
    }

    void LoadSwitches(bool stateDebug)
    {
        ServeSwitches(stateDebug);
        // Asks for the table at once, so a change made after this finds the switch loaded.
        // ServeSwitches alone leaves the table unloaded.
        ASSERT_TRUE(DataSOManager::Get<SwitchDataSOConfig>());
    }

    const std::shared_ptr<Walker> m_Walker = std::make_shared<Walker>();
};

TEST_F(StateEntityTest, ChangeIsAnnouncedWhileStateDebugIsOn)
{
    LoadSwitches(true);
    StateManager<>::ChangeState(m_Walker, "Run");
    // Only the first of the four calls reaches the entity's ChangeState. The repeated Run, the
    // ignored Hide and the null entity together leave just "next".
    StateManager<>::ChangeState(m_Walker, "Run");
    StateManager<>::ChangeState(m_Walker, "Hide");
    StateManager<>::ChangeState(nullptr, "Run");
    EXPECT_EQ(Calls(), "change Run, event 42 Run, next");
    EXPECT_TRUE(StateManager<>::IsCurrentState(m_Walker, "Run"));
    EXPECT_FALSE(StateManager<>::IsCurrentState(nullptr, "Run"));
}

TEST_F(StateEntityTest, ChangeIsAnnouncedOnceTheTableHasLoaded)
{
    ServeSwitches(true);
    // The table is served but not loaded, so both changes reach the entity at once while their
    // events are held back.
    StateManager<>::ChangeState(m_Walker, "Run");
    StateManager<>::ChangeState(m_Walker, "Jump");
    EXPECT_EQ(Calls(), "change Run, change Jump");
    PumpUntil([] { return DataSOManager::Get<SwitchDataSOConfig>() != nullptr; });
    // The held events keep the order of the changes and their own names: the first still says Run
    // although the entity is in Jump.
    EXPECT_EQ(Calls(), "event 42 Run, event 42 Jump");
}

TEST_F(StateEntityTest, ChangeIsSilentWhileStateDebugIsOff)
{
    LoadSwitches(false);
    StateManager<>::ChangeState(m_Walker, "Run");
    StateManager<>::RevertState(m_Walker);
    StateManager<>::RevertState(nullptr);
    EXPECT_EQ(Calls(), "change Run, revert");
}

TEST_F(StateEntityTest, GlobalStateIsLoggedBeforeTheEntityHearsOfIt)
{
    StateManager<>::InitGlobalState(m_Walker, "Watch");
    // Without an entity there is neither a note nor a console line.
    StateManager<>::InitGlobalState(nullptr, "Watch");
    EXPECT_EQ(Calls(), "global Watch");
    EXPECT_THAT(m_Console.Lines(), testing::ElementsAre("Walker initialize global state: Watch"));
}

} // namespace
} // namespace Orvane::Tests
