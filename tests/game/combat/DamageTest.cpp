/*
 * Follows hits through the battle systems frame by frame, from an entity's hit or damage list to a
 * health event and one frame later to its health. Tests set up a world with BattleWorld, create
 * entities with Target, queue hits with HitWith or DamageManager::Damage and advance with Frame,
 * since a hit is not resolved before a frame with a duration runs. The formulas for amounts, stats
 * and knockback direction are static functions and are also called directly with tables of cases.
 * Immunities, statuses, attribute multipliers and resets are checked on entities in the world.
 */
#include "engine/ecs/Transforms.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamageOptionUtils.h"
#include "game/combat/DamageSystems.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthSystems.h"
#include "game/combat/HitManager.h"
#include "game/combat/HitSystems.h"
#include "game/combat/KnockbackSystem.h"
#include "game/ground/AttributeComponents.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/IdentityComponents.h"
#include "game/movement/StatusManagers.h"
#include "tests/game/ecs/GameWorldTest.h"
#include "tests/support/ConsoleCapture.h"

#include <cmath>
#include <limits>

namespace Orvane::Tests
{

using namespace Engine;
namespace
{

/// Attacker attribute 1 against target attribute 0 deals half as much again.
constexpr std::string_view TwoAttributes = R"([{}, {"multipliers": [1.5]}])";

// Tests that run frames call BattleWorld themselves, because the attribute table is chosen there;
// tests of the bare formulas do without a world.
class DamageTest : public GameWorldTest
{
protected:
    void BattleWorld(std::string_view attributes = TwoAttributes)
    {
        InstallAttributes(attributes);
        CoreWorld();
        SystemGroupManager::AddSystem(SystemGroupManager::Classify::Battle);
        // The static entity carries the health buffers that are shared by all targets. The figures
        // are read back from it through Singleton<HealthFigureBufElement>.
        const Entity staticEntity = Entities().SingletonEntity<StaticParamComponent>();
        Entities().Add<HealthServerBufElement, HealthFigureBufElement, HealthAdjustBufElement>(staticEntity);
    }

    /// A target with health, damage data and the hit flash, at `position`.
    static Entity Target(std::int32_t limit, const DamageManager::Parameter& damage = {},
                         Vector3 position = Vector3(0.0f))
    {
        // Both tags are added and then switched off: the entity counts as alive, and a test can
        // still flip DieTag with SetEnabled.
        const Entity entity =
            Entities().Create(UniqueIDComponent{4}, ClassifyComponent{2}, RemoveTag{}, DieTag{});
        Entities().SetEnabled<RemoveTag>(entity, false);
        Entities().SetEnabled<DieTag>(entity, false);
        LocalToWorld world;
        // Column 3 of the matrix is the translation. The position is written nowhere else, so the
        // knockback direction depends on this line.
        world.value[3] = Engine::Vector4(position, 1.0f);
        Entities().Add(entity, world);
        // The offset lifts the damage number above the target: one at the origin shows it at y =
        // 2.
        HealthManager::Born(Entities(), entity, {.limit = limit, .offsetY = 2.0f});
        DamageManager::Born(Entities(), entity, damage);
        HitManager::Born(Entities(), entity, 1.0f);
        return entity;
    }

    static DamageResult Hit(DamageOptions options, float atk, float increase = 0.0f, float crit = 0.0f,
                            float critDamage = 0.0f)
    {
        DamageResult hit;
        hit.options = options;
        hit.paramData = {atk, increase, crit, critDamage};
        // The three ids differ so that a mix-up would show: 5 must arrive as classifyID, 77 as
        // uniqueID and the owner's 9 as userID of the health event.
        hit.classifyID = 5;
        hit.uniqueID = 77;
        hit.ownerID = 9;
        return hit;
    }

    static void HitWith(Entity entity, const DamageResult& hit)
    {
        // This enters one stage earlier than DamageManager::Damage, which puts the record straight
        // into the DamageBufElement list.
        Entities().Get<HitBufElement>(entity).push_back({hit});
    }

    static std::vector<HealthEventBufElement> Events(Entity entity)
    {
        // Returned as a copy, which stays readable after a later frame has emptied the buffer.
        const Buffer<HealthEventBufElement>& events = Entities().Get<HealthEventBufElement>(entity);
        return {events.begin(), events.end()};
    }

    static std::int32_t Current(Entity entity) { return Entities().Get<HealthComponent>(entity).current; }

    ConsoleCapture m_Console;
};

TEST_F(DamageTest, LocalHitTravelsFromTheHitListToHealth)
{
    BattleWorld();
    const Entity target = Target(100);
    HitWith(target, Hit(DamageOptions::Damage, 30.0f));

    // The first frame carries the hit through both lists and leaves an event of 30, with health
    // still at 100. Only the second frame applies the event, which gives 70.
    Frame(0.25);
    EXPECT_TRUE(Entities().Get<HitBufElement>(target).empty());
    EXPECT_TRUE(Entities().Get<DamageBufElement>(target).empty());
    EXPECT_TRUE(Entities().IsEnabled<HitTag>(target)) << "a harmful hit starts the flash";
    const std::vector<HealthEventBufElement> events = Events(target);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].adjustType, HealthAdjustType::Damage);
    EXPECT_EQ(events[0].adjustValue, 30);
    EXPECT_EQ(events[0].classifyID, 5);
    EXPECT_EQ(events[0].uniqueID, 77u);
    EXPECT_EQ(events[0].userID, 9u);
    EXPECT_EQ(Current(target), 100);

    Frame(0.25);
    EXPECT_EQ(Current(target), 70);
    EXPECT_TRUE(Events(target).empty());
    const Buffer<HealthFigureBufElement>& figures = *Entities().Singleton<HealthFigureBufElement>();
    ASSERT_EQ(figures.size(), 1u) << "the number is queued for the next frame";
    EXPECT_EQ(figures[0].adjustValue, 30);
    EXPECT_FLOAT_EQ(figures[0].position.y, 2.0f);
}

TEST_F(DamageTest, HitResolutionPassesEveryRecordAndFlashesOnlyForHarm)
{
    BattleWorld();
    // Each hit with Damage or Heal gives one event of its own, so three hits give three; None
    // gives no event. The flash follows the Damage flag: Heal with Dizziness does not raise it.
    // IgnoreDamageTag suppresses event and flash, yet the hit list is emptied all the same.
    const struct
    {
        std::vector<DamageOptions> hits;
        std::size_t events;
        bool ignore;
        bool flash;
    } cases[] = {
        {{DamageOptions::Damage, DamageOptions::Heal, DamageOptions::Damage | DamageOptions::Dizziness},
         3,
         false,
         true},
        {{DamageOptions::Heal}, 1, false, false},
        {{DamageOptions::Heal | DamageOptions::Dizziness}, 1, false, false},
        {{DamageOptions::None}, 0, false, false},
        {{DamageOptions::Damage}, 0, true, false},
    };
    for (const auto& [hits, events, ignore, flash] : cases)
    {
        const Entity target = Target(100);
        DamageManager::BornIgnoreOptions(Entities(), target);
        if (ignore)
            Entities().Add<IgnoreDamageTag>(target);
        for (const DamageOptions options : hits)
            HitWith(target, Hit(options, 10.0f));
        Frame(0.25);
        EXPECT_TRUE(Entities().Get<HitBufElement>(target).empty());
        EXPECT_EQ(Events(target).size(), events) << hits.size() << " hits, ignore " << ignore;
        EXPECT_EQ(Entities().IsEnabled<HitTag>(target), flash) << hits.size() << " hits, ignore " << ignore;
        Entities().Destroy(target);
    }
}

TEST_F(DamageTest, HitsWaitWhileTheFrameHasNoTimeAndADyingTargetTakesNone)
{
    BattleWorld();
    const Entity waiting = Target(100);
    const Entity dying = Target(100);
    Entities().SetEnabled<DieTag>(dying, true);
    for (const Entity target : {waiting, dying})
        HitWith(target, Hit(DamageOptions::Damage, 10.0f));
    Frame(0.0);
    EXPECT_EQ(Entities().Get<HitBufElement>(waiting).size(), 1u);
    EXPECT_EQ(Entities().Get<HitBufElement>(dying).size(), 1u) << "a frame without time touches no hit";
    // Two frames, one to make the event and one to apply it. The dying target's hit is taken off
    // its list in the same frames without effect, so nothing is left over for the moment it stands
    // up.
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Current(waiting), 90);
    EXPECT_TRUE(Entities().Get<HitBufElement>(dying).empty());
    EXPECT_EQ(Current(dying), 100);

    // Standing up again, the entity is not dealt what reached it while it lay dead.
    Entities().SetEnabled<DieTag>(dying, false);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Current(dying), 100);
    EXPECT_TRUE(Events(dying).empty());
}

TEST_F(DamageTest, DamageAndHealAmounts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The amount is (atk - def) * (1 + increase - reduce) * multiplier, times critDamage on a
    // critical. Second case: (100 - 20) * (1 + 0.5 - 0.25) = 100, and the third makes it 150 with
    // a critical of 1.5. A critical defence of 1 cancels a certain critical.
    const struct
    {
        DamageParamComponent attack;
        DefendParamComponent defend;
        float multiplier;
        bool critical;
        // The result stays between 1 and the largest int32: NaN, zero and negative amounts give 1,
        // and 1e10 gives the maximum. With attack 10, defence 50 and a reduction of 2, the two
        // negative factors would multiply to (-40) * (-1) = 40; the expected 1 shows that they
        // must not meet.
        std::int32_t value;
    } cases[] = {
        {{10, 0, 0, 0}, {50, 0, 0}, 1.0f, false, 1},
        {{100, 0.5f, 0, 0}, {20, 0.25f, 0}, 1.0f, false, 100},
        {{100, 0.5f, 1, 1.5f}, {20, 0.25f, 0}, 1.0f, true, 150},
        {{100, 0, 1, 2}, {0, 0, 1}, 1.0f, false, 100},
        {{100, 0, 0, 0}, {0, 0, 0}, 1.5f, false, 150},
        {{10, 0, 0, 0}, {50, 2.0f, 0}, 1.0f, false, 1},
        {{nan, 0, 0, 0}, {0, 0, 0}, 1.0f, false, 1},
        {{1e10f, 0, 0, 0}, {0, 0, 0}, 1.0f, false, std::numeric_limits<std::int32_t>::max()},
        {{-1e10f, 0, 0, 0}, {0, 0, 0}, 1.0f, false, 1},
        {{0, 0, 0, 0}, {0, 0, 0}, 1.0f, false, 1},
    };
    for (const auto& [attack, defend, multiplier, critical, value] : cases)
    {
        Engine::Xorshift random(12345);
        const std::uint32_t before = random.State();
        const DamageSystem::Amount amount = DamageSystem::Damage(attack, defend, multiplier, random);
        EXPECT_EQ(amount.critical, critical) << attack.atk << " against " << defend.def;
        EXPECT_EQ(amount.value, value) << attack.atk << " against " << defend.def;
        EXPECT_EQ(random.State(), before) << "certain or impossible criticals draw nothing";
    }

    Engine::Xorshift random(1);
    // Healing knows no defence: 100 * (1 + 0.5) = 150, and a critical with factor 2 makes 200 out
    // of 100.
    EXPECT_EQ(DamageSystem::Heal({100, 0.5f, 0, 0}, random).value, 150);
    const DamageSystem::Amount critical = DamageSystem::Heal({100, 0, 1, 2}, random);
    EXPECT_TRUE(critical.critical);
    EXPECT_EQ(critical.value, 200);
}

TEST_F(DamageTest, ChanceDrawsFromOneGeneratorPerEntity)
{
    // A state of 0 stays 0: every draw is 0, so a chance always succeeds and a critical defence always
    // cancels.
    Engine::Xorshift zero = Engine::Xorshift::ForIndex(0u - Engine::Xorshift::mc_IndexSpread, 1);
    // Makes sure of the premise: unless the state is exactly 0, the two expectations below depend
    // on the numbers drawn.
    ASSERT_EQ(zero.State(), 0u);
    EXPECT_TRUE(DamageSystem::Damage({100, 0, 0.3f, 2}, {0, 0, 0}, 1.0f, zero).critical);
    // The draw of 0 makes the critical succeed, and the next draw of 0 lets even a defence chance
    // of 0.1 cancel it.
    EXPECT_FALSE(DamageSystem::Damage({100, 0, 0.3f, 2}, {0, 0, 0.1f}, 1.0f, zero).critical);

    Engine::Xorshift random(99);
    Engine::Xorshift copy = random;
    // The copy foretells the draw. 3000 is the chance of 0.3 on the scale of mc_Amplification, and
    // a draw equal to it still counts as a critical. A defence chance of 0 takes no draw, so both
    // generators must end in the same state.
    const bool expected = copy.NextFloat() * DamageSystem::mc_Amplification <= 3000.0f;
    EXPECT_EQ(DamageSystem::Damage({100, 0, 0.3f, 2}, {0, 0, 0}, 1.0f, random).critical, expected);
    EXPECT_EQ(random.State(), copy.State()) << "one draw";
}

TEST_F(DamageTest, ModifiersAndAttributesShapeTheRecordedDamage)
{
    BattleWorld();
    const Entity target = Target(1000, {.def = 20.0f, .reduce = 0.25f});
    Entities().Add(target, AttributeComponent{0});
    // The values are stat, mode, amount, duration and elapsed time: 20 more defence for one
    // second.
    Entities().Get<DefendParamBufElement>(target).push_back(
        {{DamageCalculateParam::DEF, DamageCalculateMode::Fix, 20.0f, 1.0f, 0.0f}});
    const Entity attacker = Entities().Create(AttributeComponent{1});
    DamageResult hit = Hit(DamageOptions::Damage, 100.0f, 0.5f, 1.0f, 2.0f);
    hit.originEntity = attacker;

    // Defence is 20 + 20 = 40, so (100 - 40) * (1 + 0.5 - 0.25) = 75. Attribute 1 against 0 makes
    // it 112.5, and the critical factor of 2 gives 225.
    DamageManager::Damage(target, hit);
    Frame(0.25);
    std::vector<HealthEventBufElement> events = Events(target);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].adjustType, HealthAdjustType::CritDamage);
    EXPECT_EQ(events[0].adjustValue, 225);
    EXPECT_EQ(events[0].origin, attacker);

    // With the frame above, these take the modifier past its one second. They also use up the
    // first event, so the list below holds the second hit alone: (100 - 20) * 1.25 * 1.5 * 2 =
    // 300.
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.25);
    EXPECT_TRUE(Entities().Get<DefendParamBufElement>(target).empty()) << "the modifier ran out";
    DamageManager::Damage(target, hit);
    Frame(0.25);
    events = Events(target);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].adjustValue, 300);
}

TEST_F(DamageTest, AttributeIdsOutsideTheTableGiveNoMultiplier)
{
    BattleWorld();
    const Entity target = Target(1000);
    // The attacker's id picks the row and the target's id the column. Where there is no entry the
    // damage stays as it is, here at 100.
    Entities().Add(target, AttributeComponent{2});
    const Entity attacker = Entities().Create(AttributeComponent{0});
    DamageResult hit = Hit(DamageOptions::Damage, 100.0f);
    hit.originEntity = attacker;
    DamageManager::Damage(target, hit);
    Frame(0.25);
    const std::vector<HealthEventBufElement> events = Events(target);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].adjustValue, 100) << "row 0 has no column 2; the flat index would read row 1";
}

TEST_F(DamageTest, WithoutAnAttributeTableHitsWait)
{
    // With an empty table, damage is not dealt without a multiplier but stays in its list, and two
    // frames later the record is still there.
    BattleWorld("[]");
    const Entity target = Target(100);
    DamageManager::Damage(target, Hit(DamageOptions::Damage, 10.0f));
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(Entities().Get<DamageBufElement>(target).size(), 1u);
    EXPECT_EQ(Current(target), 100);
}

TEST_F(DamageTest, StatsFollowTheirLiveModifiers)
{
    using enum DamageCalculateParam;
    using enum DamageCalculateMode;
    const DamageBaseComponent base{100, 0.5f, 0.2f, 1.5f};
    // Fixed amounts are added, while rates are summed and applied to the base alone: 100 + 20 +
    // 100 * 0.1 = 130, not 132, and two rates of 0.5 give 200, not 225. A rate of -1.5 would lead
    // to -50 and is raised to 0.
    const struct
    {
        // Some entries must change nothing: an elapsed time that has reached the duration, a
        // duration of 0, an amount of 0, a defence stat in an attack list, the unknown stat 7 and
        // the unknown mode 2. The unknown mode must not stop the entry after it, which lifts
        // increase from 0.5 to 0.75.
        std::vector<DamageParamBufElement> modifiers;
        float atk;
        float increase;
    } cases[] = {
        {{}, 100, 0.5f},
        {{{{ATK, Fix, 20, 1, 0}}, {{ATK, Rate, 0.1f, 1, 0}}}, 130, 0.5f},
        {{{{ATK, Rate, 0.5f, 1, 0}}, {{ATK, Rate, 0.5f, 1, 0}}}, 200, 0.5f},
        {{{{ATK, Rate, -1.5f, 1, 0}}}, 0, 0.5f},
        {{{{ATK, Fix, 20, 1, 1}}, {{ATK, Fix, 20, 0, 0}}, {{ATK, Fix, 0, 1, 0}}}, 100, 0.5f},
        {{{{DEF, Fix, 20, 1, 0}}, {{static_cast<DamageCalculateParam>(7), Fix, 20, 1, 0}}}, 100, 0.5f},
        {{{{Increase, static_cast<DamageCalculateMode>(2), 1, 1, 0}}, {{Increase, Fix, 0.25f, 1, 0}}},
         100,
         0.75f},
    };
    for (const auto& [modifiers, atk, increase] : cases)
    {
        Buffer<DamageParamBufElement> buffer;
        for (const DamageParamBufElement& modifier : modifiers)
            buffer.push_back(modifier);
        const DamageParamComponent attack = DamageCalculateSystem::Attack(base, buffer);
        EXPECT_FLOAT_EQ(attack.atk, atk) << modifiers.size() << " modifiers";
        EXPECT_FLOAT_EQ(attack.increase, increase) << modifiers.size() << " modifiers";
        EXPECT_FLOAT_EQ(attack.critDamage, 1.5f);
    }
    EXPECT_FLOAT_EQ(DamageCalculateSystem::Defend({-5, 0.1f, 0}, {}).def, 0.0f) << "a negative base reads 0";
}

TEST_F(DamageTest, ModifiersAgeAndLeaveAtTheEndOfTheFrameTheyRunOut)
{
    BattleWorld();
    const Entity target = Target(100, {.atk = 10.0f});
    Entities().Get<DamageParamBufElement>(target).push_back(
        {{DamageCalculateParam::ATK, DamageCalculateMode::Fix, 5.0f, 1.0f, 0.0f}});
    // The elapsed time goes 0.4, 0.8, 1.2 against a duration of 1. The third frame already
    // computes the stat without the modifier, so ageing counts before the stats are worked out,
    // and the entry is gone when that frame ends.
    const float expected[] = {15.0f, 15.0f, 10.0f};
    for (const float atk : expected)
    {
        Frame(0.4);
        EXPECT_FLOAT_EQ(Entities().Get<DamageParamComponent>(target).atk, atk);
    }
    EXPECT_TRUE(Entities().Get<DamageParamBufElement>(target).empty());
}

TEST_F(DamageTest, StatusesReachOnlyTargetsThatTakeThem)
{
    BattleWorld();
    const Entity open = Target(100);
    // BornOptions supplies the event components and tags that statuses are written to, among them
    // a switched-off IgnoreDizzinessTag that `immune` turns on. `bare` goes without all of them.
    DamageManager::BornOptions(Entities(), open, {});
    const Entity immune = Target(100);
    DamageManager::BornOptions(Entities(), immune, {});
    Entities().SetEnabled<IgnoreDizzinessTag>(immune, true);
    const Entity bare = Target(100);

    DamageResult first =
        Hit(DamageOptions::Dizziness | DamageOptions::ChangeSpeed | DamageOptions::Knockback, 0);
    first.dizzinessData.duration = 2.0f;
    // This position differs from that of the hit on purpose: the event must carry the hit's (1, 2,
    // 3), not the 9s given here.
    first.knockData = {.dynamic = 1, .duration = 0.5f, .force = 8.0f, .position = Vector3(9.0f)};
    first.position = Vector3(1.0f, 2.0f, 3.0f);
    // Queued after the first hit, so its dizziness of 1 second replaces the 2 seconds. It has no
    // Knockback flag and therefore leaves the first hit's knockback event alone.
    DamageResult second = Hit(DamageOptions::Dizziness | DamageOptions::Sustained, 0);
    second.dizzinessData.duration = 1.0f;
    second.sustainedData = {.damageAtk = 3.0f, .interval = 1.0f, .duration = 2.0f};
    for (const Entity entity : {open, immune, bare})
    {
        DamageManager::Damage(entity, first);
        DamageManager::Damage(entity, second);
    }
    EXPECT_NO_THROW(Frame(0.25)) << "a target without receivers gets no status and breaks nothing";

    EXPECT_FLOAT_EQ(Entities().Get<DizzinessEventComponent>(open).duration, 1.0f) << "the last hit wins";
    EXPECT_TRUE(Entities().IsEnabled<DizzinessTag>(open));
    EXPECT_TRUE(Entities().IsEnabled<KnockbackTag>(open));
    EXPECT_EQ(Entities().Get<KnockEventComponent>(open).position, Vector3(1.0f, 2.0f, 3.0f));
    const SustainedEventComponent& sustained = Entities().Get<SustainedEventComponent>(open);
    EXPECT_EQ(sustained.userID, 9u);
    EXPECT_EQ(sustained.uniqueID, 77u);
    EXPECT_EQ(sustained.classifyID, 5);
    EXPECT_FLOAT_EQ(sustained.damageAtk, 3.0f);

    EXPECT_FLOAT_EQ(Entities().Get<DizzinessEventComponent>(immune).duration, 0.0f);
    EXPECT_FALSE(Entities().IsEnabled<DizzinessTag>(immune));
    EXPECT_EQ(Entities().Get<KnockEventComponent>(immune).position, Vector3(1.0f, 2.0f, 3.0f))
        << "only dizziness is ignored";
    // Statuses are written only to components the target already has; none is added along the way.
    EXPECT_FALSE(Entities().Has<DizzinessEventComponent>(bare));
    EXPECT_FALSE(Entities().Has<DizzinessTag>(bare));
}

TEST_F(DamageTest, IgnoreOptionsKeepTagsThatAreThere)
{
    BattleWorld();
    const Entity prepared = Target(100);
    // BornOptions puts the ignore tags on switched off, and BornIgnoreOptions adds an enabled tag
    // only where there is none. Called in this order they give no immunity; BornIgnoreOptions
    // alone does.
    DamageManager::BornOptions(Entities(), prepared, {});
    DamageManager::BornIgnoreOptions(Entities(), prepared);
    EXPECT_FALSE(Entities().IsEnabled<IgnoreKnockbackTag>(prepared));
    EXPECT_FALSE(Entities().IsEnabled<IgnoreSustainedTag>(prepared));
    const Entity immune = Target(100);
    DamageManager::BornIgnoreOptions(Entities(), immune);
    EXPECT_TRUE(Entities().IsEnabled<IgnoreKnockbackTag>(immune));
    EXPECT_TRUE(Entities().IsEnabled<IgnoreTurnedTag>(immune));
}

TEST_F(DamageTest, ResetDropsPendingHitsAndModifiers)
{
    BattleWorld();
    const Entity target = Target(100);
    // Reset must cope with a target that lacks one of the buffers and still empty the others.
    Entities().Remove<DefendParamBufElement>(target);
    Entities().Get<DamageBufElement>(target).push_back({Hit(DamageOptions::Damage, 10.0f)});
    Entities().Get<DamageParamBufElement>(target).push_back(
        {{DamageCalculateParam::ATK, DamageCalculateMode::Fix, 5.0f, 1.0f, 0.0f}});
    DamageManager::Reset(target);
    EXPECT_TRUE(Entities().Get<DamageBufElement>(target).empty());
    EXPECT_TRUE(Entities().Get<DamageParamBufElement>(target).empty());
    Entities().Destroy(target);
    // An entity can be gone when a late call arrives, so both functions must accept a destroyed
    // target without throwing.
    EXPECT_NO_THROW(DamageManager::Reset(target));
    EXPECT_NO_THROW(DamageManager::Damage(target, {}));
}

TEST_F(DamageTest, AKnockbackHitPushesAwayWithAFallingForce)
{
    BattleWorld();
    // The immune variant gets the ignore tags and no receivers. Both get a VelocityComponent, so
    // that there is a force to read in either case.
    const auto knocked = [](bool immune) {
        const Entity target = Target(100, {}, Vector3(3.0f, 4.0f, 9.0f));
        if (immune)
            DamageManager::BornIgnoreOptions(Entities(), target);
        else
            DamageManager::BornOptions(Entities(), target, {.knockAudioID = 12, .knockDef = 0.25f});
        Entities().Add(target, VelocityComponent{});
        return target;
    };
    const Entity target = knocked(false);
    const Entity immune = knocked(true);
    DamageResult hit = Hit(DamageOptions::Knockback, 0.0f);
    // The push leads from here to the target at (3, 4, 9). In the XY plane that is (3, 4) with
    // length 5, so the direction is (0.6, 0.8), and the distance in z is dropped. The 50s in
    // knockData would push the opposite way and must not be used.
    hit.position = Vector3(0.0f, 0.0f, 2.0f);
    hit.knockData = {.dynamic = 1, .duration = 0.5f, .force = 8.0f, .position = Vector3(50.0f)};
    DamageManager::Damage(target, hit);
    DamageManager::Damage(immune, hit);

    Frame(0.125);
    ASSERT_TRUE(Entities().IsEnabled<KnockbackTag>(target));
    const Entity mailbox = Entities().SingletonEntity<AudioBufElement>();
    int sounds = 0;
    // A force of 8 less a knockback defence of 0.25 is 6, which gives (3.6, 4.8). It falls evenly
    // to zero over 0.5 seconds, by 1.5 in each frame of 0.125: 6, 4.5, 3, 1.5, 0.
    const Vector3 forces[] = {
        {3.6f, 4.8f, 0.0f}, {2.7f, 3.6f, 0.0f}, {1.8f, 2.4f, 0.0f}, {0.9f, 1.2f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    Frame(0.125);
    for (const Vector3& force : forces)
    {
        // The mailbox is looked at before every frame of the push, so a sum of 1 means that the
        // sound was posted once and did not stay there to be counted again.
        for (const AudioBufElement& sound : Entities().Get<AudioBufElement>(mailbox))
            sounds += sound.audioType == AudioType::Sound && sound.audioID == 12 ? 1 : 0;
        Frame(0.125);
        const Vector3 written = Entities().Get<VelocityComponent>(target).externalForce;
        EXPECT_NEAR(written.x, force.x, 1e-5f);
        EXPECT_NEAR(written.y, force.y, 1e-5f);
        EXPECT_EQ(written.z, 0.0f);
    }
    // One more frame after the force has reached 0; by its end both tags must be off.
    Frame(0.125);
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(Entities().IsEnabled<KnockbackTag>(target));
    EXPECT_FALSE(Entities().IsEnabled<KnockedTag>(target));
    EXPECT_EQ(Entities().Get<VelocityComponent>(immune).externalForce, Vector3(0.0f));
    EXPECT_FALSE(Entities().Has<KnockbackTag>(immune));
}

TEST(KnockbackTest, DirectionStaysInThePlane)
{
    // The target is at (3, 4, 9). Only the axes of the pair count: the second case is 104 apart in
    // y but equal in x and z, so the result is the zero vector and not a division by zero. In the
    // third, (3, 4) in x and z gives 0.6 and 0.8.
    const struct
    {
        AxisPair axis;
        Vector3 source;
        Vector3 direction;
    } cases[] = {
        {AxisPair::XY, {0, 0, 2}, {0.6f, 0.8f, 0}},
        {AxisPair::XZ, {3, -100, 9}, {0, 0, 0}},
        {AxisPair::XZ, {0, 100, 5}, {0.6f, 0, 0.8f}},
        {AxisPair::XYZ, {3, 4, 9}, {0, 0, 0}},
    };
    for (const auto& [axis, source, direction] : cases)
    {
        const Vector3 found = KnockbackSystem::Direction(Vector3(3.0f, 4.0f, 9.0f), source, axis);
        EXPECT_NEAR(found.x, direction.x, 1e-6f) << static_cast<int>(axis);
        EXPECT_NEAR(found.y, direction.y, 1e-6f) << static_cast<int>(axis);
        EXPECT_NEAR(found.z, direction.z, 1e-6f) << static_cast<int>(axis);
    }
}

TEST(BornFactorTest, NullAndOne)
{
    // Being constexpr, these two also make the compiler check that the factors can be evaluated at
    // compile time.
    constexpr BornFactor none = BornFactor::Null();
    constexpr BornFactor one = BornFactor::One();
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(one.id, -1);
    EXPECT_EQ(none.hpFactor + none.critDamageFactor + none.atkFactor, 0.0f);
    // Nine factors in one product: if a single one of them is no longer 1, the result moves away
    // from 1.
    EXPECT_EQ(one.hpFactor * one.speedFactor * one.atkFactor * one.defFactor * one.increaseFactor *
                  one.reduceFactor * one.critFactor * one.critDefFactor * one.critDamageFactor,
              1.0f);
}

} // namespace
} // namespace Orvane::Tests
