/*
 * Carries stat modifiers and queued hits through one frame. Modifiers are aged, then current
 * attack and defence are recomputed from base values, then each hit is resolved against its
 * target's current defence, and spent modifiers are erased in the last group. The UpdateBefore
 * calls fix the order of the first three steps. Every step is skipped when delta time is not
 * positive, so during a pause modifiers keep their age and hits stay queued. The attack side of a
 * hit comes from the values stored in the hit, not from the attacker's present stats.
 */
#include "game/combat/DamageSystems.h"

#include "engine/base/Numeric.h"
#include "game/combat/DamageOptionUtils.h"
#include "game/combat/HitSystems.h"

#include <algorithm>
#include <array>

namespace Orvane
{

using namespace Engine;

namespace
{

// Enum values of DamageCalculateParam index the arrays below, so this must exceed the largest one
// that is counted. Attack counts four stats and Defend three.
constexpr std::size_t StatCount = 7;

/// The fix sum and the rate sum of each stat, from the live modifiers that this side may change.
struct StatSums
{
    std::array<float, StatCount> fix{};
    // Rates start at 1 and add up instead of compounding: modifiers of 0.5 and 0.25 give 1.75. A
    // slot left at 0 would wipe out the base value, so a new stat needs its own 1 here.
    std::array<float, StatCount> rate{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

    template <class Element>
    void Count(const Buffer<Element>& buffer, std::initializer_list<DamageCalculateParam> counted)
    {
        for (const Element& modifier : buffer)
        {
            // A modifier for a stat of the other side is passed over, for example DEF in the
            // attack list. The same filter keeps the array index within the listed stats.
            if (!modifier.IsValid() ||
                std::find(counted.begin(), counted.end(), modifier.param) == counted.end())
                continue;
            const auto stat = static_cast<std::size_t>(modifier.param);
            if (modifier.mode == DamageCalculateMode::Fix)
                fix[stat] += modifier.value;
            else if (modifier.mode == DamageCalculateMode::Rate)
                rate[stat] += modifier.value;
        }
    }

    float Value(DamageCalculateParam param, float base) const
    {
        const auto stat = static_cast<std::size_t>(param);
        // A base of 100 with a fix sum of 20 and a rate sum of 1.5 gives 170. Results below zero
        // become 0, and so does a result that is not a number, because max keeps its first
        // argument when the comparison fails.
        return std::max(0.0f, fix[stat] + base * rate[stat]);
    }
};

template <class Element>
void Elapse(Buffer<Element>& buffer, float deltaTime)
{
    for (Element& modifier : buffer)
    {
        if (modifier.IsValid())
            modifier.time += deltaTime;
    }
}

template <class Element>
void ClearSpent(Buffer<Element>& buffer)
{
    // Walking backwards means that an erase shifts only elements already visited. The test before
    // the decrement ends the loop at index 0 and copes with an empty buffer.
    for (std::size_t index = buffer.size(); index-- > 0;)
    {
        const Element& modifier = buffer[index];
        // A modifier is spent once its time reaches its duration, so 2 of 2 seconds is already
        // over. The negated comparison also removes one whose time or duration is not a number,
        // and a value of 0 goes whatever its age.
        if (modifier.value == 0.0f || !(modifier.time < modifier.duration))
            buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

/// A draw in [0, amplification), from the state before it steps.
float Draw(Engine::Xorshift& random)
{
    return random.NextFloat() * DamageSystem::mc_Amplification + 0.0f;
}

/// Whole points of at least 1; a result that is not a number counts as 1.
std::int32_t Points(float amount)
{
    if (!(amount >= 1.0f))
        return 1;
    return FloorToInt<std::int32_t>(amount);
}

// Settles the certain cases without drawing, then rolls the attack chance and, if that succeeds,
// the defence chance. With crit 0.25 and critDef 0.5, the first draw must be at most 2500 and the
// second above 5000, so about one hit in eight is critical.
bool DamageCritical(float crit, float critDef, Engine::Xorshift& random)
{
    // Full critical defence wins even over a certain critical. Otherwise a crit of 1 or more
    // always succeeds, and a partial critDef is not rolled against it.
    if (crit >= 1.0f || critDef >= 1.0f)
        return critDef < 1.0f;
    if (!(crit > 0.0f))
        return false;
    if (Draw(random) > crit * DamageSystem::mc_Amplification)
        return false;
    if (!(critDef > 0.0f))
        return true;
    return Draw(random) > critDef * DamageSystem::mc_Amplification;
}

/// The lookups of one frame's damage job.
struct DamageLookups
{
    explicit DamageLookups(EntityManager& entities)
        : changeSpeed(entities), dizziness(entities), knockback(entities), silence(entities),
          sustained(entities), turned(entities), attribute(entities), healthEvents(entities)
    {
    }

    ChangeSpeedLookups changeSpeed;
    DizzinessLookups dizziness;
    KnockbackLookups knockback;
    SilenceLookups silence;
    SustainedLookups sustained;
    TurnedLookups turned;
    Engine::Lookup<const AttributeComponent> attribute;
    Engine::Lookup<const HealthEventBufElement> healthEvents;

    float Multiplier(const AttributeBlob* table, Entity attacker, Entity target) const
    {
        // Each gap in the data yields the neutral factor 1: no table, no attacker, an attribute
        // absent on either side, or an id past the table's end. The id checks must precede the
        // table read.
        if (!table)
            return 1.0f;
        const AttributeComponent* const from = attacker ? attribute.Find(attacker) : nullptr;
        const AttributeComponent* const to = from ? attribute.Find(target) : nullptr;
        if (!from || !to || from->id >= table->attributeCount || to->id >= table->attributeCount)
            return 1.0f;
        return table->Multiplier(from->id, to->id);
    }
};

HealthEventBufElement HealthEvent(const DamageResult& hit, HealthAdjustType type, std::int32_t value)
{
    // The target is not part of the event, since the event is appended to the target's own buffer.
    return {type, value, hit.classifyID, hit.uniqueID, hit.ownerID, hit.originEntity};
}

// Options are tested independently, so one hit can start several statuses, and it can do so
// without dealing damage or healing.
void DispenseStatuses(const DamageLookups& lookups, const ParallelCommands& commands, int queryIndex,
                      Entity entity, const DamageResult& hit)
{
    if (HasOption(hit.options, DamageOptions::ChangeSpeed))
        DamageOptionUtils::ParallelDispenseChangeSpeed(lookups.changeSpeed, commands, queryIndex, entity,
                                                       hit.changeSpeedData);
    if (HasOption(hit.options, DamageOptions::Dizziness))
        DamageOptionUtils::ParallelDispenseDizziness(lookups.dizziness, commands, queryIndex, entity,
                                                     hit.dizzinessData);
    if (HasOption(hit.options, DamageOptions::Knockback))
    {
        // The hit is read-only here, so the payload is copied before its position is replaced by
        // the place of the hit.
        KnockEventComponent knock = hit.knockData;
        if (knock.dynamic != 0)
            knock.position = hit.position;
        DamageOptionUtils::ParallelDispenseKnockback(lookups.knockback, commands, queryIndex, entity, knock);
    }
    if (HasOption(hit.options, DamageOptions::Silence))
        DamageOptionUtils::ParallelDispenseSilence(lookups.silence, commands, queryIndex, entity,
                                                   hit.silenceData);
    if (HasOption(hit.options, DamageOptions::Sustained))
    {
        // The source fields of the payload are overwritten with those of the hit, so whatever the
        // sender put there is lost.
        SustainedEventComponent sustained = hit.sustainedData;
        sustained.userID = hit.ownerID;
        sustained.uniqueID = hit.uniqueID;
        sustained.configID = hit.configID;
        sustained.classifyID = hit.classifyID;
        sustained.originType = hit.originType;
        DamageOptionUtils::ParallelDispenseSustained(lookups.sustained, commands, queryIndex, entity,
                                                     sustained);
    }
    if (HasOption(hit.options, DamageOptions::Turned))
        DamageOptionUtils::ParallelDispenseTurned(lookups.turned, commands, queryIndex, entity,
                                                  hit.turnedData);
}

} // namespace

DamageBufferSystem::DamageBufferSystem()
{
    UpdateBefore<DamageCalculateSystem>();
}

void DamageBufferSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    if (!(deltaTime > 0.0f))
        return;
    m_Query.ForEachParallel([deltaTime](Entity, int, Buffer<DamageParamBufElement>& attack,
                                        Buffer<DefendParamBufElement>& defend) {
        Elapse(attack, deltaTime);
        Elapse(defend, deltaTime);
    });
}

DamageCalculateSystem::DamageCalculateSystem()
{
    UpdateBefore<DamageSystem>();
}

// Rebuilds the values from the base on each call, so modifiers do not accumulate from frame to
// frame and a removed one simply stops counting.
DamageParamComponent DamageCalculateSystem::Attack(const DamageBaseComponent& base,
                                                   const Buffer<DamageParamBufElement>& buffer)
{
    using enum DamageCalculateParam;
    StatSums sums;
    sums.Count(buffer, {ATK, Increase, Crit, CritDamage});
    return {sums.Value(ATK, base.baseATK), sums.Value(Increase, base.baseIncrease),
            sums.Value(Crit, base.baseCrit), sums.Value(CritDamage, base.baseCritDamage)};
}

DefendParamComponent DamageCalculateSystem::Defend(const DefendBaseComponent& base,
                                                   const Buffer<DefendParamBufElement>& buffer)
{
    using enum DamageCalculateParam;
    StatSums sums;
    sums.Count(buffer, {DEF, Reduce, CritDef});
    return {sums.Value(DEF, base.baseDEF), sums.Value(Reduce, base.baseReduce),
            sums.Value(CritDef, base.baseCritDef)};
}

void DamageCalculateSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    m_Query.ForEachParallel([](Entity, int, DamageParamComponent& attack, DefendParamComponent& defend,
                               const DamageBaseComponent& attackBase, const DefendBaseComponent& defendBase,
                               const Buffer<DamageParamBufElement>& attackModifiers,
                               const Buffer<DefendParamBufElement>& defendModifiers) {
        // The whole component is overwritten, so a value written directly into it lasts only until
        // the next run; lasting changes belong in the base or in a modifier.
        attack = Attack(attackBase, attackModifiers);
        defend = Defend(defendBase, defendModifiers);
    });
}

// Attack 150 against defence 50 leaves 100; increase 0.5 and reduce 0.25 give the factor 1.25,
// hence 125. A critical with critDamage 2 makes 250, and a multiplier of 1.5 makes 375. If defence
// exceeds attack, the product is usually negative and Points raises it to 1.
DamageSystem::Amount DamageSystem::Damage(const DamageParamComponent& attack,
                                          const DefendParamComponent& defend, float multiplier,
                                          Engine::Xorshift& random)
{
    const bool critical = DamageCritical(attack.crit, defend.critDef, random);
    const float difference = attack.atk - defend.def;
    const float factor = (attack.increase + 1.0f) - defend.reduce;
    // Two negative factors would make more defence deal more damage.
    float amount = difference < 0.0f && factor < 0.0f ? 0.0f : difference * factor;
    // The critical value is the whole factor and not a bonus on top: 1.5 means half as much again,
    // while 0.5 would halve the amount.
    if (critical)
        amount = amount * attack.critDamage;
    return {critical, Points(amount * multiplier)};
}

// Healing meets no defence and no attribute multiplier, so its critical needs at most one draw.
// Attack 40 with increase 0.25 heals 50, or 75 on a critical with critDamage 1.5.
DamageSystem::Amount DamageSystem::Heal(const DamageParamComponent& attack, Engine::Xorshift& random)
{
    bool critical = false;
    if (attack.crit >= 1.0f)
        critical = true;
    else if (attack.crit > 0.0f)
        critical = Draw(random) <= attack.crit * mc_Amplification;
    float amount = attack.atk * (attack.increase + 1.0f);
    if (critical)
        amount = amount * attack.critDamage;
    return {critical, Points(amount)};
}

void DamageSystem::OnUpdate()
{
    const AttributeBlobComponent* const attributes =
        m_AttributeQuery.Singleton<const AttributeBlobComponent>();
    // Returning here leaves the hit lists untouched, so hits that arrive before the attribute
    // table exists are resolved once it does.
    if (!(Time().deltaTime > 0.0f) || !attributes)
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const DamageLookups lookups{Entities()};
    const AttributeBlob* const table = attributes->blob.get();
    const std::uint32_t seed = Engine::Xorshift::SeedFromTime(Time().elapsedTime);
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const DefendParamComponent& defend,
                                Buffer<DamageBufElement>& hits) {
        if (hits.empty())
            return;
        // Seeding by time and entity index gives each target its own sequence, whichever thread
        // handles it. The hits of one target share the generator, so their order affects the
        // rolls.
        Engine::Xorshift random = Engine::Xorshift::ForIndex(seed, entity.index);
        // A target without a health event buffer cannot be appended to, but its hits are still
        // rolled, their statuses dispensed and the list cleared.
        const bool takesHealth = lookups.healthEvents.Has(entity);
        for (const DamageBufElement& element : hits)
        {
            const DamageResult& hit = element.data;
            if (HasOption(hit.options, DamageOptions::Damage))
            {
                const float multiplier = lookups.Multiplier(table, hit.originEntity, entity);
                const Amount damage = Damage(hit.paramData, defend, multiplier, random);
                if (takesHealth)
                    commands.Append(
                        queryIndex, entity,
                        HealthEvent(hit,
                                    damage.critical ? HealthAdjustType::CritDamage : HealthAdjustType::Damage,
                                    damage.value));
            }
            // Not an alternative to damage: a hit with both options records two events on the same
            // target, damage first.
            if (HasOption(hit.options, DamageOptions::Heal))
            {
                const Amount heal = Heal(hit.paramData, random);
                if (takesHealth)
                    commands.Append(
                        queryIndex, entity,
                        HealthEvent(hit, heal.critical ? HealthAdjustType::CritHeal : HealthAdjustType::Heal,
                                    heal.value));
            }
            DispenseStatuses(lookups, commands, queryIndex, entity, hit);
        }
        // The list is emptied directly and not through the command buffer, so the next update
        // cannot resolve the same hits again.
        hits.clear();
    });
}

void DamageBufferClearSystem::OnUpdate()
{
    if (!(Time().deltaTime > 0.0f))
        return;
    m_Query.ForEachParallel(
        [](Entity, int, Buffer<DamageParamBufElement>& attack, Buffer<DefendParamBufElement>& defend) {
            // Runs after the frame's stats were computed, so the current values change only at the
            // next recalculation.
            ClearSpent(attack);
            ClearSpent(defend);
        });
}

} // namespace Orvane
