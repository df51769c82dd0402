/*
 * Borrows one pooled effect for each row of the birth-point table once the component starts and
 * the grid table has supplied the effect id. An effect that arrives is parented to this
 * component's transform, moved to the row's position and labelled with the row id. All of this
 * runs in nested callbacks, so later steps work on captured copies.
 */
#include "game/scene/SceneMapBornDebuger.h"

#include "engine/scene/Transform.h"
#include "game/data/SceneMapTables.h"
#include "kernel/core/render/DisplayUtils.h"
#include "kernel/data/DataSOManager.h"
#include "kernel/data/tables/GridSOConfig.h"
#include "kernel/media/effects/EffectPoolManager.h"

namespace Orvane
{

using namespace Engine;

void SceneMapBornDebuger::OnStart()
{
    // The callbacks capture this handle instead of `this` and test it before use, because the
    // object may be gone before the tables or effects arrive.
    const Ref<Transform> self = &GetTransform();
    DataSOManager::AsyncGet<GridSOConfig>([self](const GridSOConfig& grid) {
        const int hintEffectID = grid.hintEffectID;
        DataSOManager::AsyncGet<SceneMapBornSOConfig>(
            [self, hintEffectID](const SceneMapBornSOConfig& borns) {
                const Ref<EffectPool> pool = EffectPoolManager::DefaultPool();
                if (!pool || !self)
                    return;
                for (const auto& row : borns.datas)
                {
                    if (!row)
                        continue;
                    const int id = row->id;
                    const Vector3 position = row->bornPos;
                    pool->Borrow(hintEffectID, EffectPool::Lent([self, id, position](Ref<Transform> effect) {
                                     if (!effect || !self)
                                         return;
                                     // Parenting keeps the local pose, which can shift the effect
                                     // in the world, so the position is set afterwards.
                                     effect->SetParent(self, KeepPose::Local);
                                     effect->SetPosition(position);
                                     DisplayUtils::CreateWorldText(
                                         effect, std::to_string(id), Vector3(0.0f, 1.5f, 0.0f), 15, 1.5f,
                                         Color(1.0f, 0.0f, 0.0f, 1.0f), Alignment::MiddleCenter,
                                         LineAlignment::Left, 5000);
                                 }));
                }
            });
    });
}

} // namespace Orvane
