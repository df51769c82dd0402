/*
 * Exercises the teams of entities: how a change of team is requested, queued and applied, how
 * teams and relation flags compare, and which colours and debug lines follow from them. A request
 * made through InfluenceUtils becomes an entry in a singleton buffer and waits there until the
 * Battle systems are in the world and a frame runs. The order of calls therefore matters in these
 * tests: CoreWorld first, then the requests, then Frame, and only then a look at the entities.
 * Other tests need no frame, as they run a job or a static function directly on entities and
 * values.
 */
#include "engine/render/Graphics.h"
#include "game/core/identity/IdentifyManager.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/ground/DieTag.h"
#include "game/ground/DrawComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/field/NeutralityTag.h"
#include "game/influence/EntityMatchManager.h"
#include "game/influence/InfluenceManageSystem.h"
#include "game/influence/InfluenceUtils.h"
#include "game/influence/NeutralityDebugSystem.h"
#include "kernel/world/ObstacleManager.h"
#include "tests/game/ecs/GameWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

class InfluenceTest : public GameWorldTest
{
protected:
    // RemoveTag is part of the entity in both cases and only its enabled state differs, so a live
    // fighter carries the tag switched off.
    static Entity Fighter(std::uint32_t uniqueID, std::uint8_t team, bool removed = false)
    {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID}, InfluenceTag{team}, RemoveTag{});
        Entities().SetEnabled<RemoveTag>(entity, removed);
        return entity;
    }

    // Copies the queue into plain pairs in queue order, without consuming it, so that a test can
    // look at it between frames.
    static std::vector<std::pair<std::uint32_t, int>> Mailbox()
    {
        std::vector<std::pair<std::uint32_t, int>> queued;
        for (const InfluenceBufElement& change : *Entities().Singleton<InfluenceBufElement>())
            queued.emplace_back(change.uniqueID, change.influence);
        return queued;
    }

    static int Team(Entity entity) { return Entities().Get<InfluenceTag>(entity).team; }
};

// Follows one batch through the queue: id 0 is refused at the request, 5, 7 and 9 are queued, and
// the removed fighter 9 is passed over only when the batch is applied.
TEST_F(InfluenceTest, ChangesWaitForTheBattleSystemsAndSkipRemovedEntities)
{
    World& world = CoreWorld();
    // Keeps the removed fighter in the world, so that its team can still be read.
    world.FindSystem<EntityRemoveSystem>()->SetEnabled(false);
    const Entity five = Fighter(5, 1);
    const Entity seven = Fighter(7, 1);
    const Entity nine = Fighter(9, 1, true);
    const std::uint32_t ids[] = {0, 5, 7, 9};
    InfluenceUtils::ChangeInfluences(ids, 2);
    InfluenceUtils::ChangeInfluence(0, 3);
    // Two frames pass without the Battle group, to show that the queue is neither applied nor
    // cleared by frames alone.
    Frame();
    Frame();
    EXPECT_THAT(Mailbox(), ElementsAre(std::pair(5u, 2), std::pair(7u, 2), std::pair(9u, 2)));
    EXPECT_EQ(Team(five), 1);

    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    EXPECT_NE(world.FindSystem<InfluenceSystem>(), nullptr);
    Frame();
    EXPECT_EQ(Team(five), 2);
    EXPECT_EQ(Team(seven), 2);
    // Five is in team 2 by now, so team 1 is a different valid team and matches.
    EXPECT_TRUE(Entities().Get<InfluenceTag>(five).Matching(1));
    EXPECT_EQ(Team(nine), 1);
    // The entry of fighter 9 is gone as well, so a skipped change is used up and not tried again.
    EXPECT_THAT(Mailbox(), IsEmpty());
}

// Id 5 asks for 2 and then 3 in one frame and ends at 2. Id 6 has no InfluenceTag, and its request
// does not give it one.
TEST_F(InfluenceTest, FirstQueuedChangeForAnIdWinsAndNoTeamIsAdded)
{
    CoreWorld();
    SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
    const Entity five = Fighter(5, 1);
    const Entity plain = Entities().Create(UniqueIDComponent{6});
    InfluenceUtils::ChangeInfluence(5, 2);
    InfluenceUtils::ChangeInfluence(5, 3);
    InfluenceUtils::ChangeInfluence(6, 4);
    Frame();
    EXPECT_EQ(Team(five), 2);
    EXPECT_FALSE(Entities().Has<InfluenceTag>(plain));

    // Unlike id 0, team 0 is a valid value to ask for. The result also shows that the losing
    // request for 3 was not kept: as the older entry it would have won here.
    InfluenceUtils::ChangeInfluence(5, 0);
    Frame();
    EXPECT_EQ(Team(five), 0);
}

// The world exists but CoreWorld has not been called yet, so the request is lost and does not turn
// up in the queue built later.
TEST_F(InfluenceTest, RequestsAreDroppedWithoutTheCoreSystems)
{
    EntityWorldManager::GetWorld();
    InfluenceUtils::ChangeInfluence(5, 2);
    CoreWorld();
    EXPECT_THAT(Mailbox(), IsEmpty());
}

// Of the four entities, the second is out of view and the third is dying, which leaves teams 1 and
// 4 in order of creation.
TEST_F(InfluenceTest, FillJobListsTeamsInViewUpToItsCapacity)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const auto fighter = [&](std::uint8_t team, bool draw, bool dying) {
        const Entity entity = entities.Create(InfluenceTag{team}, DrawCheckComponent{.draw = draw}, DieTag{});
        entities.SetEnabled<DieTag>(entity, dying);
        return entity;
    };
    const Entity seen = fighter(1, true, false);
    fighter(2, false, false);
    fighter(3, true, true);
    const Entity other = fighter(4, true, false);

    std::vector<InfluenceSystem::InfluenceEntity> list;
    list.reserve(4);
    InfluenceSystem::FillJob{&list}.Run(entities);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].entity, seen);
    EXPECT_EQ(list[1].influence, 4);
    EXPECT_THAT(m_Console.Errors(), IsEmpty());

    // The capacity of the vector is the limit of the job: with room for one, the second match is
    // left out and reported as one error instead of growing the list.
    std::vector<InfluenceSystem::InfluenceEntity> small;
    small.reserve(1);
    InfluenceSystem::FillJob{&small}.Run(entities);
    EXPECT_EQ(small.size(), 1u);
    EXPECT_EQ(m_Console.Errors().size(), 1u);
    (void)other;
}

TEST_F(InfluenceTest, TeamRulesAndRelations)
{
    // Team 0 means no team. It is not even the same as itself, and no team matches it in either
    // direction.
    const InfluenceTag none{0};
    EXPECT_FALSE(none.IsValid() || none.Same(0) || none.Matching(5));
    const InfluenceTag three{3};
    EXPECT_TRUE(three.Same(3) && three.Matching(200));
    EXPECT_FALSE(three.Matching(3) || three.Same(0) || three.Matching(0));

    // The exact values 1, 2, 4 and 7 have an answer. Mixtures such as 3 = 1 | 2, and values out of
    // range such as 8 and -1, give None.
    const struct
    {
        int argument;
        InfluenceFlag opponent;
    } cases[] = {{0, InfluenceFlag::None}, {1, InfluenceFlag::Neutrality}, {2, InfluenceFlag::Opponent},
                 {3, InfluenceFlag::None}, {4, InfluenceFlag::Friend},     {5, InfluenceFlag::None},
                 {7, InfluenceFlag::ALL},  {8, InfluenceFlag::None},       {-1, InfluenceFlag::None}};
    for (const auto& [argument, opponent] : cases)
        EXPECT_EQ(InfluenceUtils::Opponent(static_cast<InfluenceFlag>(argument)), opponent) << argument;
    EXPECT_EQ(InfluenceUtils::All(InfluenceFlag::None), InfluenceFlag::ALL);
    // Friend passes the mixture 5 through unchanged, where Opponent turned it into None.
    EXPECT_EQ(InfluenceUtils::Friend(static_cast<InfluenceFlag>(5)), static_cast<InfluenceFlag>(5));

    InfluenceComponent both{InfluenceFlag::Friend | InfluenceFlag::Opponent};
    both.Off(InfluenceFlag::Neutrality);
    EXPECT_EQ(both.flags, InfluenceFlag::Friend | InfluenceFlag::Opponent);
    both.Off(InfluenceFlag::Friend);
    EXPECT_EQ(both.flags, InfluenceFlag::Opponent);
    InfluenceComponent friendOnly{InfluenceFlag::Friend};
    friendOnly.Off(InfluenceFlag::ALL);
    EXPECT_EQ(friendOnly.flags, InfluenceFlag::None);
    // An empty question is answered with false, although a plain mask comparison against zero bits
    // would hold for any flags.
    EXPECT_FALSE(both.Contains(InfluenceFlag::None));
}

TEST_F(InfluenceTest, TeamColours)
{
    // Team 0 and numbers without a colour of their own fall back to white.
    for (const int team : {0, 9, 255})
        EXPECT_EQ(InfluenceUtils::Color(static_cast<std::uint8_t>(team)), Color::White) << team;
    EXPECT_EQ(InfluenceUtils::Color(4), Color(30 / 255.0f, 1.0f, 131 / 255.0f, 1.0f));
    // Red sits in the lowest byte: 255 + 30 * 256 + 30 * 65536 = 1974015. No alpha is packed, so
    // white is 0xFFFFFF.
    EXPECT_EQ(InfluenceUtils::ColorRGB(1), 255u + 30u * 256u + 30u * 65536u);
    EXPECT_EQ(InfluenceUtils::ColorRGB(0), 0xFFFFFFu);
}

// Both the flag and the team are passed each time, and the mode decides which one is used.
TEST_F(InfluenceTest, BornGivesTheComponentOfItsMode)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const Entity tagged = entities.Create();
    const Entity flagged = entities.Create();
    const Entity neither = entities.Create();
    InfluenceUtils::Born(entities, tagged, InfluenceMode::Tag, InfluenceFlag::Friend, 2);
    InfluenceUtils::Born(entities, flagged, InfluenceMode::Flag, InfluenceFlag::Friend, 2);
    CommandBuffer commands;
    // Mode 2 is outside the two modes used above and adds nothing, so the team 6 found later comes
    // from EntityMatchManager. Commands reach the entity only at Playback.
    InfluenceUtils::Born(commands, neither, static_cast<InfluenceMode>(2), InfluenceFlag::Friend, 2);
    EntityMatchManager::Born(commands, neither, {.team = 6, .trapTarget = TrapTargetStatus::SpyShow});
    commands.Playback(entities);

    EXPECT_EQ(entities.Get<InfluenceTag>(tagged).team, 2);
    EXPECT_FALSE(entities.Has<InfluenceComponent>(tagged));
    EXPECT_EQ(entities.Get<InfluenceComponent>(flagged).flags, InfluenceFlag::Friend);
    EXPECT_FALSE(entities.Has<InfluenceTag>(flagged));
    EXPECT_EQ(entities.Get<InfluenceTag>(neither).team, 6);
    EXPECT_EQ(entities.Get<MatchInfluenceComponent>(neither).influence, 6);
    EXPECT_EQ(entities.Get<TrapTargetComponent>(neither).status, TrapTargetStatus::SpyShow);
    EXPECT_FALSE(entities.Has<InfluenceComponent>(neither));
}

TEST_F(InfluenceTest, IdentifyRecordsCompareAllThreeFields)
{
    using Identify = IdentifyManager::Identify;
    EXPECT_FALSE(Identify::Null.IsValid());
    EXPECT_EQ(Identify::Null, (Identify{0, -1, Entity{}}));
    // A zero id alone does not make a record null, as the other two fields count too.
    EXPECT_TRUE((Identify{0, 5, Entity{3, 1}}).IsValid());
    EXPECT_NE((Identify{1, 2, Entity{3, 1}}), (Identify{1, 2, Entity{3, 2}}));
    // The sum is 206839 + 1058 + 69 + 4 = 207970, which weights the fields by 529, 23 and 1, so
    // their order matters.
    EXPECT_EQ((Identify{2, 3, Entity{4, 1}}).Hash(), 206839 + 529 * 2 + 23 * 3 + 4);
}

TEST_F(InfluenceTest, ObstaclesAreOutlinedWhileANeutralObjectExists)
{
    World& world = CoreWorld();
    ObstacleManager::Initialize();
    ObstacleManager::AddObstacle({.type = RangeType::Box, .size = {2.0f, 2.0f, 2.0f}});
    world.GetOrCreateSystem<NeutralityDebugSystem>();
    // Runs a frame before counting, so the number belongs to that frame and a return to 0 shows
    // that old lines do not linger.
    const auto drawnLines = [] {
        Frame();
        return Engine::Graphics::LastDebugLines().size();
    };
    EXPECT_EQ(drawnLines(), 0u);

    const Entity boundary = Entities().Create(NeutralityTag{});
    // One box has 12 edges, hence 12 lines.
    EXPECT_EQ(drawnLines(), 12u);
    Entities().Destroy(boundary);
    EXPECT_EQ(drawnLines(), 0u);
    ObstacleManager::Exit();
}

} // namespace
} // namespace Orvane::Tests
