/*
 * Moves minecarts through a state machine in two passes per step. The change pass applies
 * transitions asked for earlier, running the old state's exit actions and then the new state's
 * entry actions. The update pass compares a cart with its target and asks for the next state,
 * which the change pass applies in a later step. Mining is gathered in the parallel loop but
 * carried out afterwards in sequence, because it writes to mines that carts can share. Tag
 * switches and buffer appends go through a command buffer, while component fields are written
 * directly.
 */
#include "game/field/MinecartSystem.h"

#include "kernel/core/math/AxisPair.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Orvane
{

using namespace Engine;

namespace
{

// Held as integers because the state component's current and next state are compared and switched
// on as std::int32_t.
constexpr std::int32_t IdleState = static_cast<std::int32_t>(MinecartState::Idle);
constexpr std::int32_t MovingState = static_cast<std::int32_t>(MinecartState::Moving);
constexpr std::int32_t MiningState = static_cast<std::int32_t>(MinecartState::Mining);
constexpr std::int32_t GoBackState = static_cast<std::int32_t>(MinecartState::GoBack);
constexpr std::int32_t UnloadState = static_cast<std::int32_t>(MinecartState::Unload);

/// Whole ore in the accumulator, toward zero; a value that is not a finite number in range gives the lowest
/// value, so that nothing is mined from it.
std::int32_t WholeOre(float accumulator)
{
    using Limits = std::numeric_limits<std::int32_t>;
    // The upper limit has no exact float and rounds up to 2147483648, so `>=` is needed: that
    // value itself would already overflow the cast.
    if (!std::isfinite(accumulator) || accumulator <= static_cast<float>(Limits::min()) ||
        accumulator >= static_cast<float>(Limits::max()))
        return Limits::min();
    return static_cast<std::int32_t>(accumulator);
}

// Squares are compared, which saves a square root, so radiusSq must be a squared distance. The
// edge counts as inside: an offset of (3, 0, 4) gives 25 and is within a radiusSq of 25.
bool WithinReach(const Vector3& own, const Vector3& target, AxisPair axis, float radiusSq)
{
    const Vector3 d = AxisPairUtils::AxisPosition(target, own, axis) - own;
    return d.x * d.x + d.y * d.y + d.z * d.z <= radiusSq;
}

/// A new path from `start` to `end`: the finder keeps its mode and the walk starts again.
void ResetFind(PathRequestComponent& path, PathMoveComponent& move, const Vector3& start, const Vector3& end)
{
    path.startPos = start;
    path.endPos = end;
    move.currentIndex = 0;
}

// Entry and exit actions switch these three tags as a set, so a state that turns movement on needs
// the same call to turn it off on leaving.
void SwitchMovement(const ParallelCommands& commands, int index, Entity entity, bool on)
{
    commands.SetEnabled<PathFindTag>(index, entity, on);
    commands.SetEnabled<PathMoveTag>(index, entity, on);
    commands.SetEnabled<MoveTargetTag>(index, entity, on);
}

void Animate(const ParallelCommands& commands, int index, Entity entity, std::uint8_t animID)
{
    commands.Append(index, entity, AnimBufElement{.ignoreDie = false, .animID = animID});
}

} // namespace

std::int32_t MinecartSystem::Mine(MinecartComponent& minecart, MineComponent& mine, float deltaTime)
{
    // With a rate of 3 and steps of 0.5 seconds, the first step reaches 1.5, takes 1 and keeps
    // 0.5; the second reaches 2.0 and takes 2.
    minecart.miningAccumulator += deltaTime * static_cast<float>(minecart.miningRate);
    std::int32_t n = WholeOre(minecart.miningAccumulator);
    if (n < 1)
        return 0;
    // The take is capped by the ore left in the mine and the room left in the cart: with 5 whole
    // ore due, 2 in the mine and room for 10, the cart gets 2.
    n = std::min({n, mine.oreRemain, minecart.limitCapacity - minecart.currentCapacity});
    if (n < 1)
    {
        // With a full cart or an empty mine nothing can be taken, so the ore due is discarded
        // instead of building up for later.
        minecart.miningAccumulator = 0.0f;
        return 0;
    }
    mine.oreRemain -= n;
    minecart.currentCapacity += n;
    minecart.miningAccumulator -= static_cast<float>(n);
    return n;
}

void MinecartSystem::AdjustMinecart(std::uint8_t influence, std::int32_t level)
{
    if (level <= 0)
        return;
    // Without the singleton there is no mailbox, and the request is dropped without a log entry.
    if (Buffer<MinecartAdjustBufElement>* const mailbox =
            m_UpgradeQuery.Singleton<MinecartAdjustBufElement>())
        mailbox->push_back({.influence = influence, .level = level});
}

void MinecartSystem::RemoveMinecart(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    // As with upgrades, this only queues the request, and nothing is queued when the mailbox does
    // not exist.
    if (Buffer<MinecartRemoveBufElement>* const mailbox = m_RemoveQuery.Singleton<MinecartRemoveBufElement>())
        mailbox->push_back({.uniqueID = uniqueID});
}

void MinecartSystem::OnCreate()
{
    Require<MinecartComponent>();
}

void MinecartSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // times.
    if (!(deltaTime > 0.0f))
        return;
    const int changeCount = m_ChangeQuery.Count();
    const int updateCount = m_UpdateQuery.Count();
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    const Entity managerEntity = m_AdjustQuery.SingletonEntity();
    if ((changeCount == 0 && updateCount == 0) || !param || !managerEntity)
        return;

    const AxisPair axis = param->axis;
    // Changes recorded here are applied later, so the IsEnabled checks in the update pass do not
    // see tags switched during the same step.
    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Lookup<const LocalToWorld> worldLookup{Entities()};

    if (changeCount > 0)
    {
        m_ChangeQuery.ForEachParallel(
            [&](Entity entity, int index, const LocalToWorld& transform, const Buffer<AnimBufElement>&,
                MinecartComponent& minecart, TargetComponent& target, StateControlComponent& state,
                MovableComponent& movable, PathRequestComponent& path, PathMoveComponent& move) {
                if (state.process != StateProcess::Change && state.process != StateProcess::Revert)
                    return;
                // Both states are read before InformFinish is called on the same component, so
                // that the exit and entry actions work from the pair that was requested.
                const std::int32_t from = state.currentState;
                const std::int32_t to = state.nextState;
                state.InformFinish(true);

                // Exit actions are recorded before entry actions, so where both touch the same
                // tags the entry's setting comes last. Mining and Unload have nothing to undo.
                if (from == IdleState)
                    commands.SetEnabled<MineFindTag>(index, entity, false);
                else if (from == MovingState || from == GoBackState)
                    SwitchMovement(commands, index, entity, false);

                switch (to)
                {
                case IdleState:
                    movable.movable = false;
                    target.entity = {};
                    commands.SetEnabled<MineFindTag>(index, entity, true);
                    Animate(commands, index, entity, 0);
                    break;
                case MovingState:
                    movable.movable = true;
                    // The path needs no setup here, because the idle tick set its end points when
                    // it asked for this state.
                    SwitchMovement(commands, index, entity, true);
                    Animate(commands, index, entity, 1);
                    break;
                case MiningState:
                    movable.movable = false;
                    // A fraction left from an earlier mining spell is not carried into this one.
                    minecart.miningAccumulator = 0.0f;
                    Animate(commands, index, entity, 3);
                    break;
                case GoBackState:
                    if (const LocalToWorld* const factory =
                            minecart.owner ? worldLookup.Find(minecart.owner) : nullptr)
                    {
                        movable.movable = true;
                        // The factory becomes the target, so the update pass can measure the way
                        // home just as it does the way to a mine.
                        target.entity = minecart.owner;
                        ResetFind(path, move, transform.Position(), factory->Position());
                        SwitchMovement(commands, index, entity, true);
                        Animate(commands, index, entity, 1);
                    }
                    else
                    {
                        // Without a factory to drive to, the cart stands still with no target.
                        movable.movable = false;
                        target.entity = {};
                        Animate(commands, index, entity, 0);
                    }
                    break;
                case UnloadState:
                    movable.movable = false;
                    Animate(commands, index, entity, 0);
                    break;
                default:
                    break;
                }
            });
    }

    if (updateCount < 1)
        return;

    // The mining steps of one step are applied one after the other in query order, so that two minecarts
    // on one mine never take the same ore; the other states only touch their own minecart.
    struct MiningStep
    {
        int index = 0;
        Entity minecart;
        MinecartComponent* component = nullptr;
        StateControlComponent* state = nullptr;
    };
    // There is one slot per minecart, sized beforehand, and the parallel loop writes only the slot
    // of its own query index, so it needs no lock. Slots of carts that are not mining keep a null
    // component and are skipped later.
    std::vector<MiningStep> mining(static_cast<std::size_t>(updateCount));
    EntityManager& entities = Entities();
    m_UpdateQuery.ForEachParallel(
        [&](Entity entity, int index, const LocalToWorld& transform, const InfluenceTag& influence,
            MinecartComponent& minecart, TargetComponent& target, StateControlComponent& state,
            MovableComponent& movable, PathRequestComponent& path, PathMoveComponent& move) {
            if (!state.IsValidTick())
                return;
            const Entity t = target.entity;
            const LocalToWorld* const targetTransform = t ? worldLookup.Find(t) : nullptr;
            switch (state.currentState)
            {
            case IdleState:
                if (targetTransform && !entities.IsEnabled<MineLockTag>(t))
                {
                    ResetFind(path, move, transform.Position(), targetTransform->Position());
                    state.InformChange(MovingState);
                }
                break;
            case MovingState:
                // The mine may vanish or be locked by another cart on the way; going back to Idle
                // clears the target and starts a new search.
                if (!targetTransform || entities.IsEnabled<MineLockTag>(t))
                    state.InformChange(IdleState);
                else if (WithinReach(transform.Position(), targetTransform->Position(), axis,
                                     minecart.miningRadiusSq))
                {
                    commands.SetEnabled<MineLockTag>(index, t, true);
                    state.InformChange(MiningState);
                }
                break;
            case MiningState:
                mining[static_cast<std::size_t>(index)] = {index, entity, &minecart, &state};
                break;
            case GoBackState:
                if (!targetTransform)
                    movable.movable = false;
                else if (WithinReach(transform.Position(), targetTransform->Position(), axis,
                                     minecart.miningRadiusSq))
                    state.InformChange(UnloadState);
                break;
            case UnloadState:
                // While the factory has this tag enabled, the cart stays in Unload with its load
                // and tries again in the next step.
                if (minecart.owner && entities.IsEnabled<MineStopTag>(minecart.owner))
                    break;
                // The load is copied into the message before it is cleared: a cart holding 50
                // sends 50 and then holds 0.
                commands.Append(
                    index, managerEntity,
                    MineAdjustBufElement{.influence = influence.team, .oreNumber = minecart.currentCapacity});
                minecart.currentCapacity = 0;
                state.InformChange(IdleState);
                break;
            default:
                break;
            }
        });

    const Lookup<MineComponent> mineLookup{entities};
    for (const MiningStep& step : mining)
    {
        if (!step.component)
            continue;
        const Entity t = entities.Get<TargetComponent>(step.minecart).entity;
        MineComponent* const mine = t && worldLookup.Has(t) ? mineLookup.Find(t) : nullptr;
        // An earlier cart in this loop may have just emptied the mine: if two carts are due 1 ore
        // each and 1 is left, the first takes it and the second ends up here.
        if (!mine || mine->oreRemain <= 0)
        {
            step.state->InformChange(IdleState);
            continue;
        }
        Mine(*step.component, *mine, deltaTime);
        // Fullness is tested first, so a cart that fills up with the mine's last ore drives home.
        // One that empties the mine with room to spare goes Idle and keeps its load: holding 30 of
        // 50, it can take 20 more elsewhere.
        if (step.component->currentCapacity >= step.component->limitCapacity)
        {
            commands.SetEnabled<MineLockTag>(step.index, t, false);
            step.state->InformChange(GoBackState);
        }
        else if (mine->oreRemain <= 0)
            step.state->InformChange(IdleState);
    }
}

} // namespace Orvane
