#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/grid/GridComponents.h"
#include "game/ground/input/InputComponents.h"

namespace Orvane
{

/// Carries every held fortress building to the point where the pointer meets the floor, on all three axes,
/// without snapping it to a cell or testing the place. It needs a grid to exist.
class BuildingDragSystem final : public Engine::System
{
public:
    using UpdateInGroup = PreTransformGroup;

private:
    void OnUpdate() override;

    Engine::Query<Engine::LocalTransform, const ClickedTag, const BuildingComponent, InPlay> m_Query{
        *this, Engine::Required};
    Engine::Query<const MouseStateComponent> m_MouseQuery{*this, Engine::Required};
    Engine::Query<const GridComponent> m_GridQuery{*this};
};

} // namespace Orvane
