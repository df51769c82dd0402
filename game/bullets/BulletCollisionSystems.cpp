/*
 * Walks the contact events of each bullet and decides what every contact costs it. Both systems
 * filter contacts by the bullet's collision memory and by team, and share Strike for the hit
 * itself. Pierce, bounces and memory belong to the bullet and change at once, so later contacts of
 * the same frame see them; hit records, effects and the release tag go through the
 * end-of-simulation commands, because the loops run in parallel and other entities are only read.
 */
#include "game/bullets/BulletCollisionSystems.h"

#include "engine/math/Rotation.h"
#include "game/core/physics/StatefulUtils.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/combat/HitComponents.h"
#include "game/ground/field/NeutralityTag.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

// Compares the entity alone, not the entry's time or duration: an opponent is ignored for as long
// as its entry is in the buffer.
bool Remembers(const Buffer<CollisionBufElement>& memory, Entity entity)
{
    return std::ranges::any_of(memory, [&](const CollisionBufElement& hit) { return hit.entity == entity; });
}

/// What a strike of one frame needs beside the bullet.
struct Strike
{
    // Both references are borrowed from locals of OnUpdate, so a Strike must not outlive the loop
    // that builds it.
    const ParallelCommands& commands;
    const Lookup<const HitBufElement>& hitLookup;
    Entity hitMgrEntity;
    int sortKey = 0;

    /// Remembers the opponent, spends one pierce and hands over the hit record; true when the bullet is
    /// spent. An opponent without hit handling costs the bullet all the same but takes no hit.
    bool Hit(Entity opponent, const Vector3& position, const BulletCommonComponent& common,
             BulletParamComponent& param, Buffer<CollisionBufElement>& memory) const
    {
        // Stored before anything else, so a second event with the same opponent in this frame is
        // already skipped.
        memory.push_back({.time = 0.0f, .duration = common.collisionBufDuration, .entity = opponent});
        --param.pierce;
        if (hitLookup.Has(opponent))
        {
            // The position goes into a copy; the bullet's own damage data stays as it was for the
            // next opponent.
            DamageResult hit = param.damageData;
            hit.position = position;
            commands.Append(sortKey, opponent, HitBufElement{hit});
        }
        if (param.hitEffectID >= 1)
            commands.Append(sortKey, hitMgrEntity, HitEffectBufElement{param.hitEffectID, position});
        // With a pierce of 2 the first opponent leaves 1 and the bullet flies on; the second
        // leaves 0 and this returns true.
        return param.pierce < 1;
    }
};

} // namespace

void BulletCollisionSystem::OnCreate()
{
    Require<HitEffectBufElement>();
}

void BulletCollisionSystem::OnUpdate()
{
    const Entity hitMgrEntity = Entities().SingletonEntity<HitEffectBufElement>();
    if (!(Time().deltaTime > 0.0f) || hitMgrEntity == Entity{})
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Lookup<const InfluenceTag> influenceLookup(Entities());
    const Lookup<const HitBufElement> hitLookup(Entities());
    m_Query.ForEachParallel([&](Entity bullet, int queryIndex, const Buffer<StatefulTriggerEvent>& events,
                                const LocalToWorld& world, const BulletCommonComponent& common,
                                Buffer<CollisionBufElement>& memory, BulletParamComponent& param) {
        // A bullet without damage options ignores its contacts altogether: it spends no pierce and
        // is not released here.
        if (param.damageData.options == DamageOptions::None || events.empty())
            return;
        const Strike strike{commands, hitLookup, hitMgrEntity, queryIndex};
        for (const StatefulTriggerEvent& event : events)
        {
            // Tested before the contact is looked at, so a bullet that comes in with no pierce
            // left is released without striking anyone.
            if (param.pierce < 1)
            {
                commands.Add<ReleaseTag>(queryIndex, bullet);
                return;
            }
            const Entity other = event.GetOtherEntity(bullet);
            const InfluenceTag* const team = influenceLookup.Find(other);
            // A contact without a team tag, with a team that does not match, or still remembered
            // costs no pierce and leaves no new entry.
            if (!team || !team->Matching(param.influence) || Remembers(memory, other))
                continue;
            // The position where it strikes, which moves on as the bullet flies.
            if (strike.Hit(other, world.Position(), common, param, memory))
            {
                commands.Add<ReleaseTag>(queryIndex, bullet);
                return;
            }
        }
    });
}

void BulletBounceCollisionSystem::OnCreate()
{
    Require<HitEffectBufElement>();
}

void BulletBounceCollisionSystem::OnUpdate()
{
    const Entity hitMgrEntity = Entities().SingletonEntity<HitEffectBufElement>();
    if (!(Time().deltaTime > 0.0f) || hitMgrEntity == Entity{})
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    const Lookup<const NeutralityTag> neutralityLookup(Entities());
    const Lookup<const InfluenceTag> influenceLookup(Entities());
    const Lookup<const HitBufElement> hitLookup(Entities());
    m_Query.ForEachParallel([&](Entity bullet, int queryIndex, const Buffer<StatefulCollisionEvent>& events,
                                const LocalToWorld& world, const BulletCommonComponent& common,
                                LocalTransform& local, BulletParamComponent& param,
                                Buffer<CollisionBufElement>& memory) {
        if (param.damageData.options == DamageOptions::None || events.empty())
            return;
        const Strike strike{commands, hitLookup, hitMgrEntity, queryIndex};
        const Vector3 position = world.Position();
        // Only queues the tag, so each caller has to return afterwards, or the remaining events
        // would still be handled.
        const auto release = [&] { commands.Add<ReleaseTag>(queryIndex, bullet); };
        for (const StatefulCollisionEvent& event : events)
        {
            // The bounce count matters only for rebounding rows; other bullets may carry 0 there
            // and still strike opponents.
            if (param.pierce < 1 || (common.rebound && param.bounce < 1))
            {
                release();
                return;
            }
            const Entity other = event.GetOtherEntity(bullet);
            // Covers neutral objects as well: a contact that lasts several frames would otherwise
            // turn the bullet and spend a bounce in each of them.
            if (Remembers(memory, other))
                continue;
            // Asked before the team, so an entity with both tags acts as an obstacle and takes no
            // hit.
            if (neutralityLookup.Has(other))
            {
                if (!common.rebound)
                {
                    release();
                    return;
                }
                memory.push_back({.time = 0.0f, .duration = common.collisionBufDuration, .entity = other});
                const Vector3 heading = StatefulUtils::CalculateBounceDirectionByNormal(
                    world.Forward(), event.GetNormalFrom(bullet));
                local.rotation = LookRotation(heading, Axis::Up);
                // With 2 bounces left the first obstacle leaves 1 and the bullet flies on; the
                // second leaves 0 and releases it.
                if (--param.bounce <= 0)
                {
                    release();
                    return;
                }
                continue;
            }
            const InfluenceTag* const team = influenceLookup.Find(other);
            if (!team || !team->Matching(param.influence))
                continue;
            if (strike.Hit(other, position, common, param, memory))
            {
                release();
                return;
            }
        }
    });
}

} // namespace Orvane
