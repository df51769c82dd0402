/*
 * Turns three kinds of mailbox request into pooled effects. The general system is a template that
 * does its work here: OnUpdate drains the mailbox, and Borrow filters a request, builds the pool
 * parameter and picks a pool call by three questions: does the effect move, is there more than
 * one, and is there anything to add to the new entities. All three systems run in FirstSystemGroup
 * and return early on a step without time, before their mailbox is drained.
 */
#pragma once

#include "engine/ecs/System.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/effects/EffectBorrowBufElements.h"
#include "game/effects/EntityEffectPool.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/effects/EffectBufElements.h"
#include "kernel/core/log/LogManager.h"

#include <fmt/format.h>

#include <vector>

namespace Orvane
{

/// Borrows the simple effects requested in the effect mailbox, at the start of the next step with time.
class EffectSimpleBorrowSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<EffectSimpleBufElement> m_Query{*this, Engine::Required};
};

/// Spawns the skill effects requested in the effect mailbox, at the start of the next step with time; each
/// spawned effect is given the request's tags.
class EffectSkillBorrowSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<EffectSkillBufElement> m_Query{*this, Engine::Required};
};

/// Borrows the effects requested in its mailbox, at the start of the next step with time; with a component
/// type, every borrowed entity is also given the request's value of it.
template <class... Ts>
class EffectBorrowSystem final : public Engine::System
{
    // Borrow reads a single value, data1, so a second type would have no value handed to the
    // entity.
    static_assert(sizeof...(Ts) <= 1, "Requests with more than one component value have no system.");

public:
    using UpdateInGroup = FirstSystemGroup;

    /// The speed above which a request is for a moving effect.
    static constexpr float mc_Movable = 0.001f;

private:
    void OnUpdate() override
    {
        if (!(Time().deltaTime > 0.0f))
            return;
        // Counts requests, not entities: one request with an effectCount of 5 adds 1, and so does
        // one that Borrow refuses.
        std::size_t borrowed = 0;
        DrainQueued<EffectBufElement<Ts...>>(Entities(),
                                             Entities().template SingletonEntity<EffectBufElement<Ts...>>(),
                                             "effect", [&](const EffectBufElement<Ts...>& element) {
                                                 ++borrowed;
                                                 Borrow(element.data);
                                             });
        // Decided at compile time, so the system without a component value contains no logging.
        if constexpr (sizeof...(Ts) > 0)
        {
            if (borrowed > 0)
                LogManager::Debug(fmt::format("EffectBorrowSystem<T1> borrow effect: {}", borrowed), true);
        }
    }

    static void Borrow(const EffectBorrow<Ts...>& request)
    {
        // Runs before any pool call, so effectCount is at least 1 from here on and a test for more
        // than 1 is enough to tell a batch from a single effect.
        if (request.effectID < 1 || request.effectCount < 1 || request.scale == 0.0f)
            return;
        const EntityEffectPool::BorrowParameter parameter{.influence = request.influence,
                                                          .delay = request.delay,
                                                          .effectID = request.effectID,
                                                          .pierce = request.pierce,
                                                          .duration = request.duration,
                                                          .scale = request.scale,
                                                          .position = request.position,
                                                          .parent = request.parent,
                                                          .damageData = request.damageData};
        // True when a new entity needs something added. With a component type there is always its
        // value to give; without one, only a request with tags needs a callback.
        const bool callback = sizeof...(Ts) > 0 || !request.addTags.empty();
        // Holds its own copy of the request, because the reference belongs to the mailbox element
        // and must not be relied on once the drain has moved on.
        const auto give = [request](const Engine::CommandBuffer& commands, Engine::Entity entity) {
            if (!request.addTags.empty())
                commands.Add(entity, Engine::ComponentTypeSpan(request.addTags));
            if constexpr (sizeof...(Ts) > 0)
                commands.Add(entity, request.data1);
        };
        // An empty function stands for nothing to add. The single-effect calls below receive it in
        // that case, while the batch calls leave the argument out.
        const EntityEffectPool::SingleFunc single =
            callback ? EntityEffectPool::SingleFunc(give) : EntityEffectPool::SingleFunc{};
        // Gives every entity of a batch the same tags and value as a single effect would get.
        const EntityEffectPool::MultiFunc multi = [give](const Engine::CommandBuffer& commands,
                                                         std::span<const Engine::Entity> entities) {
            for (const Engine::Entity entity : entities)
                give(commands, entity);
        };

        // A speed of exactly 0.001, of zero or below zero counts as standing still, and the
        // request's other movement fields are then not read. A speed of 0.5 takes this branch.
        if (request.moveSpeed > mc_Movable)
        {
            const EntityEffectPool::MoveParameter move{.turn2D = request.turn2D > 0,
                                                       .speedMove = request.moveSpeed,
                                                       .speedTurn = 1.0f,
                                                       .limitDistance = request.moveDistance,
                                                       .direction = request.moveDir};
            // With 5 effects and tags, the batch callback is passed; with 5 and nothing to add, it
            // is left out; with 1, the single callback goes along, empty or not.
            if (request.effectCount > 1 && callback)
                EntityEffectPool::BorrowMoveEffects(request.effectCount, parameter, move, multi);
            else if (request.effectCount > 1)
                EntityEffectPool::BorrowMoveEffects(request.effectCount, parameter, move);
            else
                EntityEffectPool::BorrowMoveEffect(parameter, move, single);
            // Without this return a moving request would also be borrowed as a standing effect.
            return;
        }
        if (request.effectCount > 1 && callback)
            EntityEffectPool::BorrowEffects(request.effectCount, parameter, multi);
        else if (request.effectCount > 1)
            EntityEffectPool::BorrowEffects(request.effectCount, parameter);
        else
            EntityEffectPool::BorrowEffect(parameter, single);
    }

    Engine::Query<EffectBufElement<Ts...>> m_Query{*this, Engine::Required};
};

} // namespace Orvane
