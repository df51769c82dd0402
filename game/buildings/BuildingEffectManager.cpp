/*
 * Maps a building's unique id to a shared slot that holds the effect borrowed for it. The slot is
 * entered before the pool is asked, and the delivery callback has only a weak reference to it, so
 * erasing the slot is enough to cancel an effect still on its way. An effect that has already
 * arrived is returned explicitly when its slot goes.
 */
#include "game/buildings/BuildingEffectManager.h"

#include "engine/scene/Transform.h"
#include "kernel/core/log/LogManager.h"
#include "kernel/media/effects/EffectPool.h"
#include "kernel/media/effects/EffectPoolManager.h"

#include <fmt/format.h>
#include <memory>
#include <unordered_map>

namespace Orvane
{

using namespace Engine;

namespace
{

/// One building's effect. The pool may hand the copy over later; until then `effect` is empty.
struct EffectSlot
{
    Ref<Transform> effect;
};

std::unordered_map<std::uint32_t, std::shared_ptr<EffectSlot>>& Effects()
{
    static std::unordered_map<std::uint32_t, std::shared_ptr<EffectSlot>> effects;
    return effects;
}

void RevertToPool(const Ref<Transform>& effect)
{
    if (!effect)
        return;
    if (const Ref<EffectPool> pool = EffectPoolManager::DefaultPool())
        pool->Revert(effect);
}

} // namespace

void BuildingEffectManager::AddEffect(std::uint32_t uniqueID, std::int32_t effectID, const Vector3& position,
                                      const Quaternion& rotation)
{
    if (uniqueID == 0 || effectID <= 0)
        return;
    auto& effects = Effects();
    if (effects.contains(uniqueID))
    {
        LogManager::Error(fmt::format("Repeatedly add building effect: {}", uniqueID));
        return;
    }
    // The pool is looked up before the slot is entered, so a missing pool leaves no entry behind
    // that would refuse a later attempt.
    const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
    if (!pool)
    {
        LogManager::Error(fmt::format("No effect pool for the effect {} of building {}", effectID, uniqueID));
        return;
    }
    auto slot = std::make_shared<EffectSlot>();
    effects.emplace(uniqueID, slot);
    // The pool may hand the copy over after the building has lost its effect: then it goes straight back.
    const std::weak_ptr<EffectSlot> weak = slot;
    pool->Borrow(effectID, [weak, position, rotation](Ref<Transform> effect) {
        if (!effect)
            return;
        // If building 7 loses its effect and gets a new one before the first copy arrives, the
        // first callback's slot is gone, so that copy goes back and cannot land in the new slot.
        const std::shared_ptr<EffectSlot> owner = weak.lock();
        if (!owner)
        {
            RevertToPool(effect);
            return;
        }
        effect->SetPosition(position);
        effect->SetRotation(rotation);
        owner->effect = effect;
    });
}

void BuildingEffectManager::RemoveEffect(std::uint32_t uniqueID)
{
    if (uniqueID == 0)
        return;
    auto& effects = Effects();
    const auto found = effects.find(uniqueID);
    if (found == effects.end())
        return;
    const std::shared_ptr<EffectSlot> slot = std::move(found->second);
    effects.erase(found);
    // Empty while the copy is still on its way; then nothing is returned here and the callback
    // gives the copy back.
    RevertToPool(slot->effect);
}

void BuildingEffectManager::Exit()
{
    auto& effects = Effects();
    for (auto& [uniqueID, slot] : effects)
        RevertToPool(slot->effect);
    effects.clear();
}

bool BuildingEffectManager::HasEffect(std::uint32_t uniqueID)
{
    return Effects().contains(uniqueID);
}

} // namespace Orvane
