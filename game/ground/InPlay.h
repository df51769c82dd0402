#pragma once

#include "engine/ecs/Query.h"
#include "game/ground/DieTag.h"
#include "game/ground/LifecycleTags.h"

namespace Orvane
{

/// The query term of the entities still in play: neither removed nor dying, each tag counted only while it is
/// switched on. `Query<TargetTag, InPlay, Engine::Without<GhostTag>>` leaves out ghosts as well.
using InPlay = Engine::Without<RemoveTag, DieTag>;

} // namespace Orvane
