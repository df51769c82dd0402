#include "sample/module/FieldFlags.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/draw/systems/DrawTinySystems.h"
#include "game/ground/InfluenceComponents.h"
#include "game/root/access/EntityCommonManager.h"
#include "kernel/core/config/SystemSwitch.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/events/EventDispatcher.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "sample/module/FieldContent.h"
#include "sample/module/SampleField.h"

#include <fmt/format.h>

#include <map>

namespace Orvane
{

using namespace Engine;
using Sample::FieldContent;

namespace
{

struct State
{
    /// The seconds that the player has stood in each flag's ring, by the flag's unique id.
    std::map<std::uint32_t, float> occupied;
    /// The user whose player stood there: a client that plays another unit from then on, as after the server
    /// restarted, does not go on with its count.
    std::uint32_t occupier = 0;
    /// The teams that the server gave flags to, until those flags stand.
    std::map<std::uint32_t, std::uint8_t> confirmed;
};

State& FlagState()
{
    static State state;
    return state;
}

void ShowOccupy(std::uint32_t flagUniqueID, std::uint32_t userID)
{
    if (userID != PlayerSelfDatabase::UserID())
        return;
    State& state = FlagState();
    if (state.occupier != userID)
        state.occupied.clear();
    state.occupier = userID;
    state.occupied.try_emplace(flagUniqueID, 0.0f);
}

void HideOccupy(std::uint32_t flagUniqueID, std::uint32_t userID)
{
    if (userID == PlayerSelfDatabase::UserID())
        FlagState().occupied.erase(flagUniqueID);
}

const Action<std::uint32_t, std::uint32_t> mc_Show{&ShowOccupy};
const Action<std::uint32_t, std::uint32_t> mc_Hide{&HideOccupy};

/// Online the server keeps the flags, also while the connection is lost; a field that plays locally and is
/// not connected has no one to ask.
bool ServerDecides()
{
    return !SystemSwitch::LocalMode() || SampleField::Connected();
}

/// The flag is drawn in the colour of the team that holds it. It stays open, so that the players of the other
/// teams can take it in turn.
void Give(EntityManager& entities, Entity flag, std::uint32_t flagUniqueID, std::uint8_t team)
{
    // A server tells who holds each flag also when nothing changed: when the client joins, and when it
    // refuses a take.
    if (entities.Get<InfluenceTag>(flag).team == team)
        return;
    entities.Set(flag, InfluenceTag{team});
    LogManager::Info(fmt::format("FieldFlags: the flag {} is taken by team {}", flagUniqueID, team));
}

void Ask(std::uint32_t flagUniqueID, std::uint8_t team)
{
    if (PlayerSelfDatabase::UserID() == 0)
        return;
    msg::OccupyFlag_C2S report;
    report.set_flaguniqueid(flagUniqueID);
    report.set_userid(PlayerSelfDatabase::UserID());
    report.set_influence(team);
    NetworkConnectors::Send(msg::ID_OccupyFlag_C2S, report);
    LogManager::Info(
        fmt::format("FieldFlags asks the server for the flag {} for team {}", flagUniqueID, team));
}

/// The flag entity of a unique id, when it stands and has a team.
bool FindFlag(EntityManager& entities, std::uint32_t flagUniqueID, Entity& flag)
{
    Vector3 position;
    return EntityCommonManager::QueryEntity(flagUniqueID, flag, position) && entities.Has<InfluenceTag>(flag);
}

/// The cloth shows who holds the flag. The team mark draws teams 0 and 1 alike, so the one that no team holds
/// gets a cloth of its own in the place of team 1's.
void Dress(EntityManager& entities, Entity flag)
{
    const std::int32_t cloth = entities.Get<InfluenceTag>(flag).team == 0 ? FieldContent::mc_FlagNeutralDraw
                                                                          : FieldContent::mc_FlagBlueDraw;
    if (const DrawInfluenceComponent* const mark = entities.Find<DrawInfluenceComponent>(flag);
        mark && mark->redDrawID != cloth)
        entities.Set(flag, DrawInfluenceComponent{.redDrawID = cloth, .blueDrawID = mark->blueDrawID});
}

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
    FlagState() = {};
}

void FieldFlags::Confirm(std::uint32_t flagUniqueID, std::uint8_t team)
{
    FlagState().confirmed[flagUniqueID] = team;
}

void FieldFlags::Tick(EntityManager& entities, float seconds)
{
    State& state = FlagState();
    for (auto confirmed = state.confirmed.begin(); confirmed != state.confirmed.end();)
    {
        Entity flag;
        if (!FindFlag(entities, confirmed->first, flag))
        {
            ++confirmed;
            continue;
        }
        Give(entities, flag, confirmed->first, confirmed->second);
        confirmed = state.confirmed.erase(confirmed);
    }

    for (std::uint32_t index = 0; index < FieldContent::mc_Flags; ++index)
    {
        Entity flag;
        if (FindFlag(entities, FieldContent::mc_FirstFlagID + index, flag))
            Dress(entities, flag);
    }

    const Entity player = PlayerSelfDatabase::GetEntity();
    if (!entities.Exists(player) || !entities.Has<InfluenceTag>(player))
        return;
    const std::uint8_t team = entities.Get<InfluenceTag>(player).team;
    if (state.occupier != PlayerSelfDatabase::UserID())
        state.occupied.clear();
    for (auto occupied = state.occupied.begin(); occupied != state.occupied.end();)
    {
        Entity flag;
        if (!FindFlag(entities, occupied->first, flag))
        {
            occupied = state.occupied.erase(occupied);
            continue;
        }
        // A flag of the player's team is not taken again; once the other team has it, the count starts anew.
        if (entities.Get<InfluenceTag>(flag).team == team)
        {
            occupied->second = 0.0f;
            ++occupied;
            continue;
        }
        occupied->second += seconds;
        if (occupied->second < mc_OccupySeconds)
        {
            ++occupied;
            continue;
        }
        // Until the server confirms the take, the count runs again, so that a report lost with the
        // connection is made once more.
        if (ServerDecides())
            Ask(occupied->first, team);
        else
            Give(entities, flag, occupied->first, team);
        occupied->second = 0.0f;
        ++occupied;
    }
}

float FieldFlags::Progress(std::uint32_t flagUniqueID)
{
    const auto found = FlagState().occupied.find(flagUniqueID);
    return found == FlagState().occupied.end() ? 0.0f : std::min(found->second / mc_OccupySeconds, 1.0f);
}

} // namespace Orvane
