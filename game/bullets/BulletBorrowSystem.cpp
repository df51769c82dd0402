#include "game/bullets/BulletBorrowSystem.h"

#include "engine/base/Clock.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/scene/Transform.h"
#include "game/bullets/BulletIdentifyManager.h"
#include "game/bullets/EntityBulletPool.h"
#include "game/core/lifecycle/MailboxDrain.h"
#include "game/data/BulletSOConfig.h"
#include "kernel/core/math/RandomUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <algorithm>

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
    const auto ticks = static_cast<std::uint32_t>(static_cast<std::uint64_t>(Clock::UtcNow().Ticks()));
    return Xorshift(ticks != 0 ? ticks : 1u);
}

void ShowMuzzle(std::int32_t effectID, const Vector3& position, const Quaternion& rotation)
{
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

/// Draws the request's bullet id and lays its bullets out around the muzzle.
void LayOut(const BulletEffect& request, const BulletSOData& row, Xorshift& random, const Vector3& normal,
            std::vector<EntityBulletPool::LoneBorrow>& borrows)
{
    const std::uint32_t verifyID = request.verify ? BulletIdentifyManager::GenerateBulletID() : 0;
    const int count = request.bulletCount;
    // Without extents an offset is none, and draws nothing from the generator; a bullet on the fan's centre
    // line, or without a rotation offset, keeps the socket's rotation exactly.
    const bool spread = request.offsetPos != Vector3(0.0f);
    const bool fixedFan = request.rotMode == BulletRotMode::FixedScatter;
    const bool randomTurn = !fixedFan && request.offsetRot != Vector3(0.0f);
    for (int index = 0; index < count; ++index)
    {
        const Vector3 position =
            spread ? request.socketPos + RandomUtils::GetRandomPositionOffset(random, request.offsetPos)
                   : request.socketPos;
        Quaternion rotation = request.socketRot;
        if (fixedFan)
        {
            const float theta = request.angle * static_cast<float>(index) -
                                request.angle * static_cast<float>(count - 1) * 0.5f;
            if (theta != 0.0f)
                rotation = request.socketRot * AngleAxis(theta, normal);
        }
        else if (randomTurn)
        {
            rotation = request.socketRot * RandomUtils::GetRandomRotationOffset(random, request.offsetRot);
        }
        borrows.emplace_back(BulletOf(request, verifyID, position, rotation), &row);
    }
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

    const auto valid = [](const BulletBufElement& element) {
        return element.effect.bulletID >= 1 && element.effect.bulletCount >= 1;
    };
    bool anyValid = false;
    m_Query.ForEach([&](const Buffer<BulletBufElement>& mailbox) {
        anyValid = anyValid || std::ranges::any_of(mailbox, valid);
    });
    // Without the table every request of the frame is dropped; the table service says why. It is asked
    // outside the loops, whose bodies make no structural change: what it calls back may.
    const BulletSOConfig* const table = anyValid ? DataSOManager::Get<BulletSOConfig>() : nullptr;

    // The requests are read where they wait, since nothing changes the entities until the bullets are made;
    // the muzzle effects, which run code of the scene, are shown after the loop.
    std::vector<EntityBulletPool::LoneBorrow>& borrows = m_Borrows;
    borrows.clear();
    std::vector<Muzzle>& muzzles = m_Muzzles;
    muzzles.clear();
    Xorshift random = FrameRandom();
    const Vector3 normal = AxisNormal(param->axis);
    // Neighbouring requests of one row find it once.
    std::int32_t lastID = 0;
    const BulletSOData* lastRow = nullptr;
    for (const Entity mailbox : m_Query.ToEntities())
    {
        Drain<BulletBufElement>(Entities(), mailbox, "bullet", [&](const BulletBufElement& element) {
            if (!table || !valid(element))
                return;
            const BulletEffect& request = element.effect;
            if (request.bulletID != lastID)
            {
                lastID = request.bulletID;
                lastRow = table->Get(lastID);
            }
            const BulletSOData* const row = lastRow;
            if (!row)
                return;
            if (row->muzzleEffect >= 1)
                muzzles.push_back({row->muzzleEffect, request.socketPos, request.socketRot});
            LayOut(request, *row, random, normal, borrows);
        });
    }
    for (const Muzzle& muzzle : muzzles)
        ShowMuzzle(muzzle.effectID, muzzle.position, muzzle.rotation);
    EntityBulletPool::BorrowBullets(borrows);
}

} // namespace Orvane
