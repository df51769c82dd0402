/*
 * Turns the hits buffered on entities into network messages. Born gives an entity its buffer,
 * other code fills it, and each update of the system walks the buffers, sends the hits that belong
 * to the local player and empties them.
 */
#include "game/sync/EntitySendSystem.h"

#include "game/core/access/EntityCommonSystem.h"
#include "game/core/elements/PlayerSelfDatabase.h"
#include "kernel/net/NetworkConnectors.h"
#include "kernel/net/proto/KernelMsg.pb.h"
#include "kernel/world/ecs/EntityWorldManager.h"

namespace Orvane
{

using namespace Engine;

namespace
{

void SendHit(const SendBufElement& hit)
{
    msg::SyncBulletHit_C2S message;
    message.set_userid(static_cast<std::int64_t>(hit.userID));
    message.set_verifyid(hit.verifyID);
    message.set_hituniqueid(hit.hitUniqueID);
    message.set_origintype(static_cast<std::int32_t>(hit.originType));
    message.set_atk(hit.paramData.atk);
    message.set_increase(hit.paramData.increase);
    message.set_crit(hit.paramData.crit);
    message.set_critdamage(hit.paramData.critDamage);
    NetworkConnectors::Send(msg::ID_SyncBulletHit_C2S, message);
}

void SendHint(std::uint32_t ownerID)
{
    msg::SyncHitHint_C2S message;
    message.mutable_data()->set_ownerid(ownerID);
    NetworkConnectors::Send(msg::ID_SyncHitHint_C2S, message);
}

} // namespace

void EntitySendSystem::OnUpdate()
{
    // Returning before the loop leaves the buffers untouched, so hits gathered during a pause wait
    // for the first update after it unless Reset drops them.
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!param || param->worldPause)
        return;

    m_HintLookup = Lookup<const HitHintTag>(Entities());
    m_Query.ForEach([&](Entity entity, Buffer<SendBufElement>& hits) {
        if (hits.empty())
            return;
        // A hit found while the client played another unit, or none, is not this player's to report.
        bool sent = false;
        for (const SendBufElement& hit : hits)
        {
            if (!PlayerSelfDatabase::IsPlayer(hit.userID))
                continue;
            SendHit(hit);
            sent = true;
        }
        // At most one hint per entity and update, and only if a hit was really sent: three hits of
        // which two are the player's give two hit messages and one hint. Owner 0 gets none.
        if (const HitHintTag* const hint = m_HintLookup.Find(entity); sent && hint && hint->ownerID != 0)
            SendHint(hint->ownerID);
        // Skipped hits go too, otherwise they would be tested again on every update.
        hits.clear();
    });
}

void EntitySendManager::Born(EntityWriterRef writer, Entity entity)
{
    writer.Add<SendBufElement>(entity);
}

void EntitySendManager::Reset(Entity entity)
{
    EntityCommonSystem::ClearBufferElement<SendBufElement>(entity);
}

} // namespace Orvane
