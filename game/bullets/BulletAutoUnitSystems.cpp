#include "game/bullets/BulletAutoUnitSystems.h"

#include "game/bullets/BulletUnitUtils.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// One bullet request per cell of the unit, from the owner's sockets as it stands now.
void Emit(const ParallelCommands& commands, int sortKey, Entity managerEntity, Entity owner,
          const LocalToWorld& world, const UniqueIDComponent& uniqueID,
          const DamageIdentifyComponent& identity, const Buffer<BulletSocketBufElement>& sockets,
          const BulletAutoUnit& unit, bool verify, std::uint8_t influence, std::uint32_t ownerID)
{
    BulletUnitUtils::Fire(commands, sortKey, managerEntity,
                          {.entity = owner,
                           .origin = BulletUnitUtils::OriginOf(uniqueID, identity),
                           .verify = verify,
                           .influence = influence,
                           .ownerID = ownerID,
                           .position = world.Position(),
                           .rotation = world.Rotation()},
                          sockets, unit);
}

} // namespace

void BulletAutoUnitSystem::OnCreate()
{
    Require<BulletBufElement>();
    Require<AudioBufElement>();
}

void BulletAutoUnitSystem::OnUpdate()
{
    const float deltaTime = Time().deltaTime;
    const Entity managerEntity = Entities().SingletonEntity<BulletBufElement>();
    const Entity audioEntity = Entities().SingletonEntity<AudioBufElement>();
    if (!(deltaTime > 0.0f) || managerEntity == Entity{} || audioEntity == Entity{})
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const LocalToWorld& world,
                                const UniqueIDComponent& uniqueID, const DamageIdentifyComponent& identity,
                                const Buffer<BulletAutoUnitBufElement>& units,
                                const Buffer<BulletSocketBufElement>& sockets, BulletAutoComponent& state) {
        if (units.empty() || sockets.empty())
            return;
        const int count = static_cast<int>(units.size());
        const bool inRange = state.currentIndex >= 0 && state.currentIndex < count;
        switch (state.step)
        {
        case BulletUnitStep::Idle:
            if (inRange)
            {
                state.step = BulletUnitStep::Delay;
                state.time = 0.0f;
            }
            return;
        case BulletUnitStep::Delay:
        {
            if (!inRange)
                return;
            const BulletAutoUnit& unit = units[static_cast<std::size_t>(state.currentIndex)].unit;
            state.time += state.unitSpeed * deltaTime;
            if (state.time < unit.delay)
                return;
            Emit(commands, queryIndex, managerEntity, entity, world, uniqueID, identity, sockets, unit, true,
                 state.influence, state.ownerID);
            if (!unit.bullets.IsEmpty() && unit.soundID >= 1)
                commands.Append(queryIndex, audioEntity, AudioBufElement{AudioType::Sound, unit.soundID});
            if (state.self)
            {
                commands.Append(queryIndex, managerEntity,
                                BulletUnitSendBufElement{{state.influence, state.ownerID, uniqueID.identify,
                                                          unit.unitID, Vector3(0.0f)}});
            }
            state.step = BulletUnitStep::Attack;
            return;
        }
        case BulletUnitStep::Attack:
        {
            if (!inRange)
                return;
            const BulletAutoUnit& unit = units[static_cast<std::size_t>(state.currentIndex)].unit;
            state.time += state.unitSpeed * deltaTime;
            if (state.time < unit.total)
                return;
            state.time = 0.0f;
            if (!unit.loop)
                ++state.currentIndex;
            state.step = state.currentIndex < count ? BulletUnitStep::Idle : BulletUnitStep::Ending;
            return;
        }
        case BulletUnitStep::Ending:
        case BulletUnitStep::PrepareOff:
            state.currentIndex = 0;
            state.step = BulletUnitStep::Idle;
            return;
        }
    });
}

void BulletAutoUnitSyncSystem::OnUpdate()
{
    const Entity managerEntity = Entities().SingletonEntity<BulletBufElement>();
    if (!(Time().deltaTime > 0.0f) || managerEntity == Entity{})
        return;

    const ParallelCommands commands = EndOfSimulationCommands().Parallel();
    m_Query.ForEachParallel([&](Entity entity, int queryIndex, const Buffer<BulletAutoUnitBufElement>& units,
                                const Buffer<BulletSocketBufElement>& sockets, const LocalToWorld& world,
                                const UniqueIDComponent& uniqueID, const DamageIdentifyComponent& identity,
                                Buffer<BulletSyncBufElement>& pending) {
        if (pending.empty() || units.empty() || sockets.empty())
            return;
        const BulletSyncUnit entry = pending.front().unit;
        BulletAutoUnit unit;
        if (BulletUnitUtils::TryGetUnit(entry.unitID, units, unit) && !unit.bullets.IsEmpty())
        {
            Emit(commands, queryIndex, managerEntity, entity, world, uniqueID, identity, sockets, unit, false,
                 entry.influence, entry.ownerID);
        }
        pending.erase(pending.begin());
    });
}

} // namespace Orvane
