#include "game/bullets/BulletAutoUnitSystems.h"

namespace Orvane
{

using namespace Engine;

namespace
{

/// The first unit of the list with the id, for an id of 1 or more.
bool TryGetUnit(std::int32_t unitID, const Buffer<BulletAutoUnitBufElement>& units, BulletAutoUnit& found)
{
    if (unitID < 1)
        return false;
    for (const BulletAutoUnitBufElement& element : units)
    {
        if (element.unit.unitID == unitID)
        {
            found = element.unit;
            return true;
        }
    }
    return false;
}

/// One bullet request per cell of the unit, from the owner's sockets as it stands now.
void Emit(const ParallelCommands& commands, int sortKey, Entity managerEntity, Entity owner,
          const LocalToWorld& world, const UniqueIDComponent& uniqueID,
          const DamageIdentifyComponent& identity, const Buffer<BulletSocketBufElement>& sockets,
          const BulletAutoUnit& unit, bool verify, std::uint8_t influence, std::uint32_t ownerID)
{
    const Vector3 position = world.Position();
    const Quaternion rotation = world.Rotation();
    const int socketCount = static_cast<int>(sockets.size());
    for (const BulletCell& cell : unit.bullets)
    {
        const bool valid = cell.socketIndex >= 0 && cell.socketIndex < socketCount;
        const BulletSocketBufElement& socket =
            sockets[valid ? static_cast<std::size_t>(cell.socketIndex) : 0];
        BulletEffect effect;
        effect.verify = verify;
        effect.influence = influence;
        effect.rotMode = unit.rotMode;
        effect.bulletCount = cell.bulletCount;
        effect.bulletID = cell.bulletID;
        effect.unitID = unit.unitID;
        effect.ownerID = ownerID;
        effect.duration = unit.duration;
        effect.distance = unit.distance;
        effect.angle = unit.angle;
        effect.entity = owner;
        effect.origin = {uniqueID.identify, identity.configID, identity.classifyID, identity.origin};
        effect.offsetRot = unit.offsetRot;
        effect.offsetPos = unit.offsetPos;
        effect.socketPos = position + rotation * socket.offsetPos;
        effect.socketRot = rotation * socket.relativeRot;
        commands.Append(sortKey, managerEntity, BulletBufElement{effect});
    }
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
        if (TryGetUnit(entry.unitID, units, unit) && !unit.bullets.IsEmpty())
        {
            Emit(commands, queryIndex, managerEntity, entity, world, uniqueID, identity, sockets, unit, false,
                 entry.influence, entry.ownerID);
        }
        pending.erase(pending.begin());
    });
}

} // namespace Orvane
