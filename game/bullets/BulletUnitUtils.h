#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/math/Vector.h"
#include "game/data/BulletSOConfig.h"
#include "game/ground/AudioBufElement.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/bullets/BulletComponents.h"
#include "game/ground/combat/DamageComponents.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Orvane::BulletUnitUtils
{

/// Who fires a volley, as each of its bullet requests names it.
struct Shooter
{
    Engine::Entity entity;
    EffectOrigin origin;
    /// Draw a bullet id for each request.
    bool verify = false;
    std::uint8_t influence = 0;
    std::uint32_t ownerID = 0;
    Engine::Vector3 position{0.0f};
    Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The errors of `MakeUnit`: a cell without a bullet, and a step with more cells than a list holds.
void LogInvalidCell(std::int32_t rowID, std::int32_t unitID);
void LogFullUnit(std::int32_t rowID, std::int32_t unitID);

inline EffectOrigin OriginOf(const UniqueIDComponent& uniqueID, const DamageIdentifyComponent& identity)
{
    return {uniqueID.identify, identity.configID, identity.classifyID, identity.origin};
}

/// The owner `entity` at `position` and `rotation`, firing as `influence` for `ownerID`.
inline Shooter ShooterOf(Engine::Entity entity, const UniqueIDComponent& uniqueID,
                         const DamageIdentifyComponent& identity, bool verify, std::uint8_t influence,
                         std::uint32_t ownerID, const Engine::Vector3& position,
                         const Engine::Quaternion& rotation)
{
    return {.entity = entity,
            .origin = OriginOf(uniqueID, identity),
            .verify = verify,
            .influence = influence,
            .ownerID = ownerID,
            .position = position,
            .rotation = rotation};
}

/// The owner firing a unit of its own: a volley with bullet ids, as the team and the owner of its state.
template <class State>
Shooter LocalShooter(Engine::Entity entity, const UniqueIDComponent& uniqueID,
                     const DamageIdentifyComponent& identity, const State& state,
                     const Engine::Vector3& position, const Engine::Quaternion& rotation)
{
    return ShooterOf(entity, uniqueID, identity, true, state.influence, state.ownerID, position, rotation);
}

/// The owner's current unit, or null when its index is outside the list.
template <class State, class Element>
const decltype(Element::unit)* CurrentUnit(const State& state, const Engine::Buffer<Element>& units)
{
    if (state.currentIndex < 0 || state.currentIndex >= static_cast<int>(units.size()))
        return nullptr;
    return &units[static_cast<std::size_t>(state.currentIndex)].unit;
}

/// Appends one bullet request for each cell of the unit to the bullet mailbox, from the shooter's socket of
/// the cell (socket 0 when its index is outside the list, which must not be empty), in one command.
template <class Unit>
void Fire(const Engine::ParallelCommands& commands, int sortKey, Engine::Entity mailbox,
          const Shooter& shooter, const Engine::Buffer<BulletSocketBufElement>& sockets, const Unit& unit)
{
    // What all requests of the shot share; each cell then names its bullet and its socket's place.
    BulletBufElement shot;
    BulletEffect& common = shot.effect;
    common.verify = shooter.verify;
    common.influence = shooter.influence;
    common.rotMode = unit.rotMode;
    common.unitID = unit.unitID;
    common.ownerID = shooter.ownerID;
    common.duration = unit.duration;
    if constexpr (requires { unit.distance; })
        common.distance = unit.distance;
    common.angle = unit.angle;
    common.entity = shooter.entity;
    common.origin = shooter.origin;
    common.offsetRot = unit.offsetRot;
    common.offsetPos = unit.offsetPos;

    // Kept for the thread's next shot, so that a shot allocates nothing. Each request starts as the shared
    // part.
    thread_local std::vector<BulletBufElement> requests;
    const std::span<const BulletCell> cells = unit.bullets.Cells();
    requests.assign(cells.size(), shot);
    const int socketCount = static_cast<int>(sockets.size());
    // Cells that fire from one socket in a row share its place in the world.
    int placed = -1;
    for (std::size_t index = 0; index < cells.size(); ++index)
    {
        const BulletCell& cell = cells[index];
        const bool valid = cell.socketIndex >= 0 && cell.socketIndex < socketCount;
        const int socketIndex = valid ? cell.socketIndex : 0;
        if (socketIndex != placed)
        {
            const BulletSocketBufElement& socket = sockets[static_cast<std::size_t>(socketIndex)];
            common.socketPos = shooter.position + shooter.rotation * socket.offsetPos;
            common.socketRot = shooter.rotation * socket.relativeRot;
            placed = socketIndex;
        }
        BulletEffect& request = requests[index].effect;
        request.bulletCount = cell.bulletCount;
        request.bulletID = cell.bulletID;
        request.socketPos = common.socketPos;
        request.socketRot = common.socketRot;
    }
    commands.Append(sortKey, mailbox, std::span<const BulletBufElement>(requests));
}

/// The delay step of an owner's current unit: the unit time moves on by the owner's unit speed, and once it
/// reaches the unit's delay the unit fires from the shooter, its sound is asked for when it has a cell, and
/// the attack step follows with the time running on. True when the unit fired.
template <class State, class Unit>
bool FireAfterDelay(const Engine::ParallelCommands& commands, int sortKey, Engine::Entity mailbox,
                    Engine::Entity audio, const Shooter& shooter,
                    const Engine::Buffer<BulletSocketBufElement>& sockets, const Unit& unit, State& state,
                    float deltaTime)
{
    state.time += state.unitSpeed * deltaTime;
    if (state.time < unit.delay)
        return false;
    Fire(commands, sortKey, mailbox, shooter, sockets, unit);
    if (!unit.bullets.IsEmpty() && unit.soundID >= 1)
        commands.Append(sortKey, audio, AudioBufElement{AudioType::Sound, unit.soundID});
    state.step = BulletUnitStep::Attack;
    return true;
}

/// The attack step of an owner's current unit, when its index is in the list: once the unit time reaches the
/// unit's total, the next unit starts from `Idle` (the same one when it loops), and after the last the cycle
/// passes through `Ending`.
template <class State, class Element>
void AttackStep(State& state, const Engine::Buffer<Element>& units, float deltaTime)
{
    const auto* const unit = CurrentUnit(state, units);
    if (!unit)
        return;
    state.time += state.unitSpeed * deltaTime;
    if (state.time < unit->total)
        return;
    state.time = 0.0f;
    if (!unit->loop)
        ++state.currentIndex;
    state.step =
        state.currentIndex < static_cast<int>(units.size()) ? BulletUnitStep::Idle : BulletUnitStep::Ending;
}

/// One frame of an owner's unit cycle. From `Idle` the delay starts, at time 0, when `start` allows it;
/// `delay` runs the delay step; the attack step is `AttackStep`; at `Ending` or `PrepareOff`, `end` runs with
/// the step as it was, then the cycle starts over from the first unit.
template <class State, class Element, class Start, class Delay, class End>
void StepUnit(State& state, const Engine::Buffer<Element>& units, float deltaTime, Start start, Delay delay,
              End end)
{
    switch (state.step)
    {
    case BulletUnitStep::Idle:
        if (start())
        {
            state.step = BulletUnitStep::Delay;
            state.time = 0.0f;
        }
        return;
    case BulletUnitStep::Delay:
        delay();
        return;
    case BulletUnitStep::Attack:
        AttackStep(state, units, deltaTime);
        return;
    case BulletUnitStep::Ending:
    case BulletUnitStep::PrepareOff:
        end();
        state.currentIndex = 0;
        state.step = BulletUnitStep::Idle;
        return;
    }
}

/// The first unit of the list with the id, for an id of 1 or more.
template <class Element, class Unit>
bool TryGetUnit(std::int32_t unitID, const Engine::Buffer<Element>& units, Unit& found)
{
    if (unitID < 1)
        return false;
    for (const Element& element : units)
    {
        if (element.unit.unitID == unitID)
        {
            found = element.unit;
            return true;
        }
    }
    return false;
}

/// The unit of one step of the unit row `rowID`, with the cells that name a bullet, at most as many as a list
/// holds; one error says that cells were left out. Cells without a bullet are logged too when `logInvalid`.
template <class Unit>
Unit MakeUnit(const BulletUnitModule& module, std::int32_t rowID, bool logInvalid)
{
    Unit unit;
    unit.loop = module.loop;
    if constexpr (requires { unit.moment; })
        unit.moment = module.moment;
    if constexpr (requires { unit.animID; })
        unit.animID = module.animID;
    unit.rotMode = module.rotMode;
    unit.unitID = module.unitID;
    unit.soundID = module.soundID;
    unit.delay = module.delay;
    unit.total = module.total;
    unit.duration = module.duration;
    if constexpr (requires { unit.distance; })
        unit.distance = module.distance;
    unit.angle = module.angle;
    unit.offsetRot = module.offsetRot;
    unit.offsetPos = module.offsetPos;
    bool full = false;
    for (const BulletCellModule& cell : module.bullets)
    {
        if (cell.bulletID < 1)
        {
            if (logInvalid)
                LogInvalidCell(rowID, module.unitID);
            continue;
        }
        if (!unit.bullets.Add({cell.bulletID, cell.bulletCount, cell.muzzleIndex}) && !full)
        {
            full = true;
            LogFullUnit(rowID, module.unitID);
        }
    }
    return unit;
}

/// Rebuilds a unit list from the steps of a row that have a unit id, without logging.
template <class Element>
void RefillUnits(Engine::Buffer<Element>& units, const BulletUnitSOData& row)
{
    units.clear();
    for (const BulletUnitModule& module : row.units)
    {
        if (module.unitID >= 1)
            units.push_back({MakeUnit<decltype(Element::unit)>(module, row.id, false)});
    }
}

} // namespace Orvane::BulletUnitUtils
