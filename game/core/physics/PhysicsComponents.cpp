/*
 * Ties `BodyCollider` to `ColliderCleanupComponent` through one file-local constant, whose
 * callback fills the cleanup component from the collider's `value`.
 */
#include "game/core/physics/PhysicsComponents.h"

#include "engine/physics/Bodies.h"
#include "game/core/lifecycle/CleanupPairs.h"

namespace Orvane
{

namespace
{

ColliderCleanupComponent KeepCollider(const Engine::BodyCollider& collider)
{
    return {collider.value};
}

const CleanupPair<Engine::BodyCollider, ColliderCleanupComponent> colliderCleanup{&KeepCollider};

} // namespace

} // namespace Orvane
