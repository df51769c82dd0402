/*
 * Drives how a shooter fires the units of a weapon row. The sequence holds the units and the
 * current index; the cycle runs a clock over them and decides when a group starts, shoots and
 * gives way to the next. A shot goes from a socket lookup through the bullet table, which supplies
 * the row and its muzzle effect, to the code that spawns bullets. The replay plays another
 * shooter's reported units from a queue, finding each by id instead of by the current index.
 */
#include "game/weapons/WeaponUnits.h"

#include "game/bullets/EntityBulletPool.h"
#include "game/core/access/EntityCommonSystem.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/core/math/VectorUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"
#include "kernel/world/MovePredictor.h"

#include <fmt/format.h>

#include <algorithm>

namespace Orvane
{

using namespace Engine;

// Both containers hold copies. For a repeated unit id the map keeps the first unit, because
// emplace does not overwrite, while the list keeps both.
void WeaponUnitSequence::Assign(const std::vector<WeaponUnitModule>& units)
{
    Clear();
    m_Units = units;
    for (const WeaponUnitModule& unit : m_Units)
        m_UnitMap.emplace(unit.unitID, unit);
}

void WeaponUnitSequence::Clear()
{
    m_UnitMap.clear();
    m_Units.clear();
    m_CurrentIndex = 0;
}

bool WeaponUnitSequence::GetCurrentUnit(int& index, WeaponUnitModule& unit) const
{
    if (m_Units.empty())
    {
        index = -1;
        unit = WeaponUnitModule{};
        return false;
    }
    index = m_Units.size() == 1 ? 0 : std::clamp(m_CurrentIndex, 0, static_cast<int>(m_Units.size()) - 1);
    unit = m_Units[static_cast<std::size_t>(index)];
    return true;
}

bool WeaponUnitSequence::GetCurrentUnits(int& index, std::vector<WeaponUnitModule>& list) const
{
    list.clear();
    if (m_Units.empty())
    {
        index = -1;
        return false;
    }
    if (m_Units.size() == 1)
    {
        index = 0;
        list.push_back(m_Units.front());
        return true;
    }
    const int count = static_cast<int>(m_Units.size());
    index = std::clamp(m_CurrentIndex, 0, count - 1);
    // With totals 0, 0, 1.5 and 2 and the current index at 0, the loop takes the first three units
    // and leaves index at 2. A group that no total closes stops at the end of the row and does not
    // wrap round.
    for (int at = index; at < count; ++at)
    {
        list.push_back(m_Units[static_cast<std::size_t>(at)]);
        index = at;
        if (m_Units[static_cast<std::size_t>(at)].total > 0.0f)
            break;
    }
    return !list.empty();
}

bool WeaponUnitSequence::GetMapUnit(std::int32_t unitID, WeaponUnitModule& unit) const
{
    const WeaponUnitModule* const found = FindUnit(unitID);
    unit = found != nullptr ? *found : WeaponUnitModule{};
    return found != nullptr;
}

// The pointer leads into the map, so it is good only until the next Assign or Clear; GetMapUnit
// copies the unit instead.
const WeaponUnitModule* WeaponUnitSequence::FindUnit(std::int32_t unitID) const
{
    const auto found = m_UnitMap.find(unitID);
    return found != m_UnitMap.end() ? &found->second : nullptr;
}

bool WeaponUnitSequence::IsLastUnit(int index) const
{
    return m_Units.size() < 2 || index >= static_cast<int>(m_Units.size()) - 1;
}

bool WeaponUnitSequence::InRange(const Vector3& origin, const Vector3& position) const
{
    int index = 0;
    WeaponUnitModule unit;
    if (!GetCurrentUnit(index, unit))
        return false;
    const Vector3 offset = position - origin;
    // Comparing squares spares a square root. The bound is exclusive: with a distance of 5, an
    // offset of (3, 4, 0) gives 25 < 25 and is out of range.
    return dot(offset, offset) < unit.distance * unit.distance;
}

void WeaponUnitSequence::ChangeCurrentIndex()
{
    if (m_Units.empty())
        return;
    // Once FireVolley has set the index to the last unit of a group, this one step lands on the
    // first unit of the next: with three units, 1 goes to 2 and 2 to 0.
    m_CurrentIndex = m_CurrentIndex + 1 >= static_cast<int>(m_Units.size()) ? 0 : m_CurrentIndex + 1;
}

bool FindMuzzle(const std::vector<Ref<Transform>>& sockets, int index, Ref<Transform>& socket)
{
    socket = nullptr;
    if (index < 0 || sockets.empty())
        return false;
    // Only an index past the end falls back to the first muzzle: with two sockets, 5 gives socket
    // 0. An empty slot within the range is not replaced by another.
    socket =
        index < static_cast<int>(sockets.size()) ? sockets[static_cast<std::size_t>(index)] : sockets.front();
    return socket != nullptr;
}

Vector3 SocketPosition(const std::vector<Ref<Transform>>& sockets, int index, const Vector3& own)
{
    if (index < 0 || sockets.empty())
        return own;
    const Ref<Transform>& socket =
        index < static_cast<int>(sockets.size()) ? sockets[static_cast<std::size_t>(index)] : sockets.front();
    return socket ? socket->Position() : own;
}

bool FindSocket(const std::vector<Ref<Transform>>& sockets, int index, std::string_view kind,
                std::string_view name, Ref<Transform>& socket)
{
    if (FindMuzzle(sockets, index, socket))
        return true;
    LogManager::Error(fmt::format("{} {} can't find socket: {}", kind, name, index));
    return false;
}

bool PredictAim(const std::vector<Ref<Transform>>& sockets, std::string_view kind, std::string_view name,
                std::uint32_t uniqueID, const WeaponUnitModule& unit, Vector3& aim)
{
    if (uniqueID == 0 || unit.bullets.empty())
        return false;
    const WeaponBulletModule& module = unit.bullets.front();
    Ref<Transform> socket;
    if (!FindSocket(sockets, module.muzzleIndex, kind, name, socket))
        return false;
    const BulletSOConfig* const config = DataSOManager::Get<BulletSOConfig>();
    const BulletSOData* const row = config ? config->Get(module.bulletID) : nullptr;
    return row && MovePredictor::PredictPosition(uniqueID, socket->Position() + socket->Forward(),
                                                 row->moveSpeed, unit.predictOffset, aim);
}

// Shots.

WeaponShot WeaponShot::Of(const WeaponUnitModule& unit, const WeaponBulletModule& module,
                          std::uint32_t verifyID)
{
    return {.verifyID = verifyID,
            .unitID = unit.unitID,
            .bulletID = module.bulletID,
            .bulletCount = module.bulletCount,
            .duration = unit.duration,
            .distance = unit.distance,
            .offsetPos = unit.offsetPos,
            .offsetRot = unit.offsetRot};
}

bool KeepLent(const Ref<Transform>& effect, bool borrowerAlive)
{
    if (!effect)
        return false;
    if (borrowerAlive)
        return true;
    if (const Ref<EffectPool> owner = EffectPoolManager::DefaultPool())
        owner->Revert(effect);
    return false;
}

void SeatOnSocket(Transform& effect, const Ref<Transform>& socket)
{
    effect.SetParent(socket);
    effect.SetLocalPosition(Vector3(0.0f));
    effect.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}

namespace
{

void LendMuzzleEffect(std::int32_t effectID, const Ref<Transform>& socket)
{
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (!pool)
        return;
    // The callback tests the socket when the effect arrives, so a socket that goes in the meantime
    // sends the effect back to the pool through KeepLent.
    pool->Borrow(effectID, EffectPool::Lent([socket](Ref<Transform> effect) {
                     if (KeepLent(effect, static_cast<bool>(socket)))
                         SeatOnSocket(*effect, socket);
                 }));
}

} // namespace

void ShootFromSocket(const Mortal* owner, const Ref<Transform>& socket, std::int32_t bulletID,
                     std::function<void(const BulletSOData& row, const Ref<Transform>& socket)> emit)
{
    // The callback may run after this function has returned, so it owns copies of the socket
    // reference and of emit, and tests the socket only then.
    DataSOManager::AsyncGet<BulletSOConfig>(DataFunc<BulletSOConfig>(
        owner, [socket, bulletID, emit = std::move(emit)](const BulletSOConfig& config) {
            const BulletSOData* const row = config.Get(bulletID);
            if (!row || !socket)
                return;
            if (row->muzzleEffect > 0)
                LendMuzzleEffect(row->muzzleEffect, socket);
            emit(*row, socket);
        }));
}

void BorrowEntityBullets(const Transform& socket, const WeaponShot& shot, std::uint8_t influence,
                         std::uint32_t ownerID, DamageOrigin origin, float distance)
{
    // Each bullet is borrowed with a count of 1 so that it gets random offsets of its own: a
    // bulletCount of 3 makes three calls, and 0 makes none. The range is the distance argument,
    // not shot.distance.
    for (int index = 0; index < shot.bulletCount; ++index)
    {
        EffectOrigin from;
        from.originType = origin;
        EntityBulletPool::BorrowBullets(
            {.influence = influence,
             .bulletCount = 1,
             .bulletID = shot.bulletID,
             .unitID = shot.unitID,
             .verifyID = shot.verifyID,
             .ownerID = ownerID,
             .entity = Entity(),
             .origin = from,
             .duration = shot.duration,
             .distance = distance,
             .scale = 1.0f,
             .position = socket.Position() + RandomUtils::GetRandomPositionOffset(shot.offsetPos, true),
             .rotation = socket.Rotation() * RandomUtils::GetRandomRotationOffset(shot.offsetRot)});
    }
}

// Reported units.

const WeaponSyncTarget WeaponSyncTarget::Null{};

std::int32_t WeaponSyncTarget::Hash() const
{
    // Unsigned arithmetic wraps on overflow, where signed would be undefined. For the default
    // unitID of -1 the first step gives 17 * 23 - 1 = 390. Only the entity's index goes in, so
    // unequal targets can share a hash.
    constexpr std::uint32_t factor = 23;
    std::uint32_t hash = 17;
    hash = hash * factor + static_cast<std::uint32_t>(unitID);
    hash = hash * factor + uniqueID;
    hash = hash * factor + static_cast<std::uint32_t>(entity.index);
    hash = hash * factor + VectorUtils::Hash(position);
    return static_cast<std::int32_t>(hash);
}

// The cycle.

void WeaponUnitCycle::Assign(const WeaponSOData& row)
{
    Reset();
    m_Sequence.Assign(row.units);
    m_Unify = row.unify;
    m_EndAnimID = row.endAnimID;
    m_EndAnimTime = row.endAnimTime;
    m_Speed = row.speed;
}

void WeaponUnitCycle::Clear()
{
    m_Sequence.Clear();
}

void WeaponUnitCycle::On()
{
    m_PrepareOff = false;
    // A running cycle keeps its clock, so repeated calls do not restart the group. A stopped one
    // is rearmed, since Off leaves the clock and the group's flags as they were.
    if (m_Enabled)
        return;
    Rearm();
    m_Enabled = true;
}

void WeaponUnitCycle::Off()
{
    m_PrepareOff = false;
    m_Enabled = false;
}

void WeaponUnitCycle::Rearm()
{
    m_Time = 0.0f;
    m_Once = true;
    m_Delaying = true;
}

void WeaponUnitCycle::Reset()
{
    m_Sequence.ResetCurrentIndex();
    Off();
    Rearm();
}

bool WeaponUnitCycle::TakeFirstFrame()
{
    const bool first = m_Once;
    m_Once = false;
    return first;
}

bool WeaponUnitCycle::TakeShot(float delay)
{
    // The clock is not reset by the shot, so a group's total counts from its start: with a delay
    // of 0.3 and a total of 1.0 the group finishes 0.7 after its shot on that clock.
    if (!m_Delaying || m_Time < delay)
        return false;
    m_Delaying = false;
    return true;
}

bool WeaponUnitCycle::FinishGroup(const WeaponUnitModule& unit, int lastIndex)
{
    if (!unit.loop)
        m_Sequence.ChangeCurrentIndex();
    // The test uses lastIndex because the current index may just have moved on. With a stop
    // pending on a unified row of three units, a group ending at index 1 returns false and the row
    // goes on; one ending at index 2 returns true.
    const bool unifiedRest = m_Unify && !m_Sequence.IsLastUnit(lastIndex);
    return !unifiedRest && m_PrepareOff;
}

// The replay.

void WeaponReplay::Configure(const WeaponSOData& row)
{
    m_CheckSyncEnd = row.checkSyncEnd;
    m_CheckSyncTime = row.checkSyncTime;
}

void WeaponReplay::Add(const WeaponSyncTarget& entry)
{
    // Next takes Null from the queue as the sign that it is empty, so a queued Null could not be
    // told apart.
    if (entry != WeaponSyncTarget::Null)
        m_Queue.Enqueue(entry);
}

bool WeaponReplay::Next(const WeaponUnitSequence& units, Step& step)
{
    if (!m_Switcher.IsReady())
        return false;
    const WeaponSyncTarget entry = m_Queue.Dequeue(WeaponSyncTarget::Null);
    if (entry == WeaponSyncTarget::Null)
        return false;
    if (entry.unitID == WeaponUnitCycle::mc_EndUnitID)
    {
        m_Syncing = false;
        step = Step{.end = true};
        return true;
    }
    const WeaponUnitModule* const found = units.FindUnit(entry.unitID);
    if (found == nullptr)
        return false;
    m_Syncing = true;
    step =
        Step{.unit = *found, .uniqueID = entry.uniqueID, .entity = entry.entity, .position = entry.position};
    Entity current;
    Vector3 position(0.0f);
    // The query fills locals, so when it fails the step keeps the entity and position that were
    // reported.
    if (entry.uniqueID != 0 && EntityCommonSystem::QueryEntity(entry.uniqueID, current, position))
    {
        step.entity = current;
        step.position = position;
    }
    return true;
}

void WeaponReplay::CheckSyncTime(float deltaTime)
{
    if (!m_CheckSyncEnd || !m_Syncing)
        return;
    // The time is compared before it grows: from 0, with a limit of 2.0 and frames of 0.5, four
    // calls reach 2.0 and the fifth queues the end. It joins the back of the queue, so units
    // already waiting play first.
    if (m_SyncTime >= m_CheckSyncTime)
    {
        m_SyncTime = 0.0f;
        m_Queue.Enqueue({.unitID = WeaponUnitCycle::mc_EndUnitID});
        return;
    }
    m_SyncTime += deltaTime;
}

} // namespace Orvane
