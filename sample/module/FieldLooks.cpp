#include "sample/module/FieldLooks.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DieComponents.h"
#include "game/combat/DieManager.h"
#include "game/combat/HealthManager.h"
#include "game/combat/HealthZeroKinds.h"
#include "game/combat/HitManager.h"
#include "game/combat/HitSystems.h"
#include "game/ground/GameGroups.h"
#include "game/ground/effects/EffectDieComponent.h"
#include "game/ground/sync/TransformComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/text/LanguageUtils.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/ui/UIManager.h"
#include "kernel/world/ecs/EntityWorldManager.h"
#include "sample/module/FieldLayout.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The pools' data asset, beside the effects it lends.
constexpr std::string_view mc_Pools = "EffectPools";
/// A unit's burst rises from its middle.
constexpr Vector3 mc_BurstOffset{0.0f, Sample::FieldLayout::mc_BodyHeight, 0.0f};

/// What the field says while the player lies fallen, over the field's panel.
constexpr std::string_view mc_FallTemplate = "UI/FallNotice.prefab";
constexpr int mc_Panel = 1;

/// What the field heard of a fallen unit from the one that moves it (the server, or the client that plays it)
/// since that one said it fell: whether it said that it stands again, and the last place that it put it since
/// then. A fallen unit takes no transforms of its own, so this is where they wait.
struct Heard
{
    struct Place
    {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float scale = 1.0f;
    };

    bool up = false;
    std::optional<Place> place;
};

struct State
{
    bool prepared = false;
    /// By unique id, from the first snapshot that says a unit fell until it stands up on this field.
    std::unordered_map<std::uint32_t, Heard> heard;
    Ref<SceneObject> pools;
    bool noticeLoading = false;
    Ref<SceneObject> notice;
    /// The seconds that the notice shows, 0 while it is hidden.
    int secondsShown = 0;
};

State& LooksState()
{
    static State state;
    return state;
}

/// Starts loading the fall notice unless it is there or on its way.
void LoadFallNotice()
{
    State& state = LooksState();
    if (state.notice || state.noticeLoading)
        return;
    state.noticeLoading = true;
    UIManager::ManualLoadUIAsync(mc_Panel, std::string(mc_FallTemplate), [](Ref<SceneObject> notice) {
        State& now = LooksState();
        if (!now.prepared || !now.noticeLoading)
        {
            if (notice)
                Destroy(notice);
            return;
        }
        now.noticeLoading = false;
        if (!notice)
            return LogManager::Error("FieldLooks could not load the fall notice!");
        notice->SetName("FallNotice");
        notice->SetActive(false);
        now.notice = notice;
    });
}

/// A unit at zero health plays its death; at the end of its countdown it stands up again (see `Revive`), or,
/// without a revival, leaves the field.
void UnitHealthZero(const IdentifyManager::Identify& identify)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const bool revives = entities.Exists(identify.entity) && entities.Has<Die2DComponent>(identify.entity) &&
                         entities.Get<Die2DComponent>(identify.entity).reviveAnim != 0;
    if (!revives)
        LooksState().heard.erase(identify.uniqueID);
    EntityDieManager::Die(identify.entity);
}

void WatchRevival(const IdentifyManager::Identify& identify);

/// The end of a fallen unit's countdown, just before it stands up: it is whole again and its next fall is
/// watched for in turn. It stands where the one that moves it put it once it stood up there: the server
/// revives what it walks at its start at the same time as this field, and another client stands its player up
/// at the end of its own countdown, which may have ended before this one and been followed by moves. When
/// nothing has been heard of its revival yet, it stands at its start, where the one that moves it puts it
/// too.
void Revive(const IdentifyManager::Identify& identify)
{
    EntityManager& entities = EntityWorldManager::GetEntityManager();
    const Entity unit = identify.entity;
    std::optional<Heard::Place> told;
    if (const auto found = LooksState().heard.find(identify.uniqueID); found != LooksState().heard.end())
    {
        if (found->second.up)
            told = found->second.place;
        LooksState().heard.erase(found);
    }
    if (!entities.Exists(unit) || entities.IsEnabled<RemoveTag>(unit))
        return;
    HealthManager::Reset(unit);
    const Vector3 position = told ? told->position : Sample::FieldLayout::StartOf(identify.uniqueID);
    if (entities.Has<LocalTransform>(unit))
    {
        LocalTransform transform = entities.Get<LocalTransform>(unit);
        transform.position = position;
        if (told)
            transform.rotation = told->rotation;
        entities.Set(unit, transform);
    }
    // One that another moves heads for where it was last told until it is told anew.
    if (entities.Has<TransformSyncComponent>(unit))
    {
        TransformSyncComponent sync = entities.Get<TransformSyncComponent>(unit);
        sync.position = position;
        if (told)
        {
            sync.rotation = told->rotation;
            sync.scale = told->scale;
        }
        entities.Set(unit, sync);
    }
    WatchRevival(identify);
}

void WatchRevival(const IdentifyManager::Identify& identify)
{
    EntityDieManager::RegisterDead(
        std::make_shared<EntityDieManager::DeadElement>(identify, EntityDieManager::DeadFunc(&Revive)));
}

const HealthZeroKind<FieldUnitTag> unitHealthZero{&UnitHealthZero};

} // namespace

void FieldLooks::Prepare(EntityManager& entities)
{
    State& state = LooksState();
    if (state.prepared)
        return;
    state.prepared = true;
    state.pools = SceneObject::Create("EffectPools");
    const Ref<EffectPoolManager> manager = state.pools->AddComponent<EffectPoolManager>();
    manager->databaseName = std::string(mc_Pools);
    EffectPoolManager::Initialize();

    entities.Create(FieldReportTag{}, Buffer<SendBufElement>{});
    EntityWorldManager::GetWorld().GetOrCreateSystem<FieldHitReportSystem>();
    // Loaded with the field, so that a slow load still has it ready when the player first falls: a fall
    // lasts only the revival wait.
    LoadFallNotice();
}

void FieldLooks::Exit()
{
    State& state = LooksState();
    if (!state.prepared)
        return;
    if (state.pools)
    {
        EffectPoolManager::Exit();
        Destroy(state.pools);
    }
    if (state.notice)
        Destroy(state.notice);
    state = {};
}

void FieldLooks::MarkUnit(EntityManager& entities, Entity unit)
{
    const Die2DComponent die =
        entities.Has<Die2DComponent>(unit) ? entities.Get<Die2DComponent>(unit) : Die2DComponent{};
    const bool revives = die.reviveAnim != 0;
    entities.Add<FieldUnitTag>(unit);
    HitManager::Born(entities, unit, mc_FlashSeconds);
    DamageManager::Born(entities, unit, {.critDamage = 1.0f});
    DieManager::Born(entities, unit,
                     {.dieEffectID = mc_DeathBurst,
                      .deathAnimID = die.deathAnim,
                      .reviveAnimID = die.reviveAnim,
                      .removeTime = revives ? Sample::FieldLayout::mc_ReviveSeconds : mc_DeathSeconds});
    entities.Add(unit, EffectDieComponent{.dieID = mc_DeathBurst, .dieOffset = mc_BurstOffset});
    if (revives)
    {
        const std::int32_t classifyID =
            entities.Has<ClassifyComponent>(unit) ? entities.Get<ClassifyComponent>(unit).classifyID : -1;
        WatchRevival({entities.Get<UniqueIDComponent>(unit).identify, classifyID, unit});
    }
}

void FieldLooks::HearHealth(std::uint32_t uniqueID, std::int32_t current)
{
    State& state = LooksState();
    // Only the field's units stand up again; what else falls comes back under an id of its own.
    if (!state.prepared || uniqueID == 0 ||
        uniqueID > static_cast<std::uint32_t>(Sample::FieldLayout::mc_MostUnits))
        return;
    if (current < 1)
    {
        // Falling again forgets where it stood between.
        state.heard[uniqueID] = {};
        return;
    }
    // Only after the fall is heard: a snapshot that was under way before it says nothing of a revival.
    if (const auto found = state.heard.find(uniqueID); found != state.heard.end())
        found->second.up = true;
}

void FieldLooks::HearTransform(std::uint32_t uniqueID, const Vector3& position, const Quaternion& rotation,
                               float scale)
{
    State& state = LooksState();
    if (state.heard.empty())
        return;
    if (const auto found = state.heard.find(uniqueID); found != state.heard.end() && found->second.up)
        found->second.place = Heard::Place{position, rotation, scale};
}

void FieldLooks::ShowFall(EntityManager& entities, Entity player)
{
    State& state = LooksState();
    if (!state.prepared)
        return;
    int seconds = 0;
    if (entities.Exists(player) && entities.IsEnabled<DieTag>(player) && entities.Has<Die2DComponent>(player))
    {
        const Die2DComponent& die = entities.Get<Die2DComponent>(player);
        if (die.reviveAnim != 0)
            seconds = std::max(static_cast<int>(std::ceil(die.removeTime - die.time)), 1);
    }
    if (seconds == state.secondsShown)
        return;
    if (seconds > 0 && !state.notice)
    {
        // One that failed to load is tried again at the next fall.
        LoadFallNotice();
        return;
    }
    state.secondsShown = seconds;
    if (!state.notice)
        return;
    state.notice->SetActive(seconds > 0);
    if (seconds == 0)
        return;
    if (const Ref<SceneObject> text = SceneObject::Find("FallNotice/Banner/Text"))
    {
        if (const Ref<TextLabel> label = text->GetComponent<TextLabel>())
        {
            const std::string format = LanguageUtils::GetContent(mc_FallText);
            label->SetText(format.empty() ? std::to_string(seconds)
                                          : fmt::format(fmt::runtime(format), seconds));
        }
    }
}

void FieldHitReportSystem::OnCreate()
{
    UpdateBefore<HitSystem>();
}

void FieldHitReportSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    Buffer<SendBufElement>* const mailbox = m_MailboxQuery.Singleton<SendBufElement>();
    if (!(Time().deltaTime > 0.0f) || !param || !mailbox)
        return;

    const std::uint32_t selfID = param->userID;
    m_Query.ForEach([&](Entity, const UniqueIDComponent& id, const Buffer<HitBufElement>& hits) {
        for (const HitBufElement& hit : hits)
        {
            // As the server computes the damage of the user's verified hits, only those are reported.
            if (hit.data.uniqueID == 0 || selfID == 0 || hit.data.ownerID != selfID)
                continue;
            mailbox->push_back({.userID = hit.data.ownerID,
                                .verifyID = hit.data.uniqueID,
                                .hitUniqueID = id.identify,
                                .originType = hit.data.originType,
                                .paramData = hit.data.paramData});
        }
    });
}

} // namespace Orvane
