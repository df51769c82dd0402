#include "game/bullets/BulletBorrowSystem.h"

#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/data/BulletSOConfig.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <chrono>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The normal of the play plane, about which a fan turns.
Vector3 AxisNormal(AxisPair axis)
{
    return axis == AxisPair::XY ? Axis::Forward : axis == AxisPair::YZ ? Axis::Right : Axis::Up;
}

/// A fresh generator from the clock, for the spreads of one frame.
Xorshift FrameRandom()
{
    const auto ticks =
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return Xorshift(ticks != 0 ? ticks : 1u);
}

void ShowMuzzle(std::int32_t effectID, const Vector3& position, const Quaternion& rotation)
{
    if (effectID < 1)
        return;
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (!pool)
        return;
    pool->Borrow(effectID, [position, rotation](Ref<Transform> effect) {
        if (!effect)
            return;
        effect->SetPosition(position);
        effect->SetRotation(rotation);
    });
}

EntityBulletPool::BorrowParameter BulletOf(const BulletEffect& request, std::uint32_t verifyID,
                                           const Vector3& position, const Quaternion& rotation)
{
    return {.influence = request.influence,
            .bulletCount = 1,
            .bulletID = request.bulletID,
            .unitID = request.unitID,
            .verifyID = verifyID,
            .ownerID = request.ownerID,
            .entity = request.entity,
            .origin = request.origin,
            .duration = request.duration,
            .distance = request.distance,
            .scale = 1.0f,
            .position = position,
            .rotation = rotation};
}

} // namespace

void BulletBorrowSystem::OnDestroy()
{
    EntityBulletPool::ClearTemplates();
}

void BulletBorrowSystem::OnCreate()
{
    Require<StaticParamComponent>();
}

void BulletBorrowSystem::OnUpdate()
{
    const StaticParamComponent* const param = m_ParamQuery.Singleton<StaticParamComponent>();
    if (!param || param->worldPause)
        return;

    std::vector<BulletEffect>& requests = m_Requests;
    requests.clear();
    m_Query.ForEach([&](Buffer<BulletBufElement>& mailbox) {
        if (mailbox.empty())
            return;
        requests.reserve(requests.size() + mailbox.size() + 1);
        for (const BulletBufElement& element : mailbox)
        {
            if (element.effect.bulletID >= 1 && element.effect.bulletCount >= 1)
                requests.push_back(element.effect);
        }
        mailbox.clear();
    });
    if (requests.empty())
        return;

    // Without the table every request of the frame is dropped; the table service says why.
    const BulletSOConfig* const table = DataSOManager::Get<BulletSOConfig>();
    if (!table)
        return;
    std::vector<EntityBulletPool::LoneBorrow>& borrows = m_Borrows;
    borrows.clear();
    Xorshift random = FrameRandom();
    const Vector3 normal = AxisNormal(param->axis);
    for (const BulletEffect& request : requests)
    {
        const BulletSOData* const row = table->Get(request.bulletID);
        if (!row)
            continue;
        ShowMuzzle(row->muzzleEffect, request.socketPos, request.socketRot);
        const std::uint32_t verifyID = request.verify ? BulletIdentifyManager::GenerateBulletID() : 0;
        const int count = request.bulletCount;
        for (int index = 0; index < count; ++index)
        {
            const Vector3 position =
                request.socketPos + RandomUtils::GetRandomPositionOffset(random, request.offsetPos);
            Quaternion rotation;
            if (request.rotMode == BulletRotMode::FixedScatter)
            {
                const float theta = request.angle * static_cast<float>(index) -
                                    request.angle * static_cast<float>(count - 1) * 0.5f;
                rotation = request.socketRot * AngleAxis(theta, normal);
            }
            else
            {
                rotation =
                    request.socketRot * RandomUtils::GetRandomRotationOffset(random, request.offsetRot);
            }
            borrows.push_back({BulletOf(request, verifyID, position, rotation), row});
        }
    }
    EntityBulletPool::BorrowBullets(borrows);
}

} // namespace Orvane
