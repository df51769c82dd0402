#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/targets/InspectionComponents.h"

namespace Orvane
{

/// Draws every inspection centre's circle as grey lines on the xy plane, whatever the plane of the play
/// field, once a frame, for debugging. The game-logic module adds it.
class InspectionDebugSystem final : public Engine::System
{
public:
    using UpdateInGroup = DebugLogicGroup;

    static constexpr int mc_Samples = 12;

private:
    void OnCreate() override { Require<InspectionComponent>(); }
    void OnUpdate() override;

    Engine::Query<InspectionTag, const Engine::LocalToWorld, const InspectionComponent,
                  Engine::Without<RemoveTag>>
        m_Query{*this};
};

} // namespace Orvane
