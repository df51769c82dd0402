/*
 * Moves health changes through mailbox buffers and applies them. Server snapshots go from
 * SyncHealth to HealthServerSystem, which overwrites current health and limit. Local adjustments
 * go from AdjustHealth through HealthDispatchSystem into the target's own event buffer, where
 * HealthSystem applies them in order and collects floating numbers for HealthManageSystem to show.
 * HealthShiftSystem instead turns the local user's events into reports, which HealthSendSystem
 * sends. Snapshots, damage and decline can each enable HealthZeroTag, and HealthZeroSystem then
 * decides how the entity dies or leaves.
 */
#include "game/combat/HealthSystems.h"

#include "engine/base/Numeric.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/combat/DieManager.h"
#include "game/combat/HealthSendBufElement.h"
#include "game/combat/HealthZeroKinds.h"
#include "game/core/lifecycle/EntityRemoveSystem.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/core/lifecycle/SharedEntities.h"
#include "game/ground/PlayerTag.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/field/MineComponents.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/ui/widgets/UIHealthWidgets.h"

#include <algorithm>
#include <boost/unordered/unordered_flat_map.hpp>
#include <limits>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

// The three incoming and display mailboxes belong to one shared entity and the outgoing reports to
// another.
const SharedEntityPart<HealthAdjustBufElement> healthAdjustMailbox{SharedEntity::Static};
const SharedEntityPart<HealthFigureBufElement> healthFigureMailbox{SharedEntity::Static};
const SharedEntityPart<HealthServerBufElement> healthServerMailbox{SharedEntity::Static};
const SharedEntityPart<HealthSendBufElement> healthSendMailbox{SharedEntity::SendMailbox};

void ShowFigure(EffectPool& pool, const HealthFigureBufElement& figure)
{
    // The figure is captured by value, so the callback does not depend on the mailbox element,
    // which is drained.
    pool.Borrow(HealthManageSystem::HEALTH_FIGURE_EFFECT, [figure](Ref<Transform> effect) {
        if (!effect)
            return;
        if (const Ref<UIHealthFigure> number = effect->Owner().GetComponent<UIHealthFigure>())
        {
            number->SyncData(figure.position, figure.adjustType, figure.adjustValue);
            return;
        }
        LogManager::Error(fmt::format("Effect {}: lack of components<UIHealthFigure>!",
                                      HealthManageSystem::HEALTH_FIGURE_EFFECT),
                          true);
    });
}

/// Whole points, as health takes them: truncated toward zero, and held inside 32 bits.
std::int32_t Points(float value)
{
    return Saturate<std::int32_t>(value);
}

// Sums are formed in 64 bits and narrowed only here: 3,000,000,000 becomes 2,147,483,647 instead
// of wrapping to a negative number.
std::int32_t Points(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void HealthManageSystem::SyncHealth(HealthOwner owner, std::uint32_t uniqueID, std::int32_t current,
                                    std::int32_t limit)
{
    if (uniqueID == 0 || limit <= 0)
        return;
    // Without the mailbox the snapshot is dropped silently.
    if (Buffer<HealthServerBufElement>* const mailbox = Entities().Singleton<HealthServerBufElement>())
        mailbox->push_back({owner, uniqueID, current, limit});
}

void HealthManageSystem::AdjustHealth(Entity adjustEntity, HealthAdjustType adjustType,
                                      std::int32_t adjustValue)
{
    if (adjustValue == 0 || adjustEntity == Entity{})
        return;
    if (Buffer<HealthAdjustBufElement>* const mailbox = Entities().Singleton<HealthAdjustBufElement>())
        mailbox->push_back({adjustType, adjustValue, adjustEntity});
}

void HealthManageSystem::OnUpdate()
{
    const StaticParamComponent* const param = Entities().Singleton<StaticParamComponent>();
    Buffer<HealthFigureBufElement>* const figures = Entities().Singleton<HealthFigureBufElement>();
    // During a world pause the figures stay in the mailbox and are shown once the pause ends.
    if (!param || !figures || param->worldPause || figures->empty())
        return;

    // Without a pool the figures are dropped all the same.
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    Drain<HealthFigureBufElement>(Entities(), Entities().SingletonEntity<HealthFigureBufElement>(),
                                  "health figure", [&](const HealthFigureBufElement& figure) {
                                      // Figures of zero or less are drained without being shown.
                                      if (pool && figure.adjustValue > 0)
                                          ShowFigure(*pool, figure);
                                  });
}

// The set of unique ids that one frame's snapshots name, each with the unit found for it. Use it
// in the order Clear, Add for every id, then Find: Find hands out pointers into the table, which a
// later Add could invalidate.
struct HealthServerSystem::Wanted
{
    struct Found
    {
        Entity entity;
        HealthComponent health;
    };

    boost::unordered_flat_map<std::uint32_t, Found> byID;

    /// One bit for a hash of each wanted id, at least eight bits an id up to 2 MB of them, so that the walk
    /// over every unit passes most of them by with one test and asks the table only about the few others.
    std::vector<std::uint64_t> marks;
    // Set by Clear together with the size of marks; the two must agree, or Mark would give an
    // index outside the vector.
    int shift = 0;

    void Clear(std::size_t count)
    {
        byID.clear();
        // Reserving twice the count keeps the table from growing while the ids are added.
        byID.reserve(2 * count);
        int bits = 9;
        // For 100 entries, 8 * 100 = 800 bits are wanted, so bits stops at 10 (1024), shift
        // becomes 22 and marks gets 16 words. The floor of 9 gives 8 words. At the cap of 24, more
        // ids share bits, which costs extra table lookups but no wrong results.
        while (bits < 24 && (std::size_t{1} << bits) < 8 * count)
            ++bits;
        shift = 32 - bits;
        marks.assign(std::size_t{1} << (bits - 6), 0);
    }

    // The product wraps at 32 bits and the shift keeps its top bits, so the result is always below
    // the number of bits in marks.
    std::uint32_t Mark(std::uint32_t id) const { return id * 0x9E3779B1u >> shift; }

    void Add(std::uint32_t id)
    {
        // A repeated id keeps its single entry, so several snapshots for one unit share one lookup
        // result.
        byID.try_emplace(id);
        const std::uint32_t mark = Mark(id);
        // The upper part of the mark picks the word and the low six bits the position in it: mark
        // 130 is bit 2 of word 2.
        marks[mark >> 6] |= std::uint64_t{1} << (mark & 63);
    }

    Found* Find(std::uint32_t id)
    {
        const std::uint32_t mark = Mark(id);
        // A clear bit proves that the id was not added. A set bit may come from another id with
        // the same mark, so the table has the last word.
        if ((marks[mark >> 6] >> (mark & 63) & 1) == 0)
            return nullptr;
        const auto found = byID.find(id);
        return found == byID.end() ? nullptr : &found->second;
    }
};

// Created once and reused, so the table and the bit vector can keep their memory from frame to
// frame.
HealthServerSystem::HealthServerSystem() : m_Wanted(std::make_unique<Wanted>()) {}

// Defined here because destroying the owned Wanted needs its full definition, which stands above
// in this source file.
HealthServerSystem::~HealthServerSystem() = default;

// Only the ids of the frame's entries are looked for, so that a frame costs no allocation and the walk over
// every unit looks into a table of the entries' size.
void HealthServerSystem::OnUpdate()
{
    Buffer<HealthServerBufElement>* const mailbox = Entities().Singleton<HealthServerBufElement>();
    if (!mailbox || mailbox->empty())
        return;

    // Most units are not among the entries: a lookup that misses stops soonest in a table that is at most
    // half full, and most of them do not reach it.
    Wanted& wanted = *m_Wanted;
    // All ids must be in before the walk below, as units are matched only against what has been
    // added.
    wanted.Clear(mailbox->size());
    for (const HealthServerBufElement& entry : *mailbox)
        wanted.Add(entry.uniqueID);
    m_HealthQuery.ForEach([&](Entity entity, const HealthComponent& health, const UniqueIDComponent& id) {
        Wanted::Found* const found = wanted.Find(id.identify);
        // If several entities carry the same id, the first one met is kept. The health is copied,
        // so the commands below start from the state at this moment.
        if (found && !found->entity)
            *found = {entity, health};
    });

    const CommandBuffer commands = EndOfSimulationCommands();
    Drain<HealthServerBufElement>(m_Due, Entities(), Entities().SingletonEntity<HealthServerBufElement>(),
                                  "health sync", [&](const HealthServerBufElement& entry) {
                                      const auto wantedEntry = wanted.byID.find(entry.uniqueID);
                                      // A snapshot for an id that no unit carries is discarded,
                                      // not kept for a unit that appears later.
                                      if (wantedEntry == wanted.byID.end() || !wantedEntry->second.entity)
                                          return;
                                      const auto& [entity, health] = wantedEntry->second;
                                      std::int32_t current = entry.current;
                                      // A current of 0 or less counts as zero health: an entry
                                      // with -5 is stored as 0 and enables the tag.
                                      if (current < 1)
                                      {
                                          commands.SetEnabled<HealthZeroTag>(entity, true);
                                          current = 0;
                                      }
                                      // The whole component is replaced, so the fields that the
                                      // server does not send are carried over from the copy. Two
                                      // entries for one id both start from that copy, and the
                                      // later one decides current and limit.
                                      HealthComponent synced = health;
                                      synced.current = current;
                                      synced.limit = entry.limit;
                                      commands.Set(entity, synced);
                                  });
}

// Works out one event without touching any component; the caller stores the new value and acts on
// the zero flag.
HealthSystem::Outcome HealthSystem::Apply(std::int32_t current, const HealthEventBufElement& event,
                                          std::int32_t effectiveLimit, std::int32_t healBonus)
{
    switch (event.adjustType)
    {
    case HealthAdjustType::Damage:
    case HealthAdjustType::CritDamage:
    {
        // Widened to 64 bits so that the subtraction cannot overflow. Damage of 50 on 30 health
        // gives -20, which is returned as 0 with the flag set; landing exactly on 0 sets it as
        // well.
        const std::int64_t result = std::int64_t{current} - event.adjustValue;
        return {Points(std::max<std::int64_t>(result, 0)), result <= 0};
    }
    case HealthAdjustType::Heal:
    case HealthAdjustType::CritHeal:
    {
        // The bonus is added to each heal event: 80 health, a heal of 30 and a bonus of 5 make
        // 115, which a limit of 100 cuts to 100. Healing never sets the zero flag.
        const std::int64_t raised = std::int64_t{current} + event.adjustValue + healBonus;
        return {Points(std::min<std::int64_t>(effectiveLimit, raised)), false};
    }
    }
    // Any other adjust type leaves the health as it is.
    return {current, false};
}

void HealthSystem::OnUpdate()
{
    const Entity figures = m_FigureQuery.SingletonEntity();
    // Returning here leaves the entities' events in place, so they wait for a later frame.
    if (!(Time().deltaTime > 0.0f) || figures == Entity{})
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, HealthComponent& health,
                                Buffer<HealthEventBufElement>& events, const HealthCommonComponent& common,
                                const LocalToWorld& world) {
        if (events.empty())
            return;
        const Vector3 position = world.Position();
        const Vector3 figurePosition(position.x, position.y + health.offsetY, position.z);
        // The same for all events of this entity, so it is computed once. A healRate of 0.5, a
        // heal of 25 and a healFix of 3 give 15.5, which becomes 15.
        const std::int32_t healBonus =
            Points(common.healRate * static_cast<float>(health.heal) + common.healFix);
        for (const HealthEventBufElement& event : events)
        {
            const std::int32_t effectiveLimit = Points(common.EffectiveLimit(health.limit));
            // Added before the event is applied, so the blow that brings health to zero still
            // shows its number. The number is the event's full value: 50 damage on 30 health shows
            // 50.
            if (event.adjustValue > 0)
                m_Figures.Add({event.adjustType, event.adjustValue, figurePosition});
            const Outcome outcome = Apply(health.current, event, effectiveLimit, healBonus);
            health.current = outcome.current;
            if (outcome.zero)
            {
                commands.SetEnabled<HealthZeroTag>(queryIndex, entity, true);
                // Events after the fatal one are skipped and then cleared with the rest, so a heal
                // queued behind it cannot bring the entity back.
                break;
            }
        }
        events.clear();
    });
    // Nothing reads the floating numbers before the next frame, so they go into the mailbox here, in the
    // order that the playback would give them, rather than one command each.
    std::vector<HealthFigureBufElement>& shown = m_Figures.Items();
    if (!shown.empty())
    {
        Buffer<HealthFigureBufElement>& mailbox = Entities().Get<HealthFigureBufElement>(figures);
        // The collected items are appended behind figures still waiting, for instance those held
        // back by a pause.
        mailbox.insert(mailbox.end(), shown.begin(), shown.end());
        m_Figures.Clear();
    }
}

HealthZeroSystem::HealthZeroSystem()
{
    UpdateAfter<HealthSystem>();
}

// Tries the cases in a fixed order and stops at the first that fits, so an entity that matches
// several is handled once. A new kind with its own way of dying belongs in HealthZeroKinds, whose
// handler then takes over the entity completely.
void HealthZeroSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;

    // The kinds that die or leave in their own way (buildings, wandering monsters, minecarts) take their turn
    // here before the fallback below.
    for (const Entity entity : m_Query.ToEntities())
    {
        const std::uint32_t uniqueID = Entities().Get<UniqueIDComponent>(entity).identify;
        const std::int32_t classifyID = Entities().Get<ClassifyComponent>(entity).classifyID;
        if (Entities().Has<PlayerTag>(entity))
        {
            // A player plays its death, as the player's manager hands it on, without a callback.
            EntityDieManager::Die(std::make_shared<EntityDieManager::DeadElement>(
                IdentifyManager::Identify{uniqueID, classifyID, entity}));
            continue;
        }
        const IdentifyManager::Identify identify{uniqueID, classifyID, entity};
        const auto& kinds = HealthZeroKinds::All();
        // The first kind in the list whose component type the entity has wins, so the order of the
        // list matters.
        const auto kind = std::ranges::find_if(
            kinds, [&](const HealthZeroKinds::Kind& each) { return Entities().Has(entity, each.type); });
        if (kind != kinds.end())
        {
            kind->handler(identify);
            continue;
        }
        if (Entities().Has<GadaboutStateComponent>(entity))
        {
            // A wandering monster simply leaves the field.
            EntityRemoveManager::Remove(entity);
            continue;
        }
        if (Entities().Has<MinecartComponent>(entity))
        {
            // A minecart leaves the field; a mine that it had locked stays locked.
            EntityRemoveManager::Remove(entity);
            continue;
        }
        // Nothing above claimed the entity, so it is reported and removed rather than left
        // standing with zero health.
        LogManager::Error(fmt::format("The unknown type of entity is zero health: id={} classify={}",
                                      uniqueID, classifyID));
        EntityRemoveManager::Remove(entity);
    }
}

void HealthShiftSystem::OnUpdate()
{
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    if (!(Time().deltaTime > 0.0f) || mailbox == Entity{} || !param)
        return;

    const std::uint32_t selfID = param->userID;
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel(
        [&](Entity, int queryIndex, const UniqueIDComponent& id, Buffer<HealthEventBufElement>& events) {
            for (const HealthEventBufElement& event : events)
            {
                // The test for a zero userID is not covered by the comparison: while selfID is
                // itself 0, events without a user would otherwise match it. Events from other
                // users are skipped because only the local user's changes are reported.
                if (event.userID == 0 || event.uniqueID == 0 || event.userID != selfID)
                    continue;
                // The event supplies the source of the change, and the entity that holds the
                // buffer is the destination.
                commands.Append(queryIndex, mailbox,
                                HealthSendBufElement{event.adjustType, event.adjustValue, event.classifyID,
                                                     event.uniqueID, id.identify});
            }
            // Clears the skipped events as well, so each event is looked at only once.
            events.clear();
        });
}

void HealthSendSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    // Reports stay in the mailbox during a pause and go out afterwards.
    if (!param || param->worldPause)
        return;

    // Each report becomes a message of its own.
    Drain<HealthSendBufElement>(Entities(), m_MailboxQuery.SingletonEntity(), "health report",
                                [](const HealthSendBufElement& report) {
                                    msg::SyncAdjustHealth_C2S message;
                                    msg::NetMsgAdjustHealth* const data = message.mutable_data();
                                    data->set_adjusttype(static_cast<std::int32_t>(report.adjustType));
                                    data->set_adjustvalue(report.adjustValue);
                                    data->set_srcclassifyid(report.srcClassifyID);
                                    data->set_srcuniqueid(report.srcUniqueID);
                                    data->set_destuniqueid(report.destUniqueID);
                                    NetworkConnectors::Send(msg::ID_SyncAdjustHealth_C2S, message);
                                });
}

void HealthDeclineSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Engine::Lookup<const HealthZeroTag> zeroLookup{Entities()};
    m_Query.ForEachParallel(
        [&](Entity entity, int queryIndex, HealthDeclineComponent& decline, HealthComponent& health) {
            decline.time += deltaTime;
            if (decline.time < decline.interval)
                return;
            // The excess is dropped: with an interval of 1.0 and frames of 0.4, the decline falls
            // on the third frame at 1.2 and counting restarts at 0. One frame therefore takes at
            // most one decline, however long it was.
            decline.time = 0.0f;
            // With 25 health and a decline of 10 the values are 15, 5 and then -5, which is raised
            // to 0 below and ends the decline.
            health.current = Points(std::int64_t{health.current} - decline.decline);
            if (health.current >= 1)
                return;
            health.current = 0;
            // An entity without the zero tag just stays at 0, with no death following from here.
            if (zeroLookup.Has(entity))
                commands.SetEnabled<HealthZeroTag>(queryIndex, entity, true);
            commands.SetEnabled<HealthDeclineTag>(queryIndex, entity, false);
        });
}

void HealthDispatchSystem::OnUpdate()
{
    const Entity mailbox = m_MailboxQuery.SingletonEntity();
    const Buffer<HealthAdjustBufElement>* const requests = Entities().Find<HealthAdjustBufElement>(mailbox);
    if (!requests || requests->empty())
        return;

    const CommandBuffer commands = EndOfSimulationCommands();
    Drain<HealthAdjustBufElement>(
        Entities(), mailbox, "health adjustment", [&](const HealthAdjustBufElement& request) {
            // Requests for a null entity, or for one without an event buffer, are dropped. The
            // others reach that buffer when the commands are played back, not during this update.
            if (request.entity && Entities().Has<HealthEventBufElement>(request.entity))
                commands.Append(request.entity, HealthEventBufElement{request.adjustType, request.adjustValue,
                                                                      -1, 0, 0, Entity{}});
        });
}

} // namespace Orvane
