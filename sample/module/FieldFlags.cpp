#include "sample/module/FieldFlags.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/field/FlagManager.h"
#include "game/ground/InfluenceComponents.h"
#include "game/root/access/EntityCommonManager.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"

#include <fmt/format.h>

#include <map>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The seconds that the player has stood in each flag's ring, by the flag's unique id.
std::map<std::uint32_t, float>& Occupied()
{
    static std::map<std::uint32_t, float> occupied;
    return occupied;
}

void ShowOccupy(std::uint32_t flagUniqueID, std::uint32_t userID)
{
    if (userID == PlayerSelfDatabase::UserID())
        Occupied().try_emplace(flagUniqueID, 0.0f);
}

void HideOccupy(std::uint32_t flagUniqueID, std::uint32_t userID)
{
    if (userID == PlayerSelfDatabase::UserID())
        Occupied().erase(flagUniqueID);
}

const Action<std::uint32_t, std::uint32_t> mc_Show{&ShowOccupy};
const Action<std::uint32_t, std::uint32_t> mc_Hide{&HideOccupy};

} // namespace

void FieldFlags::Start()
{
    EventDispatcher::AddEventListener(Events::FlagEvent::ShowOccupy, mc_Show);
    EventDispatcher::AddEventListener(Events::FlagEvent::HideOccupy, mc_Hide);
}

void FieldFlags::Stop()
{
    EventDispatcher::RemoveEventListener(Events::FlagEvent::ShowOccupy, mc_Show);
    EventDispatcher::RemoveEventListener(Events::FlagEvent::HideOccupy, mc_Hide);
    Occupied().clear();
}

void FieldFlags::Tick(EntityManager& entities, float seconds)
{
    const Entity player = PlayerSelfDatabase::GetEntity();
    if (!entities.Exists(player) || !entities.Has<InfluenceTag>(player))
        return;
    const std::uint8_t team = entities.Get<InfluenceTag>(player).team;
    for (auto occupied = Occupied().begin(); occupied != Occupied().end();)
    {
        Entity flag;
        Vector3 position;
        if (!EntityCommonManager::QueryEntity(occupied->first, flag, position) ||
            !entities.Has<InfluenceTag>(flag))
        {
            occupied = Occupied().erase(occupied);
            continue;
        }
        if (entities.Get<InfluenceTag>(flag).team == team)
        {
            ++occupied;
            continue;
        }
        occupied->second += seconds;
        if (occupied->second < mc_OccupySeconds)
        {
            ++occupied;
            continue;
        }
        // Taken: the flag is drawn in the taker's colour, and its state holds the team that holds it.
        entities.Set(flag, InfluenceTag{team});
        FlagManager::ChangeFlag(occupied->first, team);
        LogManager::Info(fmt::format("FieldFlags: the flag {} is taken by team {}", occupied->first, team));
        occupied->second = 0.0f;
        ++occupied;
    }
}

} // namespace Orvane
