#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/elements/StateControl.h"
#include "game/ground/AnimComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/field/GadaboutComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/grid/PathComponents.h"
#include "game/ground/movement/MoveComponents.h"
#include "game/ground/sync/TransformComponents.h"
#include "game/ground/targets/TargetComponent.h"
#include "kernel/core/math/AxisPair.h"

namespace Orvane
{

/// The states of a wandering monster's mind.
enum class GadaboutStateID : std::int32_t
{
    Unknown = -1,
    Idle = 0,          ///< stands, and goes on wandering at once
    EntityCommand = 1, ///< taken over by a command; stands still
    Wander = 2,        ///< walks to a random cell and looks for targets
    Chase = 3,         ///< follows its target and fires at it
    Attack = 4,        ///< no behaviour of its own
};

/// The mind of the wandering monsters: idles, wanders, chases an opponent that comes within the chase
/// distance with its weapon on it, stands while the opponent is within the attack distance, and gives up
/// when the opponent dies, goes or gets to the ignore distance. It moves nothing itself: it switches what
/// the movement, path, target, weapon and animation systems act on. Monsters that follow the server's
/// transforms are left out.
class GadaboutStateSystem final : public Engine::System
{
public:
    using UpdateInGroup = AISystemGroup;

    /// Whether two positions lie in one cell of `grid`.
    static bool SameCell(const Engine::Vector3& first, const Engine::Vector3& second,
                         const GridComponent& grid);

private:
    void OnUpdate() override;

    Engine::Query<const GadaboutStateComponent, const Engine::LocalToWorld, const AnimBufElement,
                  StateControlComponent, MovableComponent, PathRequestComponent, PathMoveComponent,
                  TargetComponent, InPlay, Engine::Without<TransformAgentTag>>
        m_ChangeQuery{*this};
    Engine::Query<const GadaboutStateComponent, const Engine::LocalToWorld, const TargetComponent,
                  StateControlComponent, MovableComponent, PathRequestComponent, PathMoveComponent, InPlay,
                  Engine::Without<TransformAgentTag>>
        m_UpdateQuery{*this};
    Engine::Query<const GadaboutStateComponent> m_Required{*this, Engine::Required};
};

} // namespace Orvane
