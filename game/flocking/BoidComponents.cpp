#include "game/flocking/BoidComponents.h"

#include "game/core/lifecycle/CleanupPairs.h"

namespace Orvane
{

namespace
{

/// The blob passes to the cleanup component, which frees it once the flock member is gone.
template <class Cleanup, class Data>
Cleanup KeepBlob(const Data& data)
{
    Cleanup cleanup;
    cleanup.blob = data.blob;
    return cleanup;
}

const CleanupPair<BoidLinearComponent, BoidLinearCleanupComponent> linearCleanup{
    &KeepBlob<BoidLinearCleanupComponent, BoidLinearComponent>};
const CleanupPair<BoidLeaderComponent, BoidLeaderCleanupComponent> leaderCleanup{
    &KeepBlob<BoidLeaderCleanupComponent, BoidLeaderComponent>};
const CleanupPair<BoidGroupComponent, BoidGroupCleanupComponent> groupCleanup{
    &KeepBlob<BoidGroupCleanupComponent, BoidGroupComponent>};
const CleanupPair<BoidObstacleComponent, BoidObstacleCleanupComponent> obstacleCleanup{
    &KeepBlob<BoidObstacleCleanupComponent, BoidObstacleComponent>};

} // namespace

} // namespace Orvane
