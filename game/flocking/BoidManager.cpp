/*
 * Turns an entity into a boid from one table row. The row is looked up first, then the random
 * values are drawn, and then the components are written: mode tag, transform, cell state and
 * school key. Nothing is kept between calls.
 */
#include "game/flocking/BoidManager.h"

#include "game/data/MapObjectTables.h"
#include "game/flocking/BoidComponents.h"
#include "game/flocking/BoidUtils.h"

#include "engine/ecs/Transforms.h"
#include "engine/scene/FrameTime.h"
#include "kernel/data/DataSOManager.h"

namespace Orvane
{

using namespace Engine;

void BoidManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    const float realTime = FrameTime::UnscaledNow();
    const BoidSOConfig* const table = DataSOManager::Get<BoidSOConfig>();
    const BoidSOData* const row = table ? table->Get(parameter.boidID) : nullptr;
    if (!row)
        return;

    // The seed is the entity index alone, and the draws below share one generator, so adding or
    // reordering a draw changes the values drawn after it.
    BoidRandom random(BoidRandom::Seed(static_cast<std::uint32_t>(entity.index)));
    const Vector3 direction = random.Direction();
    const float animOffset = random.Range(row->animOffset);
    const float moveTime = random.Range(row->moveTimeLimit);
    const float scale = random.Range(row->boidScale);

    switch (row->boidMode)
    {
    case BoidMode::FocusTarget:
        writer.Add<BoidFocusTag>(entity);
        break;
    case BoidMode::FocusTargetFast:
        writer.Add<BoidFocusFastTag>(entity);
        break;
    case BoidMode::ScatterTarget:
        writer.Add<BoidScatterTag>(entity);
        break;
    case BoidMode::ScatterTargetFast:
        writer.Add<BoidScatterFastTag>(entity);
        break;
    }

    LocalTransform transform;
    // The transform is written only when Place reports success; the cell state and the school key
    // follow in either case.
    if (BoidUtils::Place(transform, parameter.initPosition, row->initRadius, direction, scale,
                         row->initDirection))
        writer.Add(entity, transform);

    // The move limit is stored as a point in unscaled time, not as a duration: a draw of 2.5 at
    // time 120 gives 122.5.
    writer.Add(entity, CellComponent{.moveTimeLimit = realTime + moveTime,
                                     .animFactor = row->animFactor,
                                     .animOffset = animOffset,
                                     .scale = scale});
    // The start position is part of the key, so boids of one row born at two positions form two
    // schools.
    writer.Add(entity, BoidComponent{.classify = parameter.classify,
                                     .moveAxis = row->moveAxis,
                                     .obstacleDistance = row->obstacleDistance,
                                     .obstacleForce = row->obstacleForce,
                                     .neighbourDistance = row->neighbourDistance,
                                     .followSpeed = row->followSpeed,
                                     .cohesionScale = row->cohesionScale,
                                     .initialPosition = parameter.initPosition});
}

} // namespace Orvane
