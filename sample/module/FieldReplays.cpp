/*
 * Before HitSystem runs, the update erases from the hit buffers of entities in play each hit that
 * IsReplayed picks out, judged against the user ID in the static parameters.
 */
#include "sample/module/FieldReplays.h"

#include "game/combat/HitSystems.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

bool FieldReplayHitSystem::IsReplayed(const DamageResult& hit, std::uint32_t selfID)
{
    return hit.uniqueID == 0 && hit.originType == DamageOrigin::Player && hit.ownerID != 0 &&
           hit.ownerID != selfID;
}

void FieldReplayHitSystem::OnCreate()
{
    UpdateBefore<HitSystem>();
}

void FieldReplayHitSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<const StaticParamComponent>();
    // Written as a negated comparison, so that a NaN step returns early as well.
    if (!(Time().deltaTime > 0.0f) || !param)
        return;
    const std::uint32_t selfID = param->userID;
    m_Query.ForEach([selfID](Buffer<HitBufElement>& hits) {
        std::erase_if(hits, [selfID](const HitBufElement& hit) { return IsReplayed(hit.data, selfID); });
    });
}

} // namespace Orvane
