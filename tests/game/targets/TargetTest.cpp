/*
 * Checks the small target records by themselves first, then the parts an entity gets at birth, and
 * at last two pieces of per-frame work on TargetComponent. One drops targets that are dying or
 * have become ghosts, the other turns pursuers towards their current target. In that component
 * entity is the current target and primary the standing one; Target() prefers the former and falls
 * back to the latter. The frame tests place entities, change their tags, run a frame and compare.
 */
#include "game/ground/GhostTag.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/targets/TargetManager.h"
#include "game/targets/TargetVerifySystem.h"
#include "tests/game/targets/TargetWorldTest.h"

namespace Orvane::Tests
{

using namespace Engine;

namespace
{

using TargetTest = TargetWorldTest;

TEST_F(TargetTest, LayersAndRecordsCompareAsTheirFieldsSay)
{
    // Every bit of an ordinary mask has to be set: L1 does not contain L1 | L3. ALL is a special
    // case that is met by a single layer, as L4 shows, but not by None. Asking for None is met by
    // L1.
    const struct
    {
        TargetLayer own;
        TargetLayer asked;
        bool contains;
    } layers[] = {
        {TargetLayer::None, TargetLayer::ALL, false},
        {TargetLayer::L4, TargetLayer::ALL, true},
        {TargetLayer::L1, TargetLayer::None, true},
        {TargetLayer::L1, TargetLayer::L1 | TargetLayer::L3, false},
        {TargetLayer::L1 | TargetLayer::L3, TargetLayer::L3, true},
    };
    for (const auto& [own, asked, contains] : layers)
        EXPECT_EQ(TargetLayerComponent{own}.Contains(asked), contains)
            << static_cast<int>(own) << " " << static_cast<int>(asked);

    TargetLayerComponent switched{TargetLayer::L0};
    switched.On(TargetLayer::L30);
    switched.Off(TargetLayer::L0);
    EXPECT_EQ(switched.layers, TargetLayer::L30);
    const TargetLayer listed[] = {TargetLayer::L0, TargetLayer::L2};
    // L0 is bit 0 and L2 is bit 2, so the list becomes 1 + 4 = 5.
    EXPECT_EQ(static_cast<int>(TargetUtils::ConvertLayer(listed)), 5);
    EXPECT_EQ(TargetUtils::ConvertLayer(std::span<const int>()), TargetLayer::None);

    const Entity standing{3, 1};
    const Entity current{4, 1};
    EXPECT_EQ(TargetComponent{}.Target(), Entity{});
    EXPECT_EQ((TargetComponent{.primary = standing}.Target()), standing);
    EXPECT_TRUE((TargetComponent{.primary = standing}.IsPrimary()));
    EXPECT_EQ((TargetComponent{.primary = standing, .entity = current}.Target()), current);

    EXPECT_EQ(TargetElement::Null, TargetElement{});
    // The comparison with Null is exact: a position 1e-7 away from zero already makes a different
    // element.
    EXPECT_NE((TargetElement{.position = {0.0f, 0.0f, 1e-7f}}), TargetElement::Null);
    EXPECT_EQ((TargetElement{7, Entity{12, 1}, {1.0f, 2.0f, 3.0f}}.Log()), "TE( 7-12-(1.00, 2.00, 3.00) )");
    // An influence of 0 belongs to no side. Asking with 0 neither matches nor equals, even for a
    // record whose own influence is 0, while 1 matches a record of 2 because they differ.
    for (const InfluenceTarget& record : {InfluenceTarget{.influence = 0}, InfluenceTarget{.influence = 2}})
    {
        EXPECT_FALSE(record.Matching(0));
        EXPECT_FALSE(record.Same(0));
    }
    EXPECT_TRUE(InfluenceTarget{.influence = 2}.Matching(1));
    EXPECT_TRUE(InfluenceTarget{.influence = 2}.Same(2));
}

TEST_F(TargetTest, BirthsGiveFindersTheirPartsAndTheTargetPointReachesTheWorld)
{
    // There is no world yet, so the manager has to hold the point itself; once a world exists, the
    // same call writes the TargetPointComponent singleton.
    TargetManager::AdjustTargetPoint(TargetState::Position, {}, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(TargetManager::TargetPoint().position, Vector3(1.0f, 2.0f, 3.0f)) << "kept without a world";

    CoreWorld();
    const Entity finder = Entities().Create();
    TargetManager::Born(Entities(), finder);
    TargetManager::BornFind(Entities(), finder, 3.0f);
    TargetManager::BornLayer(Entities(), finder, TargetLayer::L2);
    // The range is stored squared, 3 * 3 = 9, and the search tag is added switched off, so a new
    // finder does not search until the tag is enabled.
    EXPECT_FLOAT_EQ(Entities().Get<TargetRangeComponent>(finder).findDistSq, 9.0f);
    EXPECT_TRUE(Entities().Has<TargetRangeFindTag>(finder));
    EXPECT_FALSE(Entities().IsEnabled<TargetRangeFindTag>(finder));
    EXPECT_EQ(Entities().Get<TargetLayerComponent>(finder).layers, TargetLayer::L2);

    Entities().Get<Buffer<TargetBufElement>>(finder).push_back({finder});
    TargetManager::Reset(finder);
    EXPECT_TRUE(Entities().Get<Buffer<TargetBufElement>>(finder).empty());

    const Entity pointed = Entities().Create();
    TargetManager::AdjustTargetPoint(TargetState::Entity, pointed, {4.0f, 5.0f, 6.0f});
    const TargetPointComponent& point = *Entities().Singleton<TargetPointComponent>();
    EXPECT_EQ(point.state, TargetState::Entity);
    EXPECT_EQ(point.entity, pointed);
    EXPECT_EQ(point.position, Vector3(4.0f, 5.0f, 6.0f));
}

TEST_F(TargetTest, VerificationDropsDeadAndGhostTargetsAtTheStartOfTheStep)
{
    BattleWorld();
    enum class Fate
    {
        Lives,
        DieTagOff,
        Dies,
        Ghost,
        Removed,
        Destroyed,
    };
    // A dying or ghost target is dropped; one that is just marked for removal, or already
    // destroyed, keeps its place in the component.
    const struct
    {
        Fate fate;
        bool opponent;
        bool dropped;
    } cases[] = {
        {Fate::Lives, false, false},     {Fate::DieTagOff, false, false}, {Fate::Dies, false, true},
        {Fate::Dies, true, true},        {Fate::Ghost, false, true},      {Fate::Removed, false, false},
        {Fate::Destroyed, false, false},
    };
    struct Row
    {
        Entity finder;
        Entity standing;
        Entity target;
    };
    std::vector<Row> rows;
    for (const auto& item : cases)
    {
        const Entity standing = Place(Vector3(0.0f));
        const Entity target = Place(Vector3(1.0f));
        const Entity finder = Place(Vector3(2.0f));
        TargetManager::Born(Entities(), finder);
        Target(finder) = {.uniqueID = 5, .primary = standing, .entity = target};
        // OpponentTag on the finder changes what a drop leaves behind: such a finder falls back to
        // its standing target, the others get an empty entity.
        if (item.opponent)
            Entities().Add<OpponentTag>(finder);
        rows.push_back({finder, standing, target});
    }
    Frame();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const Entity target = rows[i].target;
        switch (cases[i].fate)
        {
        // Place gives each target a DieTag that is switched off, so these cases need no change
        // here: the tag counts when it is enabled, not when it is present.
        case Fate::Lives:
        case Fate::DieTagOff:
            break;
        case Fate::Dies:
            Entities().SetEnabled<DieTag>(target, true);
            break;
        case Fate::Ghost:
            Entities().Add<GhostTag>(target);
            break;
        case Fate::Removed:
            Entities().SetEnabled<RemoveTag>(target, true);
            break;
        case Fate::Destroyed:
            Entities().Destroy(target);
            break;
        }
    }
    Frame();
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const TargetComponent& target = Target(rows[i].finder);
        const Entity expected = !cases[i].dropped   ? rows[i].target
                                : cases[i].opponent ? rows[i].standing
                                                    : Entity{};
        EXPECT_EQ(target.entity, expected) << "case " << i;
        EXPECT_EQ(target.primary, rows[i].standing) << "case " << i;
        // A drop replaces the entity alone; the unique id and the standing target stay.
        EXPECT_EQ(target.uniqueID, 5u) << "case " << i;
    }

    const Entity dying = Place(Vector3(0.0f));
    const Entity both = Place(Vector3(0.0f), OpponentTag{});
    TargetManager::Born(Entities(), both);
    // Current and standing target are the same dying entity, so there is nothing to fall back to
    // and both fields end up empty.
    Target(both) = {.primary = dying, .entity = dying};
    Buffer<TargetBufElement>& buffer = Entities().Get<Buffer<TargetBufElement>>(both);
    std::vector<Entity> five;
    five.reserve(5);
    for (int i = 0; i < 5; ++i)
        five.push_back(Place(Vector3(0.0f)));
    for (const Entity entity : five)
        buffer.push_back({entity});
    // Elements 1 and 3 have to go, while 0, 2 and 4 close up and keep their order.
    Entities().SetEnabled<DieTag>(five[1], true);
    Entities().Add<GhostTag>(five[3]);
    Entities().SetEnabled<DieTag>(dying, true);
    Frame(0.0);
    EXPECT_EQ(Entities().Get<Buffer<TargetBufElement>>(both).size(), 5u)
        << "a frame without time verifies nothing";
    Frame();
    EXPECT_EQ(Target(both).entity, Entity{});
    EXPECT_EQ(Target(both).primary, Entity{});
    const Buffer<TargetBufElement>& left = Entities().Get<Buffer<TargetBufElement>>(both);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].entity, five[0]);
    EXPECT_EQ(left[1].entity, five[2]);
    EXPECT_EQ(left[2].entity, five[4]);
}

TEST_F(TargetTest, PursuersFaceTheirTargetAfterTheTransformStep)
{
    BattleWorld(AxisPair::XZ);
    // An offset of (3, 4, 0) has length 5 and gives (0.6, 0.8, 0), so height counts even on the XZ
    // plane. A target at the pursuer's own place gives a zero direction instead of a division by
    // zero, and it still replaces the starting (9, 9, 9).
    const struct
    {
        Vector3 offset;
        Vector3 direction;
    } cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    std::vector<Entity> pursuers;
    for (const auto& [offset, direction] : cases)
    {
        const Vector3 from(10.0f, 1.0f, -5.0f);
        const Entity target = Place(from + offset);
        pursuers.push_back(Place(from, PursuerTag{}, TargetComponent{.entity = target},
                                 MoveTurnComponent{{9.0f, 9.0f, 9.0f}}));
    }
    // This pursuer has a standing target but no current one, so its direction stays as it was.
    const Entity lone = Place(Vector3(0.0f), PursuerTag{}, TargetComponent{.primary = pursuers[0]},
                              MoveTurnComponent{{0.0f, 1.0f, 0.0f}});
    Frame();
    for (std::size_t i = 0; i < pursuers.size(); ++i)
    {
        const Vector3 direction = Entities().Get<MoveTurnComponent>(pursuers[i]).direction;
        EXPECT_NEAR(direction.x, cases[i].direction.x, 1e-6f) << "case " << i;
        EXPECT_NEAR(direction.y, cases[i].direction.y, 1e-6f) << "case " << i;
        EXPECT_NEAR(direction.z, cases[i].direction.z, 1e-6f) << "case " << i;
    }
    EXPECT_EQ(Entities().Get<MoveTurnComponent>(lone).direction, Vector3(0.0f, 1.0f, 0.0f))
        << "only the current target counts";
}

} // namespace
} // namespace Orvane::Tests
