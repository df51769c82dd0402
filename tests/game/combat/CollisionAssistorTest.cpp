/*
 * Checks the collision assistors, which turn the bodies found by a storer's shape into impacts,
 * reports, effects or deaths, and the elements that pass parameters and Begin calls to a group of
 * them. Small subclasses stub out the owner and write what their report hooks receive into one
 * static Reports, which the fixture empties for each test. A typical test places bodies, steps the
 * physics, attaches a storer and an assistor to a scene object, sets the impact parameters and
 * calls Begin. Time is advanced by hand.
 */
#include "game/combat/CollisionAssistorElements.h"

#include "engine/scene/SceneObject.h"
#include "game/core/access/EntityCommonSystem.h"
#include "game/ground/DieTag.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/input/InputComponents.h"
#include "kernel/core/config/SystemConfig.h"
#include "kernel/data/tables/EffectPoolSOConfig.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "tests/game/physics/PhysicsTest.h"
#include "tests/support/ConsoleCapture.h"

#include "engine/base/Clock.h"

namespace Orvane
{

using namespace Engine;

/// What the report hooks of the assistors below were given.
struct Reports
{
    // One inner list per report; a single hit is kept as a list of one, so tests need not care
    // which hook was used.
    std::vector<std::vector<Entity>> hits;
    // First the distinct ids of a batch, then the ids as they are counted, with their repeats.
    std::vector<std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>> caches;
    std::vector<std::pair<std::vector<std::uint32_t>, std::vector<std::int32_t>>> expects;
    int impacts = 0;

    // Static because the assistors are built by AddComponent and hold no link to the fixture.
    // Tests clear single fields between their steps.
    static Reports& Of()
    {
        static Reports reports;
        return reports;
    }
};

/// Reports its hits, with the effect "Spark" for each.
class ReportingAssistor final : public CommonCollisionAssistor
{
public:
    ReportingAssistor() { m_HitEffect = "Spark"; }

protected:
    void AttachOwner() override {}
    void DetachOwner() override {}
    void InitStorer(CollisionStorerBase&) override {}
    // True in each of the assistor classes here, so what limits a report is the counts and filters
    // of the base.
    bool NeedSend() const override { return true; }
    void Hitted() override { ++Reports::Of().impacts; }
    void SendSingleHit(Entity entity, const Vector3&) override { Reports::Of().hits.push_back({entity}); }
    void SendMultiHit(const std::vector<Entity>& entities, const std::vector<Vector3>&) override
    {
        Reports::Of().hits.push_back(entities);
    }

    ORVANE_TYPE(ReportingAssistor, CommonCollisionAssistor)
};

// Sets no effect and, unlike the other assistors here, leaves InitStorer to its base, so the
// storer gets the setup that belongs to this kind, including the single mode checked below.
class ReportingTiny final : public TinyCollisionAssistor
{
protected:
    void AttachOwner() override {}
    void DetachOwner() override {}
    bool NeedSend() const override { return true; }
    void Hitted() override { ++Reports::Of().impacts; }
    void SendSingleHit(Entity entity, const Vector3&) override { Reports::Of().hits.push_back({entity}); }
    void SendMultiHit(const std::vector<Entity>& entities, const std::vector<Vector3>&) override
    {
        Reports::Of().hits.push_back(entities);
    }

    ORVANE_TYPE(ReportingTiny, TinyCollisionAssistor)
};

// Overrides no report hook: its effect is seen on the struck entity, as a DieTag.
class KillingAssistor final : public LocalCollisionAssistor
{
public:
    // The id under which an indexed element files it; two objects of this class therefore collide.
    KillingAssistor() { m_AssistorID = 3; }

protected:
    void AttachOwner() override {}
    void DetachOwner() override {}
    void InitStorer(CollisionStorerBase&) override {}
    bool NeedSend() const override { return true; }

    ORVANE_TYPE(KillingAssistor, LocalCollisionAssistor)
};

class CachingAssistor final : public CacheCollisionAssistor
{
protected:
    void AttachOwner() override {}
    void DetachOwner() override {}
    void InitStorer(CollisionStorerBase&) override {}
    bool NeedSend() const override { return true; }
    void SendCacheHit(const std::vector<std::uint32_t>& caches,
                      const std::vector<std::uint32_t>& uniqueIDs) override
    {
        Reports::Of().caches.emplace_back(caches, uniqueIDs);
    }

    ORVANE_TYPE(CachingAssistor, CacheCollisionAssistor)
};

/// Offers each hit entity with its unique id as the share.
template <class Base>
class ChoosingAssistor final : public Base
{
protected:
    void AttachOwner() override {}
    void DetachOwner() override {}
    void InitStorer(CollisionStorerBase&) override {}
    bool NeedSend() const override { return true; }
    // With the id as the share, the expected lists read directly as amounts: entity 6 asks for 6.
    // Entities without a unique id are left out.
    void CollectElements(const std::vector<Entity>& entities, const std::vector<Vector3>&,
                         std::vector<ExpectElement>& elements) override
    {
        for (const Entity entity : entities)
        {
            std::uint32_t uniqueID = 0;
            if (EntityCommonSystem::QueryUniqueID(entity, uniqueID))
                elements.push_back({uniqueID, static_cast<std::int32_t>(uniqueID)});
        }
    }
    void SendExpectHit(const std::vector<std::uint32_t>& uniqueIDs,
                       const std::vector<std::int32_t>& expects) override
    {
        Reports::Of().expects.emplace_back(uniqueIDs, expects);
    }

    ORVANE_TYPE(ChoosingAssistor, Base)
};

using ChoosingAssign = ChoosingAssistor<AssignCollisionAssistor>;
using ChoosingExpect = ChoosingAssistor<ExpectCollisionAssistor>;

class ListElement final : public CollisionAssistorElementBase
{
public:
    using CollisionAssistorElementBase::BeginAssistors;
    using CollisionAssistorElementBase::ChangeAssistorsRayParameter;
    using CollisionAssistorElementBase::FirstAssistorQueryParameter;

    // Handed to assistors as they register; while it holds no speed, they keep their own.
    RayParameter ray;

protected:
    RayParameter GetRayParameter() const override { return ray; }

    ORVANE_TYPE(ListElement, CollisionAssistorElementBase)
};

class IndexElement final : public CollisionAssistorIndexElementBase
{
public:
    using CollisionAssistorIndexElementBase::BeginAssistors;
    using CollisionAssistorIndexElementBase::ChangeAssistorsImpactParameter;

    ORVANE_TYPE(IndexElement, CollisionAssistorIndexElementBase)
};

namespace Tests
{
namespace
{

/// Scene objects with a storer and one assistor, over clickable bodies of the physics world.
class CollisionAssistorTest : public PhysicsTest
{
protected:
    CollisionAssistorTest() { Reports::Of() = {}; }

    // The storer and its shape are in place before the assistor joins the same object, so it is
    // there for the assistor from the start. The caller reaches the object through Owner().
    template <class Assistor>
    Ref<Assistor> Attack(CollisionMode mode, const CollisionStorerBase::CollisionParameter& shape,
                         const Vector3& position = Vector3(0.0f))
    {
        const Ref<SceneObject> object = SceneObject::Create("Attack");
        object->GetTransform().SetPosition(position);
        const Ref<CommonCollisionStorer> storer = object->AddComponent<CommonCollisionStorer>();
        storer->SetCollider(mode, shape);
        return object->AddComponent<Assistor>();
    }

    // Without ClickTag a body is no target in these tests. An id of 0 means none: the entity then
    // gets no UniqueIDComponent at all.
    Entity Clickable(const Vector3& position, std::uint32_t uniqueID = 0)
    {
        const Entity entity = Sphere(position, 0.3f);
        Entities().Add<ClickTag>(entity);
        if (uniqueID != 0)
            Entities().Add(entity, UniqueIDComponent{uniqueID});
        return entity;
    }

    /// The default effect pool with the effect "Spark".
    void Pool()
    {
        // The row with id 2 names the prefab Spark, the effect that ReportingAssistor sets. All of
        // this must be installed before the initialisers below look for it.
        TestTables()
            .Table<AttributeSOConfig>("[]")
            .Table<EffectPoolSOConfig>(R"([{"id": 2, "mode": "Forever", "count": 1, "prefabName": "Spark"}])")
            .Add("Effects.asset", R"({"$type": "EffectPoolManagerSO", "pools": [{"delay": false}]})")
            .Add("Spark.prefab", R"({"name": "Spark", "components": []})")
            .Install(m_Content.Path());
        SystemConfig::Initialize();
        AddressManager::Initialize();
        const Ref<EffectPoolManager> manager =
            SceneObject::Create("Pools")->AddComponent<EffectPoolManager>();
        // Names the asset installed above, and has to be set before Initialize.
        manager->databaseName = "Effects";
        EffectPoolManager::Initialize();
        // The pool fills over later frames and timer ticks, so each turn runs both until its one
        // instance is there.
        PumpUntil([] { return Sparks() != nullptr && Sparks()->Count() == 1; },
                  [] {
                      Frame();
                      TimerManager::Tick();
                  });
    }

    // Null while there is no default pool or it has no template with id 2, which lets Pool ask
    // repeatedly during loading.
    static std::shared_ptr<EffectPool::Template> Sparks()
    {
        std::shared_ptr<EffectPool::Template> sparks;
        const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
        return pool && pool->FindTemplate(2, sparks) ? sparks : nullptr;
    }

    static Reports& Reported() { return Reports::Of(); }

    ConsoleCapture m_Console;
};

TEST_F(CollisionAssistorTest, ACommonAssistorReportsWithinItsCountWhileEveryHitPlaysItsEffect)
{
    Pool();
    std::vector<Entity> live;
    live.reserve(5);
    for (int index = 0; index < 5; ++index)
        live.push_back(Clickable({static_cast<float>(index) * 0.2f - 0.4f, 0.0f, 0.0f}));
    const Entity dead = Clickable({0.0f, 0.4f, 0.0f});
    Entities().Add<DieTag>(dead);
    // It lies inside the attack's shape but has no ClickTag, so it must not be reported.
    const Entity plain = Sphere({0.0f, -0.4f, 0.0f}, 0.3f);
    PhysicsStep();

    const Ref<ReportingAssistor> assistor =
        Attack<ReportingAssistor>(CollisionMode::Sphere, {.sphereRadius = 1.5f});
    assistor->SetImpactParameter(
        {.onceValid = 1, .maxValid = 3, .validLimit = 2, .hitLimit = 10, .impactCount = 1});
    const int occupiedBefore = Sparks()->OccupiedCount();
    // At most validLimit = 2 in one report and maxValid = 3 in all: first 2, then 3 - 2 = 1, then
    // nothing.
    const std::size_t reported[] = {2, 1, 0};
    for (std::size_t call = 0; call < std::size(reported); ++call)
    {
        Reported().hits.clear();
        assistor->Begin();
        EXPECT_EQ(Reported().impacts, static_cast<int>(call) + 1) << "one impact in each Begin";
        // Each Begin plays five effects, one per living target, even when the report holds two,
        // one or none: 5, 10, then 15 more than before.
        EXPECT_EQ(Sparks()->OccupiedCount(), occupiedBefore + 5 * static_cast<int>(call + 1)) << call;
        const std::size_t got = Reported().hits.empty() ? 0 : Reported().hits[0].size();
        EXPECT_EQ(got, reported[call]) << call;
        for (const std::vector<Entity>& hits : Reported().hits)
            for (const Entity entity : hits)
            {
                EXPECT_NE(entity, dead);
                EXPECT_NE(entity, plain);
                EXPECT_NE(std::ranges::find(live, entity), live.end());
            }
    }
    // End gives the count back, so the next Begin reports 2 again instead of 0.
    assistor->End();
    Reported().hits.clear();
    assistor->Begin();
    ASSERT_EQ(Reported().hits.size(), 1u);
    EXPECT_EQ(Reported().hits[0].size(), 2u);
    EXPECT_TRUE(m_Console.Errors().empty());

    // Hits that the report filter turns away are not reported and cost nothing, yet they still land.
    assistor->End();
    Reported().hits.clear();
    // None of the five targets has a unique id yet, so this filter turns them all away.
    QueryDescription unitsOnly;
    unitsOnly.all = {ComponentType::Of<UniqueIDComponent>()};
    assistor->SetSendDesc(&unitsOnly);
    const int impacts = Reported().impacts;
    assistor->Begin();
    EXPECT_EQ(Reported().impacts, impacts + 1);
    EXPECT_TRUE(Reported().hits.empty());
    EXPECT_EQ(assistor->CurrentCount(), 0);
    assistor->SetSendDesc(nullptr);
    assistor->Begin();
    EXPECT_TRUE(Reported().hits.empty()) << "a null filter leaves the one before";
    // Now exactly one target passes the filter, which also shows that the filter is still in force
    // after the null.
    Entities().Add(live[2], UniqueIDComponent{21});
    assistor->Begin();
    ASSERT_EQ(Reported().hits.size(), 1u);
    EXPECT_EQ(Reported().hits[0], std::vector<Entity>{live[2]});
}

TEST_F(CollisionAssistorTest, ATimedSeriesMakesOneImpactFewerThanItsCountAndEndStopsEverySeries)
{
    Clickable({0.0f, 0.0f, 0.0f});
    PhysicsStep();
    const Ref<ReportingAssistor> assistor =
        Attack<ReportingAssistor>(CollisionMode::Sphere, {.sphereRadius = 1.0f});
    // The real-time timers follow the test's clock, in steps of 10 ms.
    const auto tickFor = [](int milliseconds) {
        // Small steps let a timer fire at each of its intervals rather than face one long jump.
        for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
        {
            Clock::Advance(0.01);
            TimerManager::Tick();
        }
    };
    // With an interval, a count of 3 gives 2 impacts; 350 ms leaves room for a third at 300, so
    // its absence means something. Without an interval there is a single impact, for a count of 3
    // as for 1.
    const struct
    {
        int count;
        int interval;
        int impacts;
    } cases[] = {{1, 0, 1}, {3, 100, 2}, {3, 0, 1}};
    for (const auto& [count, interval, impacts] : cases)
    {
        Reported().impacts = 0;
        assistor->SetImpactParameter({.maxValid = 100,
                                      .validLimit = 10,
                                      .hitLimit = 5,
                                      .impactCount = count,
                                      .impactInterval = interval});
        assistor->Begin();
        tickFor(350);
        EXPECT_EQ(Reported().impacts, impacts) << count << " every " << interval;
        assistor->End();
    }

    // Two attacks begun before one end: the end stops both series.
    Reported().impacts = 0;
    assistor->SetImpactParameter(
        {.maxValid = 100, .validLimit = 10, .hitLimit = 5, .impactCount = 4, .impactInterval = 200});
    assistor->Begin();
    assistor->Begin();
    // Nothing has landed yet, as a timed series makes no impact within Begin. The 300 ms that
    // follow are longer than the interval of 200, so a series left running would show.
    assistor->End();
    tickFor(300);
    EXPECT_EQ(Reported().impacts, 0);
    assistor->Begin();
    // Destroyed with a series pending and without End: its timer must not strike any more.
    DestroyNow(&assistor->Owner());
    tickFor(300);
    EXPECT_EQ(Reported().impacts, 0) << "nor after the assistor is gone";
}

TEST_F(CollisionAssistorTest, ATinyAssistorStrikesOncePerPeriodWhileEnabled)
{
    Clickable({0.0f, 0.0f, 0.0f});
    PhysicsStep();
    const Ref<ReportingTiny> tiny = Attack<ReportingTiny>(CollisionMode::Sphere, {.sphereRadius = 1.0f});
    tiny->SetImpactParameter({.maxValid = 2, .validLimit = 1, .hitLimit = 1});
    EXPECT_TRUE(tiny->Storer()->IsSingleMode());
    StepFrames(4, 0.125);
    EXPECT_EQ(Reported().impacts, 0) << "not before Begin";

    // Ready at once after a long idle, then every half second of the clock.
    tiny->Begin();
    // 10 steps of 0.125 are 1.25 seconds, with strikes at about 0, 0.5 and 1. The third makes no
    // report, since maxValid is 2.
    StepFrames(10, 0.125);
    EXPECT_EQ(Reported().impacts, 3);
    EXPECT_EQ(Reported().hits.size(), 2u) << "no more reports than its count";
    tiny->End();
    // A further second, in which two more strikes would fall if End had not stopped them.
    StepFrames(8, 0.125);
    EXPECT_EQ(Reported().impacts, 3);
}

TEST_F(CollisionAssistorTest, ALocalAssistorOfAnIndexedElementKillsWhatItsRayStrikes)
{
    const Entity struck = Clickable({0.0f, 0.0f, 1.0f});
    PhysicsStep();
    const Ref<KillingAssistor> killer =
        Attack<KillingAssistor>(CollisionMode::Ray, {.rayVelocity = 100.0f, .rayAdvance = 1.0f});
    const Ref<IndexElement> element = SceneObject::Create("Owner")->AddComponent<IndexElement>();
    element->RegisterAssistor(Ref<ICollisionAssistor>(killer.Get()));
    // The element passes the parameters on to its assistor, where validLimit becomes the storer's
    // query limit.
    element->ChangeAssistorsImpactParameter({.validLimit = 4, .impactCount = 1});
    EXPECT_EQ(killer->Storer()->QueryLimit(), 4);

    Frame(0.02);
    // No assistor is filed under 7, so nothing begins and the body stays alive.
    element->BeginAssistors(7);
    Frame(0.02);
    EXPECT_FALSE(Entities().Has<DieTag>(struck)) << "another id";
    element->BeginAssistors(3);
    // In 0.02 seconds a speed of 100 covers 2 units, and the near side of the body is at z = 0.7.
    Frame(0.02);
    ASSERT_TRUE(Entities().Has<DieTag>(struck));
    EXPECT_TRUE(Entities().IsEnabled<DieTag>(struck));
    EXPECT_TRUE(Reported().hits.empty());
}

TEST_F(CollisionAssistorTest, ACacheAssistorSendsOneBatchPerAttack)
{
    const Entity eleven = Clickable({0.0f, 0.0f, 0.0f}, 11);
    const Entity twelve = Clickable({1.0f, 0.0f, 0.0f}, 12);
    const Entity thirteen = Clickable({2.0f, 0.0f, 0.0f}, 13);
    Frame();
    const Ref<CachingAssistor> cache = Attack<CachingAssistor>(CollisionMode::Ray, {});
    cache->SetImpactParameter({.onceMode = OnceMode::First, .onceValid = 2, .maxValid = 3, .hitLimit = 5});
    // Hits are fed in by hand, so the storer's shape plays no part. Each id counts onceValid = 2
    // times: 11 gives 2, its repeat adds nothing, and 12 makes 4, which reaches maxValid = 3 and
    // sends the batch at once. The total may therefore pass maxValid.
    for (const Entity entity : {eleven, eleven, twelve, thirteen})
        cache->HittingEntity(entity);
    ASSERT_EQ(Reported().caches.size(), 1u);
    EXPECT_EQ(Reported().caches[0].first, (std::vector<std::uint32_t>{11, 12}));
    EXPECT_EQ(Reported().caches[0].second, (std::vector<std::uint32_t>{11, 11, 12, 12}));
    EXPECT_TRUE(cache->Sended()) << "13 came after the batch";
    // The batch has gone, so End sends no second one; it also clears the attack, and 11 and 12 can
    // be taken again below.
    cache->End();
    EXPECT_EQ(Reported().caches.size(), 1u);

    // Averaged, two ids fill a count of 5 three times each; the end of the attack sends what it has.
    cache->SetImpactParameter({.onceMode = OnceMode::Average, .onceValid = 1, .maxValid = 5, .hitLimit = 5});
    cache->HittingEntity(twelve);
    cache->HittingEntity(eleven);
    // Two ids counted once each are 2 of 5, so the batch waits for End.
    EXPECT_EQ(Reported().caches.size(), 1u);
    cache->End();
    ASSERT_EQ(Reported().caches.size(), 2u);
    // 5 / 2 rounds up to 3 rounds, in the order the ids came: 6 entries, one above the count.
    EXPECT_EQ(Reported().caches[1].second, (std::vector<std::uint32_t>{12, 11, 12, 11, 12, 11}));
}

TEST_F(CollisionAssistorTest, ChosenReportsTakeTheLargestSharesThatFitTheRemainingTotal)
{
    // Created out of order, so the largest-first order of the reports must come from the assistor.
    // All four lie within the radius of 2.
    for (const std::uint32_t share : {6u, 3u, 4u, 1u})
        Clickable({static_cast<float>(share) * 0.1f, 0.0f, 0.0f}, share);
    PhysicsStep();
    const Ref<ChoosingAssign> assign = Attack<ChoosingAssign>(CollisionMode::Sphere, {.sphereRadius = 2.0f});
    assign->SetImpactParameter({.maxValid = 10});
    assign->SetExtra({.expect = 10});
    assign->Begin();
    const Ref<ChoosingExpect> expect = Attack<ChoosingExpect>(CollisionMode::Sphere, {.sphereRadius = 2.0f});
    expect->SetImpactParameter({.maxValid = 10});
    expect->SetExtra({.expect = 10, .minProb = 2, .probability = 0.5f});
    expect->Begin();
    ASSERT_EQ(Reported().expects.size(), 2u);
    // 6 + 4 uses up the 10, so 3 and 1 no longer fit.
    EXPECT_EQ(Reported().expects[0].first, (std::vector<std::uint32_t>{6, 4}));
    // The allowance for one share starts at 10 * 0.5 = 5, which rules out 6; then 4 + 3 + 1 = 8
    // stays within 10.
    EXPECT_EQ(Reported().expects[1].first, (std::vector<std::uint32_t>{4, 3, 1}));
    EXPECT_EQ(Reported().expects[1].second, (std::vector<std::int32_t>{4, 3, 1}));

    const struct
    {
        int minProb;
        float probability;
        int remaining;
        int allowance;
    } cases[] = {{5, 1.0f, 3, 3}, {2, 0.5f, 10, 5}, {2, 0.1f, 10, 2}, {0, 1e10f, 10, 2147483647}};
    // The allowance is remaining * probability, raised to minProb as far as the remaining total
    // goes: 3 rather than 5 when 3 remain, 5 for 10 * 0.5, and 2 where 10 * 0.1 gives only 1. A
    // product too large for int stops at 2147483647, and is not cut to the remaining 10.
    for (const auto& [minProb, probability, remaining, allowance] : cases)
    {
        expect->SetExtra({.expect = 10, .minProb = minProb, .probability = probability});
        EXPECT_EQ(expect->CalculateExpect(remaining), allowance) << probability;
    }
}

TEST_F(CollisionAssistorTest, ElementsFanOutInTheirOrderAndPassOverAssistorsThatAreGone)
{
    Clickable({0.0f, 0.0f, 0.0f});
    PhysicsStep();
    const Ref<ListElement> list = SceneObject::Create("Owner")->AddComponent<ListElement>();
    EXPECT_EQ(list->FirstAssistorQueryParameter().rayVelocity, 0.0f) << "all zero when empty";
    EXPECT_EQ(list->FirstAssistorQueryParameter().cubeSize, Vector3(0.0f));

    // Set 50 units up, away from the only body, so its ray adds no impacts to the counts below.
    const Ref<ReportingAssistor> first = Attack<ReportingAssistor>(
        CollisionMode::Ray, {.rayVelocity = 30.0f, .rayAdvance = 1.0f}, {0.0f, 50.0f, 0.0f});
    list->RegisterAssistor(Ref<ICollisionAssistor>(first.Get()));
    EXPECT_EQ(first->GetQueryParameter().rayVelocity, 30.0f) << "no ray speed to hand out";
    list->ray = {.velocity = 5.0f, .advance = 2.0f};
    const Ref<ReportingAssistor> second =
        Attack<ReportingAssistor>(CollisionMode::Sphere, {.sphereRadius = 1.0f});
    list->RegisterAssistor(Ref<ICollisionAssistor>(second.Get()));
    // The list keeps a repeated registration as a second entry.
    list->RegisterAssistor(Ref<ICollisionAssistor>(second.Get()));
    EXPECT_EQ(second->GetQueryParameter().rayVelocity, 5.0f);
    EXPECT_EQ(second->GetQueryParameter().rayAdvance, 2.0f);
    EXPECT_EQ(first->GetQueryParameter().rayVelocity, 30.0f) << "until the element hands it out";
    list->ChangeAssistorsRayParameter();
    EXPECT_EQ(first->GetQueryParameter().rayVelocity, 5.0f);
    EXPECT_EQ(list->FirstAssistorQueryParameter().rayVelocity, 5.0f);

    // The sphere one, registered twice, begins twice.
    second->SetImpactParameter({.maxValid = 100, .validLimit = 10, .hitLimit = 5});
    list->BeginAssistors();
    EXPECT_EQ(Reported().impacts, 2);
    // Drops both entries of the assistor: 3 become 1.
    list->UnregisterAssistor(Ref<ICollisionAssistor>(second.Get()));
    EXPECT_EQ(list->Count(), 1u);

    list->RegisterAssistor(Ref<ICollisionAssistor>(second.Get()));
    // Destroyed while still registered, so the list is left to deal with an entry whose assistor
    // is gone.
    DestroyNow(&second->Owner());
    Reported().impacts = 0;
    list->BeginAssistors();
    EXPECT_EQ(Reported().impacts, 0) << "the ray finds nothing, and the one that is gone is passed over";

    // An indexed element refuses a second assistor of one id and drops by id.
    const Ref<IndexElement> index = SceneObject::Create("Indexed")->AddComponent<IndexElement>();
    const Ref<KillingAssistor> kept = Attack<KillingAssistor>(CollisionMode::Ray, {});
    const Ref<KillingAssistor> refused = Attack<KillingAssistor>(CollisionMode::Ray, {});
    index->RegisterAssistor(Ref<ICollisionAssistor>(kept.Get()));
    index->RegisterAssistor(Ref<ICollisionAssistor>(refused.Get()));
    EXPECT_EQ(m_Console.Count("Collision repeat to register assistor: 3"), 1);
    EXPECT_EQ(index->Count(), 1u);
    // The refused one was never filed, but it has the same id 3, so handing it in removes the kept
    // one.
    index->UnregisterAssistor(Ref<ICollisionAssistor>(refused.Get()));
    EXPECT_EQ(index->Count(), 0u);
}

} // namespace
} // namespace Tests
} // namespace Orvane
