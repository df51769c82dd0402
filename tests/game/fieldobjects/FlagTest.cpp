/*
 * Drives flags and players through whole frames of the battle systems and checks which occupation
 * events reach the dispatcher. The fixture's listeners record every show and hide, and `Step`
 * returns those of one frame. A newly found pair is collected in one frame and raised in the next,
 * so many tests step once before they expect anything. State changes and removals go through
 * `FlagManager` as requests that wait in singleton buffers until a frame takes them up.
 */
#include "engine/ecs/Transforms.h"
#include "engine/render/Graphics.h"
#include "game/core/lifecycle/BaseManager.h"
#include "game/field/FlagComponents.h"
#include "game/field/FlagManager.h"
#include "game/field/FlagSystems.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/PlayerComponents.h"
#include "game/ground/StaticComponents.h"
#include "kernel/core/runtime/PauseState.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/events/Events.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/game/ecs/MoveEntity.h"
#include "tests/support/ConsoleCapture.h"

#include <cmath>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// (shown, flag, user) of a raised occupation event.
using Raised = std::tuple<bool, std::uint32_t, std::uint32_t>;

// Inclusive: a player at exactly this distance occupies the flag.
constexpr float mc_Radius = 2.0f;

// Holds the world, the recording listeners and a creator of its own for the flags. The dispatcher
// and the creator outlive a single test, so the destructor has to undo both.
class FlagTest : public GameWorldTest
{
protected:
    FlagTest()
    {
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(
            Events::FlagEvent::ShowOccupy,
            Action<std::uint32_t, std::uint32_t>(
                [this](std::uint32_t flag, std::uint32_t user) { m_Raised.emplace_back(true, flag, user); }));
        EventDispatcher::AddEventListener(
            Events::FlagEvent::HideOccupy,
            Action<std::uint32_t, std::uint32_t>([this](std::uint32_t flag, std::uint32_t user) {
                m_Raised.emplace_back(false, flag, user);
            }));
        // Composes flags as the summoning of map objects does, with one radius for all.
        m_Installed = FlagManager::SetCreator([](std::span<const FlagManager::Flag> flags) {
            // The owner comes from the request, but the radius does not: each flag gets
            // `mc_Radius`, which lets the tests place players by plain distances.
            for (const FlagManager::Flag& flag : flags)
            {
                const Entity entity = Entities().Create(UniqueIDComponent{flag.uniqueID});
                BaseManager::Born(Entities(), entity);
                BaseManager::BornTransform(Entities(), entity, flag.position, Quaternion(1, 0, 0, 0), 1.0f);
                FlagManager::Born(Entities(), entity, {.ownerID = flag.ownerID, .radius = mc_Radius});
            }
        });
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    }

    ~FlagTest() override
    {
        // The creator from before the fixture goes back, so that no later test composes its flags
        // with the lambda above.
        FlagManager::SetCreator(std::move(m_Installed));
        // The listeners hold `this`, so the dispatcher must be shut down before the fixture is
        // gone.
        EventDispatcher::Exit();
    }

    // Looks the flag up by its id, and gives the empty entity if none has it. The query does not
    // leave out flags with `RemoveTag` enabled, so one on its way off the field is still found.
    static Entity FlagOf(std::uint32_t uniqueID)
    {
        for (const Entity entity :
             Query<const UniqueIDComponent, const FlagComponent>(Entities()).ToEntities())
        {
            if (Entities().Get<UniqueIDComponent>(entity).identify == uniqueID)
                return entity;
        }
        return {};
    }

    static void AddFlag(std::uint32_t uniqueID, std::uint32_t ownerID, const Vector3& position)
    {
        const FlagManager::Flag flags[] = {
            {.influence = 1, .ownerID = ownerID, .uniqueID = uniqueID, .position = position}};
        FlagManager::AddFlags(flags);
    }

    static Entity Player(std::uint32_t userID, const Vector3& position)
    {
        // A living player has the `DieTag` too, but switched off. A test can then let the player
        // die by enabling the tag.
        const Entity entity = Entities().Create(PlayerIDComponent{userID}, DieTag{});
        Entities().SetEnabled<DieTag>(entity, false);
        BaseManager::Born(Entities(), entity);
        BaseManager::BornTransform(Entities(), entity, position, Quaternion(1, 0, 0, 0), 1.0f);
        return entity;
    }

    /// The events raised by the frame.
    std::vector<Raised> Step(double seconds = 1.0 / 60.0)
    {
        // Cleared first, so that the result holds this frame's events alone.
        m_Raised.clear();
        Frame(seconds);
        return m_Raised;
    }

    /// The events raised by `frames` frames, enough for a state request to reach the events whatever the
    /// order of the state and the occupation within their group.
    std::vector<Raised> Steps(int frames = 3)
    {
        std::vector<Raised> raised;
        for (int frame = 0; frame < frames; ++frame)
        {
            const std::vector<Raised> more = Step();
            raised.insert(raised.end(), more.begin(), more.end());
        }
        return raised;
    }

    std::vector<Raised> m_Raised;
    // The creator that was set before the fixture put in its own, kept for the destructor.
    FlagManager::Creator m_Installed;
};

// Does not call `CoreWorld` or add the battle systems, unlike `FlagTest`.
class FlagWithoutWorldTest : public GameWorldTest
{
};

TEST_F(FlagTest, APlayerWhoWalksInOccupiesTheFlagUntilItCloses)
{
    AddFlag(7, 1, Vector3(0.0f));
    const Entity owner = Player(1, Vector3(0.5f, 0.0f, 0.0f));
    const Entity walker = Player(5, Vector3(6.0f, 0.0f, 0.0f));
    // The walker is 6 away, and the player at 0.5 owns the flag, so neither of them occupies it.
    EXPECT_THAT(Step(), IsEmpty());

    MoveEntity(Entities(), walker, Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_THAT(Step(), IsEmpty()) << "the event waits in the mailbox for a frame";
    EXPECT_THAT(Step(), ElementsAre(Raised{true, 7, 5}));
    MoveEntity(Entities(), walker, Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_THAT(Step(), IsEmpty()) << "moving inside is a stay";

    // A state other than 0 closes the flag. The walker still stands 1.41 from its center, yet is
    // reported as leaving.
    FlagManager::ChangeFlag(7, 1);
    EXPECT_THAT(Steps(), ElementsAre(Raised{false, 7, 5}));
    EXPECT_EQ(Entities().Get<FlagComponent>(FlagOf(7)).state, 1);

    // The id 0 is dropped when the request is made, so the buffer holds just the 7.
    const std::uint32_t ids[] = {0, 7};
    FlagManager::RemoveFlags(ids);
    EXPECT_THAT(std::vector<FlagRemoveBufElement>(Entities().Singleton<FlagRemoveBufElement>()->begin(),
                                                  Entities().Singleton<FlagRemoveBufElement>()->end()),
                ElementsAre(testing::Field(&FlagRemoveBufElement::uniqueID, 7u)));
    const Entity flag = FlagOf(7);
    MoveEntity(Entities(), walker, Vector3(0.5f, 0.0f, 0.0f));
    EXPECT_THAT(Step(), IsEmpty());
    EXPECT_TRUE(Entities().IsEnabled<RemoveTag>(flag));
    EXPECT_TRUE(Entities().Singleton<FlagRemoveBufElement>()->empty());
    // Opening the flag again while it is being removed must not bring its occupant back, although
    // the walker stands 0.5 from the center.
    FlagManager::ChangeFlag(7, 0);
    EXPECT_THAT(Steps(), IsEmpty()) << "a removed flag's occupants leave without an event";
    EXPECT_FALSE(Entities().Exists(flag));
    Entities().Destroy(owner);
}

TEST_F(FlagTest, OccupationIsAThreeDimensionalInclusiveDistanceToAnyButTheOwner)
{
    // The owner of each flag is user 1. The offset (1.5, 1.5, 0) is within 2 on each axis but 2.12
    // long, so it is outside. With NaN the distance compares as false, and nobody occupies.
    const struct
    {
        Vector3 offset;
        std::uint32_t userID;
        bool occupies;
    } cases[] = {
        {{2.0f, 0.0f, 0.0f}, 5, true},
        {{0.0f, 0.0f, 2.0f}, 5, true},
        {{2.001f, 0.0f, 0.0f}, 5, false},
        {{1.5f, 1.5f, 0.0f}, 5, false},
        {{0.0f, 0.0f, 0.0f}, 1, false},
        {{0.0f, 0.0f, NAN}, 5, false},
        {{-1.0f, 0.0f, -1.0f}, 0xFFFFFFFFu, true},
    };
    std::vector<Raised> expected;
    std::uint32_t uniqueID = 100;
    for (const auto& [offset, userID, occupies] : cases)
    {
        // The centers are 50 apart, so that each player can reach the flag of its own case only.
        // The id is raised after this line: flag 101 stands at x = 0, flag 102 at x = 50.
        const Vector3 center(50.0f * static_cast<float>(uniqueID - 100), 0.0f, 0.0f);
        AddFlag(++uniqueID, 1, center);
        Player(userID, center + offset);
        if (occupies)
            expected.emplace_back(true, uniqueID, userID);
    }
    Step();
    std::vector<Raised> raised = Step();
    // Both lists are sorted, because the order of the events is not the subject here.
    std::ranges::sort(raised);
    std::ranges::sort(expected);
    EXPECT_EQ(raised, expected);
}

TEST_F(FlagTest, ClosingAndReopeningReportsEveryOccupantInUserOrder)
{
    AddFlag(3, 1, Vector3(0.0f));
    AddFlag(4, 1, Vector3(1.0f, 0.0f, 0.0f));
    // Both players are within the radius of both flags, at 0.5 and about 0.71. User 9 is created
    // first, so the order of creation cannot pass for the order of users.
    Player(9, Vector3(0.5f, 0.0f, 0.0f));
    Player(2, Vector3(0.5f, 0.5f, 0.0f));
    Step();
    EXPECT_THAT(Step(),
                ElementsAre(Raised{true, 3, 2}, Raised{true, 3, 9}, Raised{true, 4, 2}, Raised{true, 4, 9}))
        << "one enter per flag, in flag order, then user order";

    FlagManager::ChangeFlag(3, 1);
    FlagManager::ChangeFlag(3, 0);
    // No flag has the id 8. Its request has no effect, but it must be taken out of the buffer with
    // the others.
    FlagManager::ChangeFlag(8, 1);
    // The events of this frame are kept, because the hides may come in it or in one of the next.
    std::vector<Raised> raised = Step();
    EXPECT_EQ(Entities().Get<FlagComponent>(FlagOf(3)).state, 1) << "the first request of a step holds";
    EXPECT_TRUE(Entities().Singleton<FlagStateBufElement>()->empty());
    const std::vector<Raised> more = Steps();
    raised.insert(raised.end(), more.begin(), more.end());
    EXPECT_THAT(raised, ElementsAre(Raised{false, 3, 2}, Raised{false, 3, 9}));
    EXPECT_THAT(Steps(), IsEmpty()) << "nothing while it stays closed";

    FlagManager::ChangeFlag(3, 0);
    EXPECT_THAT(Steps(), ElementsAre(Raised{true, 3, 2}, Raised{true, 3, 9}));
}

TEST_F(FlagTest, StepsWithoutTimeOrCandidatesKeepTheLastComputedStep)
{
    AddFlag(7, 1, Vector3(0.0f));
    const Entity walker = Player(5, Vector3(1.0f, 0.0f, 0.0f));
    // Too far off to raise an event, but still a living candidate once the walker is dying, so the
    // step in which the walker leaves has somebody to look at.
    const Entity other = Player(6, Vector3(9.0f, 0.0f, 0.0f));
    Step();
    EXPECT_THAT(Step(), ElementsAre(Raised{true, 7, 5}));

    MoveEntity(Entities(), walker, Vector3(9.0f, 0.0f, 0.0f));
    Step(0.0);
    EXPECT_THAT(Step(0.0), IsEmpty()) << "a step without time computes nothing";
    // The first step with time finds the walker gone, and the next one raises the event. The two
    // steps without time have neither lost the old pair nor reported it.
    EXPECT_THAT(Step(), IsEmpty());
    EXPECT_THAT(Step(), ElementsAre(Raised{false, 7, 5})) << "compared with the last computed step";

    MoveEntity(Entities(), walker, Vector3(1.0f, 0.0f, 0.0f));
    Step();
    EXPECT_THAT(Step(), ElementsAre(Raised{true, 7, 5}));
    Entities().SetEnabled<DieTag>(walker, true);
    Step();
    EXPECT_THAT(Step(), ElementsAre(Raised{false, 7, 5})) << "a dying player leaves";
    Entities().Destroy(other);
}

TEST_F(FlagTest, EventsWaitWhileTheWorldIsPausedAndRequestsWhileNoFlagExists)
{
    FlagManager::ChangeFlag(7, 2);
    Player(5, Vector3(0.0f));
    Step();
    ASSERT_EQ(Entities().Singleton<FlagStateBufElement>()->size(), 1u) << "no flag: the request waits";
    AddFlag(7, 1, Vector3(0.0f));
    Step();
    EXPECT_EQ(Entities().Get<FlagComponent>(FlagOf(7)).state, 2);
    EXPECT_TRUE(Entities().Singleton<FlagStateBufElement>()->empty());
    // Lets whatever flag 7 still has to report run out, so that the checks below are about flag 8
    // alone.
    Steps();

    AddFlag(8, 1, Vector3(0.0f));
    PauseState::SetApplicationPause(true);
    EXPECT_THAT(Steps(), IsEmpty());
    PauseState::SetApplicationPause(false);
    // A single frame is enough, where a new pair otherwise takes two: the event was already
    // waiting when the pause ended.
    EXPECT_THAT(Step(), ElementsAre(Raised{true, 8, 5}));
}

TEST_F(FlagTest, AListenerThatClearsTheFlagsStopsNothingElse)
{
    AddFlag(7, 1, Vector3(0.0f));
    AddFlag(8, 1, Vector3(0.0f));
    Player(5, Vector3(0.0f));
    // Added beside the fixture's listener, so the first event is both recorded and answered with a
    // `Clear` in the middle of the delivery. The event of flag 8 must still arrive, although its
    // flag is gone by then.
    EventDispatcher::AddEventListener(
        Events::FlagEvent::ShowOccupy,
        Action<std::uint32_t, std::uint32_t>([](std::uint32_t, std::uint32_t) { FlagManager::Clear(); }));
    Step();
    EXPECT_THAT(Step(), ElementsAre(Raised{true, 7, 5}, Raised{true, 8, 5}));
    EXPECT_FALSE(FlagOf(7));
    EXPECT_THAT(Steps(), IsEmpty()) << "cleared flags leave without an event";
}

TEST_F(FlagTest, TheDebugViewDrawsOnlyOpenFlags)
{
    EntityWorldManager::GetWorld().GetOrCreateSystem<FlagDebugSystem>();
    AddFlag(7, 1, Vector3(0.0f));
    Step();
    const std::size_t one = Graphics::LastDebugLines().size();
    // Were this zero, the comparisons with `one` and `2 * one` below would hold without a line
    // being drawn.
    ASSERT_GT(one, 0u);
    AddFlag(8, 1, Vector3(5.0f, 0.0f, 0.0f));
    Step();
    EXPECT_EQ(Graphics::LastDebugLines().size(), 2 * one);
    FlagManager::ChangeFlag(8, 1);
    // Two frames, so that the new state reaches the view whether it draws before or after the
    // request is applied.
    Steps(2);
    EXPECT_EQ(Graphics::LastDebugLines().size(), one);
    FlagManager::ChangeFlag(8, 0);
    Steps(2);
    EXPECT_EQ(Graphics::LastDebugLines().size(), 2 * one);
}

TEST_F(FlagWithoutWorldTest, RequestsWithoutAWorldAreDroppedSilently)
{
    const ConsoleCapture console;
    FlagManager::ChangeFlag(5, 2);
    FlagManager::RemoveFlag(5);
    const std::uint32_t ids[] = {5};
    FlagManager::RemoveFlags(ids);
    FlagManager::Clear();
    // Checked before the two calls below, since empty lists do write to the console.
    EXPECT_THAT(console.Errors(), IsEmpty());
    FlagManager::AddFlags({});
    FlagManager::RemoveFlags({});
    EXPECT_EQ(console.Count("Add flags parameter is invalid!"), 1);
    EXPECT_EQ(console.Count("Remove flags parameter is invalid!"), 1);
}

TEST_F(FlagTest, ARadiusThatIsNoDistanceIsRefusedAndClearLeavesTheRemoving)
{
    const ConsoleCapture console;
    // Each of these is refused with a message, and the entity is left without a `FlagComponent`.
    for (const float radius : {NAN, -1.0f, INFINITY})
    {
        const Entity entity = Entities().Create();
        FlagManager::Born(Entities(), entity, {.ownerID = 1, .radius = radius});
        EXPECT_FALSE(Entities().Has<FlagComponent>(entity)) << radius;
    }
    EXPECT_EQ(console.Count("Flag radius is invalid"), 3);

    AddFlag(7, 1, Vector3(0.0f));
    AddFlag(8, 1, Vector3(0.0f));
    Entities().SetEnabled<RemoveTag>(FlagOf(8), true);
    // Fetched before `Clear`, which takes flag 7 off at once, without a frame in between.
    const Entity removing = FlagOf(8);
    FlagManager::Clear();
    EXPECT_FALSE(FlagOf(7));
    EXPECT_TRUE(Entities().Exists(removing)) << "a flag being removed is left to the removal chain";
}

} // namespace

} // namespace Orvane::Tests
