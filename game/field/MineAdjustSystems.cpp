/*
 * Empties two mailboxes of the mine mode. Ore deliveries become network messages to the server,
 * sent in the name of the local user, while minecart upgrades are looked up in the level table and
 * written straight into the components of the team's minecarts. Both systems return before
 * draining when something they depend on is not there, which leaves the requests queued for a
 * later update.
 */
#include "game/field/MineAdjustSystems.h"

#include "game/core/elements/PlayerSelfDatabase.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/data/MapObjectTables.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

void MineAdjustSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    Buffer<MineAdjustBufElement>* const mailbox = m_Query.Singleton<MineAdjustBufElement>();
    // The pause is tested before the drain because draining consumes the deliveries.
    if (!param || !mailbox || param->worldPause || mailbox->empty())
        return;

    const std::uint32_t userID = PlayerSelfDatabase::UserID();
    Drain<MineAdjustBufElement>(Entities(), m_Query.SingletonEntity(), "ore delivery",
                                [userID](const MineAdjustBufElement& delivery) {
                                    // Without a unit played, no user can stand for the delivery.
                                    if (userID == 0 || !PlayerSelfDatabase::SameTeam(delivery.influence))
                                        return;
                                    msg::OreIncrease_C2S message;
                                    message.set_influence(delivery.influence);
                                    message.set_userid(userID);
                                    message.set_orenumber(delivery.oreNumber);
                                    NetworkConnectors::Send(msg::ID_OreIncrease_C2S, message);
                                });
}

void MinecartAdjustSystem::OnUpdate()
{
    Buffer<MinecartAdjustBufElement>* const mailbox = m_MailboxQuery.Singleton<MinecartAdjustBufElement>();
    if (!mailbox || mailbox->empty())
        return;
    // Without the table nothing is upgraded; the requests wait for it.
    const MinecartSOConfig* const table = DataSOManager::Get<MinecartSOConfig>();
    if (!table)
        return;

    DrainQueued<MinecartAdjustBufElement>(
        Entities(), m_MailboxQuery.SingletonEntity(), "minecart upgrade",
        [&](const MinecartAdjustBufElement& upgrade) {
            // A level below 1 or one without a row drops this upgrade for good, unlike a missing
            // table, which keeps it queued.
            const MinecartSOData* const row = upgrade.level >= 1 ? table->Get(upgrade.level) : nullptr;
            if (!row)
                return;
            // Each upgrade walks all the minecarts, so of two upgrades for one team the one
            // handled later decides the values.
            m_Query.ForEach([&](const InfluenceTag& influence, MinecartComponent& minecart,
                                SpeedComponent& speed, HealthComponent& health) {
                if (!influence.Same(upgrade.influence))
                    return;
                // Keeps the damage taken, not the proportion: 80 of 100 raised to a limit of 150
                // gives 80 + 150 - 100 = 130, still 20 short. A lower limit can push the sum below
                // zero, hence the clamp. This must run before the limit is overwritten, as it
                // needs the old one.
                health.current = std::max(0, health.current + row->health - health.limit);
                health.limit = row->health;
                minecart.level = upgrade.level;
                minecart.limitCapacity = row->oreCapacity;
                minecart.miningRate = row->miningRate;
                // The table holds the plain radius and the component its square, so 3 is stored as
                // 9, just as BornMinecart does.
                minecart.miningRadiusSq = row->miningRadius * row->miningRadius;
                // The current speed is replaced along with the base, so a temporary change to it
                // ends with the upgrade.
                speed.currentMove = row->moveSpeed;
                speed.baseMove = row->moveSpeed;
            });
        });
}

} // namespace Orvane
