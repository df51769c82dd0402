#pragma once

#include "kernel/net/proto/KernelMsg.pb.h"

#include <array>
#include <cstdint>

namespace Orvane::Fuzz
{

/// The messages that the field's fuzz target hands the feed: every message of the protocol that a client
/// sends on the field's connection, those that the feed leaves alone included, and the port's heartbeat.
constexpr std::array<std::uint16_t, 21> mc_FieldClientMessages = {
    msg::ID_SyncServerTime_C2S,       msg::ID_SyncTransforms_C2S,   msg::ID_GetBulletIDRange_C2S,
    msg::ID_SyncWeaponUnit_C2S,       msg::ID_SyncChangeWeapon_C2S, msg::ID_SyncBulletHit_C2S,
    msg::ID_CreateTraps_C2S,          msg::ID_SyncTrapState_C2S,    msg::ID_SyncAdjustHealth_C2S,
    msg::ID_SyncBulletUnit_C2S,       msg::ID_BuildBuilding_C2S,    msg::ID_DemolishBuilding_C2S,
    msg::ID_SyncBuildingBehavior_C2S, msg::ID_SyncHitHint_C2S,      msg::ID_ProduceMinecart_C2S,
    msg::ID_ProduceGadabout_C2S,      msg::ID_UpgradeMinecart_C2S,  msg::ID_FactorySwitch_C2S,
    msg::ID_OreIncrease_C2S,          msg::ID_OccupyFlag_C2S,       10000,
};

} // namespace Orvane::Fuzz
