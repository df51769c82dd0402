/*
 * Checks the way of health through the battle world: server snapshots, local events, steady loss,
 * adjustments, the bar, and what happens at zero. Requests go into mailboxes on singleton entities
 * or into an entity's own event buffer, and the systems work them off during Frame, so the tests
 * queue first, step and then read HealthComponent, the bar and HealthZeroTag. Tests that need a
 * world call HealthWorld before they make a Fighter; two tests call the calculating functions
 * directly and do without it. The fixture records player health events and console lines for
 * checks on what was raised or reported.
 */
#include "engine/base/Clock.h"
#include "engine/ecs/Transforms.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSendBufElement.h"
#include "game/combat/HealthSystems.h"
#include "game/draw/bars/HealthBarSystems.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/field/GadaboutComponents.h"
#include "kernel/core/log/RepeatedError.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/net/proto/ProtobufUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <limits>
#include <tuple>

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using testing::ElementsAre;

class HealthTest : public GameWorldTest
{
protected:
    // The dispatcher has to be initialized before a listener is added. The listener holds this,
    // and the vector it fills is already built when the constructor body runs.
    HealthTest()
    {
        EventDispatcher::Initialize();
        EventDispatcher::AddEventListener(
            Events::HealthEvent::PlayerHealth,
            Action<std::uint32_t, int, int>([this](std::uint32_t id, int current, int limit) {
                m_PlayerHealths.emplace_back(id, current, limit);
            }));
    }

    // Ends the dispatcher while m_PlayerHealths still exists, since members are destroyed after
    // the destructor body.
    ~HealthTest() override { EventDispatcher::Exit(); }

    /// The battle world, with the health mailboxes on the static entity.
    static void HealthWorld()
    {
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        // The static entity has to exist already, so CoreWorld comes first.
        const Entity staticEntity = Entities().SingletonEntity<StaticParamComponent>();
        Entities().Add<HealthServerBufElement, HealthFigureBufElement, HealthAdjustBufElement>(staticEntity);
    }

    // Born starts current at the limit, so a Fighter with the limit 200 has 200 until something
    // changes it.
    static Entity Fighter(std::uint32_t uniqueID, std::int32_t limit, bool fullShow = false)
    {
        const Entity entity = Entities().Create(UniqueIDComponent{uniqueID});
        HealthManager::Born(
            Entities(), entity,
            {.fullShow = std::uint8_t{fullShow}, .limit = limit, .barID = 1, .barColor = 0xff00ffu});
        return entity;
    }

    // Sends the message through the wire format and back, so that a test reads what a receiver
    // would decode.
    static msg::SyncHealths_S2C FromWire(const msg::SyncHealths_S2C& sent)
    {
        const std::vector<std::uint8_t> bytes = ProtobufUtils::Encode(sent);
        const std::optional<msg::SyncHealths_S2C> decoded =
            ProtobufUtils::Decode<msg::SyncHealths_S2C>(bytes, 0, static_cast<int>(bytes.size()));
        // A fatal assertion cannot be used in a function that returns a value. A failed decode is
        // noted here and an empty message goes back, on which the caller's own size check fails.
        EXPECT_TRUE(decoded.has_value());
        return decoded.value_or(msg::SyncHealths_S2C{});
    }

    // Writes the values unchecked, so tests can build entries with an id of 0, a limit of 0 or a
    // negative current. Owner 0 stands for the player in these tests, and 1 for others.
    static void AddEntry(msg::SyncHealths_S2C& message, int owner, std::uint32_t id, int current, int limit)
    {
        msg::NetMsgHealth* entry = message.add_healths();
        entry->set_owner(owner);
        entry->set_uniqueid(id);
        entry->set_current(current);
        entry->set_limit(limit);
    }

    static const HealthComponent& Health(Entity entity) { return Entities().Get<HealthComponent>(entity); }
    static const DrawHealthBarComponent& Bar(Entity entity)
    {
        return Entities().Get<DrawHealthBarComponent>(entity);
    }

    // Unique id, current and limit of each PlayerHealth event, in the order of arrival.
    std::vector<std::tuple<std::uint32_t, int, int>> m_PlayerHealths;
    ConsoleCapture m_Console;
};

TEST_F(HealthTest, ServerSnapshotReachesTheHealthAndThenTheBar)
{
    HealthWorld();
    const Entity player = Fighter(7, 200);
    msg::SyncHealths_S2C sent;
    // Only the first of the three entries is usable: the second has the unique id 0 and the third
    // the limit 0. That is why a single event arrives although the owner is the player in each.
    AddEntry(sent, 0, 7, 40, 200);
    AddEntry(sent, 0, 0, 10, 200);
    AddEntry(sent, 0, 9, 10, 0);
    const msg::SyncHealths_S2C snapshot = FromWire(sent);
    ASSERT_EQ(snapshot.healths_size(), 3);

    HealthManager::SyncHealths(&snapshot);
    // The event is raised inside SyncHealths itself, before a frame has run, while the component
    // still holds the old value.
    EXPECT_THAT(m_PlayerHealths, ElementsAre(std::tuple(7u, 40, 200)));
    EXPECT_EQ(Health(player).current, 200) << "the value waits for the next step";

    Frame(0.25);
    EXPECT_EQ(Health(player).current, 40);
    EXPECT_EQ(Health(player).limit, 200);
    // The bar is read one frame after the health has changed: 40 of 200 gives 0.2.
    Frame(0.25);
    EXPECT_EQ(Bar(player).show, 1);
    EXPECT_FLOAT_EQ(Bar(player).progress, 0.2f);
    // Still one event: applying the queued value in a frame does not raise it a second time.
    EXPECT_THAT(m_PlayerHealths, ElementsAre(std::tuple(7u, 40, 200)));
}

TEST_F(HealthTest, ZeroFromTheServerSwitchesTheZeroTagAndKeepsLocalFields)
{
    HealthWorld();
    const Entity building = Fighter(8, 500, true);
    EXPECT_EQ(Health(building).current, 500);
    EXPECT_FALSE(Entities().IsEnabled<HealthZeroTag>(building));
    Frame(0.25);
    EXPECT_EQ(Bar(building).show, 1) << "shown at full health";
    EXPECT_FLOAT_EQ(Bar(building).progress, 1.0f);

    msg::SyncHealths_S2C snapshot;
    // A current of -5 is stored as 0 and switches HealthZeroTag on, while the limit of 600 is
    // taken over as it is.
    AddEntry(snapshot, 1, 8, -5, 600);
    // No entity has the id 99. The entry must still leave the mailbox, which is found empty at the
    // end.
    AddEntry(snapshot, 1, 99, 3, 600);
    HealthManager::SyncHealths(&snapshot);
    Frame(0.25);
    EXPECT_EQ(Health(building).current, 0);
    EXPECT_EQ(Health(building).limit, 600);
    EXPECT_TRUE(Health(building).fullShow);
    EXPECT_TRUE(Entities().IsEnabled<HealthZeroTag>(building));
    EXPECT_TRUE(m_PlayerHealths.empty()) << "only the player's entries raise the event";
    EXPECT_TRUE(Entities().Singleton<HealthServerBufElement>()->empty());
}

TEST_F(HealthTest, ServerSetsOnlyCurrentAndLimitAndKeepsEveryOtherField)
{
    HealthWorld();
    const Entity soldier = Fighter(5, 100, true);
    // Values unlike the defaults, so that a write of the whole component by the server would show
    // up as a loss.
    Entities().Get<HealthComponent>(soldier).offsetY = 1.5f;
    Entities().Get<HealthComponent>(soldier).heal = 7;
    msg::SyncHealths_S2C snapshot;
    AddEntry(snapshot, 1, 5, 30, 120);
    HealthManager::SyncHealths(&snapshot);
    Frame(0.25);

    // Naming every field makes a field added later fail here until the test says what becomes of it.
    const auto& [fullShow, offsetY, current, limit, heal] = Health(soldier);
    EXPECT_EQ(std::tuple(fullShow, offsetY, current, limit, heal), std::tuple(true, 1.5f, 30, 120, 7));
}

TEST_F(HealthTest, SnapshotWritesOnlyTheEntitiesThatHaveItsUniqueIDsNow)
{
    HealthWorld();
    std::vector<Entity> fighters;
    // Ids run from 1, so fighters[n] has the id n + 1: fighters[2] is 3 and fighters[6] is 7.
    for (std::uint32_t id = 1; id <= 40; ++id)
        fighters.push_back(Fighter(id, 100));
    const auto sync = [](std::initializer_list<std::uint32_t> ids) {
        msg::SyncHealths_S2C snapshot;
        // The limit of 150 marks what a snapshot has written, because the fighters are born with
        // 100.
        for (const std::uint32_t id : ids)
            AddEntry(snapshot, 1, id, static_cast<int>(id), 150);
        HealthManager::SyncHealths(&snapshot);
        Frame(0.25);
    };
    // Each entry writes its unique id as the current value.
    const auto written = [&] {
        std::vector<std::pair<Entity, int>> entities;
        for (const Entity entity :
             EntityQuery(Entities(), QueryDescription{.all = {ComponentType::Of<HealthComponent>()}})
                 .ToEntities())
        {
            if (Health(entity).limit == 150)
                entities.emplace_back(entity, Health(entity).current);
        }
        return entities;
    };

    sync({3, 7});
    EXPECT_THAT(written(),
                testing::UnorderedElementsAre(std::pair(fighters[2], 3), std::pair(fighters[6], 7)));

    // Takes the mark off again, so that the next result shows the next snapshot alone.
    for (const Entity entity : {fighters[2], fighters[6]})
        Entities().Set(entity, HealthComponent{.current = 100, .limit = 100});
    // 41 is the first id that the loop above left free. From here on 7 belongs to nobody, and a
    // lookup remembered from the first snapshot would still write to fighters[6].
    Entities().Set(fighters[6], UniqueIDComponent{41});
    // From here fighters[2] is dying: it keeps the id 3, but a snapshot must pass it over.
    Entities().Add(fighters[2], DieTag{});
    sync({7});
    EXPECT_THAT(written(), testing::IsEmpty()) << "no entity has the id 7 any more";

    Entities().Destroy(fighters[4]);
    // Takes over the id 5 of the entity just destroyed. Comparing entities and not only ids proves
    // that the value reached the new one.
    const Entity reborn = Fighter(5, 100);
    const Entity newcomer = Fighter(42, 100);
    sync({41, 42, 3, 5});
    EXPECT_THAT(written(), testing::UnorderedElementsAre(std::pair(fighters[6], 41), std::pair(reborn, 5),
                                                         std::pair(newcomer, 42)))
        << "the renamed, the new and the reborn entity, and not the dead one";
}

TEST_F(HealthTest, ResetRestoresHealthAtOnceAndTheZeroTagAtPlayback)
{
    HealthWorld();
    const Entity building = Fighter(8, 500);
    msg::SyncHealths_S2C snapshot;
    AddEntry(snapshot, 1, 8, 0, 500);
    HealthManager::SyncHealths(&snapshot);
    Frame(0.25);
    ASSERT_TRUE(Entities().IsEnabled<HealthZeroTag>(building));
    // An event still waiting when the reset comes. If it stayed in the buffer, the next frame
    // would take the restored 500 down to 495.
    Entities().Get<HealthEventBufElement>(building).push_back({HealthAdjustType::Damage, 5});

    HealthManager::Reset(building);
    EXPECT_EQ(Health(building).current, 500);
    EXPECT_TRUE(Entities().Get<HealthEventBufElement>(building).empty());
    // Reset writes the component and the buffer directly but only queues the change of the tag, so
    // for the rest of this frame the entity has full health and the zero tag together.
    EXPECT_TRUE(Entities().IsEnabled<HealthZeroTag>(building));
    Frame(0.25);
    EXPECT_FALSE(Entities().IsEnabled<HealthZeroTag>(building));
}

TEST_F(HealthTest, BadSnapshotsAreReportedAndQueueNothing)
{
    HealthWorld();
    HealthManager::SyncHealths(nullptr);
    // A server's bad snapshots are a run of lines: the next is written in full a second after the last.
    Clock::Advance(RepeatedError::mc_LineInterval + 0.01);
    const msg::SyncHealths_S2C empty;
    HealthManager::SyncHealths(&empty);
    EXPECT_EQ(m_Console.Count("Sync healths parameter is invalid!"), 2);

    msg::SyncHealths_S2C unusable;
    // The message is not empty, but its one entry has the limit 0, so nothing is queued and no
    // event is raised although the owner is the player.
    AddEntry(unusable, 0, 7, 10, 0);
    HealthManager::SyncHealths(&unusable);
    EXPECT_EQ(m_Console.Count("Sync healths parameter is invalid!"), 2);
    EXPECT_TRUE(Entities().Singleton<HealthServerBufElement>()->empty());
    EXPECT_TRUE(m_PlayerHealths.empty());
}

TEST_F(HealthTest, BarStateFollowsTheEffectiveLimit)
{
    // The bar shows when health is below the limit or fullShow is set. Above the limit progress
    // stops at 1, below zero it is not held (-10 of 100 gives -0.1), and a limit of 0 gives a
    // hidden bar at 1 without a division. In the last case limitFix raises the limit to 200, so
    // 100 counts as half.
    const struct
    {
        std::int32_t current;
        std::int32_t limit;
        float limitFix;
        bool fullShow;
        bool show;
        float progress;
    } cases[] = {
        {50, 100, 0.0f, false, true, 0.5f},    {100, 100, 0.0f, false, false, 1.0f},
        {100, 100, 0.0f, true, true, 1.0f},    {120, 100, 0.0f, false, false, 1.0f},
        {0, 0, 0.0f, false, false, 1.0f},      {-10, 100, 0.0f, false, true, -0.1f},
        {100, 100, 100.0f, false, true, 0.5f},
    };
    for (const auto& [current, limit, limitFix, fullShow, show, progress] : cases)
    {
        const HealthBarSystem::BarState state =
            HealthBarSystem::State({.fullShow = fullShow, .current = current, .limit = limit},
                                   {.limitRate = 1.0f, .limitFix = limitFix});
        EXPECT_EQ(state.show, show) << current << " of " << limit;
        EXPECT_FLOAT_EQ(state.progress, progress) << current << " of " << limit;
    }
}

TEST_F(HealthTest, FiguresWithoutAnEffectPoolAreDropped)
{
    HealthWorld();
    Entities().Singleton<HealthFigureBufElement>()->push_back({HealthAdjustType::Damage, 12, Vector3(0.0f)});
    Frame(0.25);
    // The mailbox is emptied even when nothing can be drawn, or figures would pile up from frame
    // to frame.
    EXPECT_TRUE(Entities().Singleton<HealthFigureBufElement>()->empty());
}

TEST_F(HealthTest, EventsApplyInOrderUntilZero)
{
    using enum HealthAdjustType;
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    // A heal adds its bonus and stops at the limit: 50 + 10 + 5 = 65, 95 + 10 stops at 100, and
    // 120 comes down to 100. Damage does not look at the limit, so -20 takes 50 to 70 past a limit
    // of 60. Sums beyond the int32 range stay at its maximum: 5 minus the smallest int32 would be
    // 2147483653. An unknown type changes nothing, and zero is true in the two cases that end at
    // 0.
    const struct
    {
        std::int32_t current;
        HealthEventBufElement event;
        std::int32_t limit;
        std::int32_t bonus;
        std::int32_t after;
        bool zero;
    } cases[] = {
        {100, {Damage, 30}, 100, 0, 70, false},
        {70, {CritDamage, 80}, 100, 0, 0, true},
        {30, {Damage, 30}, 100, 0, 0, true},
        {50, {Heal, 10}, 100, 5, 65, false},
        {95, {CritHeal, 10}, 100, 0, 100, false},
        {120, {Heal, 1}, 100, 0, 100, false},
        {50, {Damage, 0}, 100, 0, 50, false},
        {50, {Damage, -20}, 60, 0, 70, false},
        {50, {Heal, most}, most, most, most, false},
        {5, {Damage, std::numeric_limits<std::int32_t>::min()}, 100, 0, most, false},
        {50, {static_cast<HealthAdjustType>(9), 20}, 100, 0, 50, false},
    };
    for (const auto& [current, event, limit, bonus, after, zero] : cases)
    {
        const HealthSystem::Outcome outcome = HealthSystem::Apply(current, event, limit, bonus);
        EXPECT_EQ(outcome.current, after) << current << " and " << event.adjustValue;
        EXPECT_EQ(outcome.zero, zero) << current << " and " << event.adjustValue;
    }
}

TEST_F(HealthTest, ZeroStopsTheEventsAndHandsTheEntityOverOnce)
{
    HealthWorld();
    const Entity fighter = Fighter(4, 100);
    Entities().Add(fighter, ClassifyComponent{2});
    Entities().Add(fighter, LocalToWorld{});
    Entities().Add<RemoveTag>(fighter);
    Entities().SetEnabled<RemoveTag>(fighter, false);
    const Entity server = Fighter(5, 100);
    // BornSend is the one difference in health setup between the two: it makes the server the
    // owner, so local events must not change this entity.
    HealthManager::BornSend(Entities(), server);
    Entities().Add(server, LocalToWorld{});
    for (const Entity entity : {fighter, server})
    {
        Buffer<HealthEventBufElement>& events = Entities().Get<HealthEventBufElement>(entity);
        // 100 - 30 leaves 70, and 80 more takes it to 0. There the run stops: the heal is thrown
        // away, as it would otherwise bring the dead fighter back to 50.
        events.push_back({HealthAdjustType::Damage, 30});
        events.push_back({HealthAdjustType::Damage, 80});
        events.push_back({HealthAdjustType::Heal, 50});
    }

    Frame(0.25);
    EXPECT_EQ(Health(fighter).current, 0);
    EXPECT_TRUE(Entities().Get<HealthEventBufElement>(fighter).empty()) << "the heal after zero is dropped";
    EXPECT_TRUE(Entities().IsEnabled<HealthZeroTag>(fighter));
    std::vector<std::int32_t> figures;
    // Read straight after the frame that queued them, because the next frame empties this mailbox.
    // The second figure is the full 80 of the hit, not the 70 that were left.
    for (const HealthFigureBufElement& figure : *Entities().Singleton<HealthFigureBufElement>())
        figures.push_back(figure.adjustValue);
    EXPECT_THAT(figures, ElementsAre(30, 80));
    EXPECT_EQ(Health(server).current, 100) << "the server owns its health";
    EXPECT_TRUE(Entities().Get<HealthEventBufElement>(server).empty()) << "no user caused them: dropped";

    // Further frames with the entity at zero must not hand it over again, so the report is counted
    // once after them.
    for (int frame = 0; frame < 3; ++frame)
        Frame(0.25);
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health: id=4 classify=2"), 1);
    // The removal may have gone as far as destroying the entity or only to the tag; both are
    // accepted.
    EXPECT_TRUE(!Entities().Exists(fighter) || Entities().IsEnabled<RemoveTag>(fighter));
}

TEST_F(HealthTest, SteadyLossRunsToZeroAndTheEntityIsHandedOn)
{
    HealthWorld();
    const Entity entity = Fighter(4, 15);
    Entities().Add(entity, ClassifyComponent{2});
    Entities().Add(entity, LocalToWorld{});
    Entities().Add<RemoveTag>(entity);
    Entities().SetEnabled<RemoveTag>(entity, false);
    HealthManager::BornDecline(Entities(), entity, {.decline = 10, .interval = 1.0f});

    // An interval of 1.0 is two frames of 0.5: nothing at 0.5, 15 - 10 = 5 at 1.0, and at 2.0 the
    // 5 left minus 10 is held at 0.
    const std::int32_t expected[] = {15, 5, 5, 0};
    for (const std::int32_t current : expected)
    {
        Frame(0.5);
        EXPECT_EQ(Health(entity).current, current);
    }
    // Reaching zero ends the loss, so no further interval takes health from the entity.
    EXPECT_FALSE(Entities().IsEnabled<HealthDeclineTag>(entity));
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health"), 0);
    // The hand-over comes one frame after health reaches zero, and the frame after that must not
    // repeat it.
    Frame(0.5);
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health: id=4 classify=2"), 1);
    Frame(0.5);
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health"), 1);
    EXPECT_TRUE(!Entities().Exists(entity) || Entities().IsEnabled<RemoveTag>(entity));
}

TEST_F(HealthTest, AWanderingMonsterAtZeroSimplyLeaves)
{
    HealthWorld();
    const Entity entity = Fighter(4, 5);
    Entities().Add(entity, ClassifyComponent{2});
    Entities().Add(entity, LocalToWorld{});
    Entities().Add<RemoveTag>(entity);
    Entities().SetEnabled<RemoveTag>(entity, false);
    // The only part that differs from the steady loss test. With it the entity is removed without
    // being reported as an unknown type.
    Entities().Add(entity, GadaboutStateComponent{});
    HealthManager::BornDecline(Entities(), entity, {.decline = 10, .interval = 1.0f});
    for (int frame = 0; frame < 5; ++frame)
        Frame(0.5);
    EXPECT_TRUE(!Entities().Exists(entity) || Entities().IsEnabled<RemoveTag>(entity));
    EXPECT_EQ(m_Console.Count("The unknown type of entity is zero health"), 0);
}

TEST_F(HealthTest, AdjustmentsBecomeEventsOfLocallyOwnedEntities)
{
    HealthWorld();
    EntityWorldManager::GetWorld().GetOrCreateSystem<HealthDispatchSystem>();
    const Entity local = Fighter(4, 100);
    Entities().Add(local, LocalToWorld{});
    // Below the limit of 100, so that the heal of 20 has room to show.
    Entities().Get<HealthComponent>(local).current = 50;
    const Entity server = Fighter(5, 100);
    Entities().Add(server, LocalToWorld{});
    HealthManager::BornSend(Entities(), server);
    Entities().Get<HealthComponent>(server).current = 50;

    HealthManager::AdjustHealth(local, HealthAdjustType::Heal, 20);
    HealthManager::AdjustHealth(server, HealthAdjustType::Damage, 20);
    // A request for the null entity has to be dropped without harm to the other two.
    HealthManager::AdjustHealth(Entity{}, HealthAdjustType::Damage, 20);
    Frame(0.25);
    // The second frame lets the events made from the requests be applied: local goes from 50 to
    // 70, while server stays at 50 instead of falling to 30.
    Frame(0.25);
    EXPECT_EQ(Health(local).current, 70);
    EXPECT_EQ(Health(server).current, 50);
    EXPECT_TRUE(Entities().Get<HealthEventBufElement>(server).empty()) << "dropped without a report";
    EXPECT_TRUE(Entities().Singleton<HealthSendBufElement>()->empty());
}

} // namespace
} // namespace Orvane::Tests
