#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/core/identity/UniqueIDLookup.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"
#include "game/ground/buildings/BuildingBufElements.h"
#include "game/ground/buildings/BuildingComponents.h"
#include "game/ground/effects/EffectBufElements.h"

#include <cstdint>
#include <vector>

namespace Orvane
{

/// Switches `RemoveTag` on, at the end of the simulation, for each building queued for removal, by its entity
/// or else by its unique id, and shows the removal effect at its position; then empties the queue. A request
/// whose entity no longer stands with that id, or whose id no live building carries, is dropped; while no
/// building exists they wait. A dying building is removed like any other.
class BuildingRemoveSystem final : public Engine::System
{
public:
    using UpdateInGroup = LastSystemGroup;

    /// The record of the effect pool shown where a building is removed.
    static constexpr std::int32_t mc_EffectID = 6003;

    BuildingRemoveSystem();

private:
    void OnUpdate() override;
    /// Whether `building` is a building in play under `uniqueID`, not already switched to removal.
    bool IsStanding(Engine::Entity building, std::uint32_t uniqueID) const;
    /// A building under the id that this frame's requests have not switched yet, or the null entity.
    Engine::Entity AnotherUnder(std::uint32_t uniqueID) const;

    Engine::Query<const BuildingComponent, const UniqueIDComponent, const Engine::LocalToWorld,
                  Engine::Without<RemoveTag>>
        m_BuildingQuery{*this, Engine::Required};
    Engine::Query<BuildingRemoveBufElement> m_RemoveQuery{*this, Engine::Required};
    Engine::Query<EffectPoolBufElement> m_EffectQuery{*this, Engine::Required};
    /// The buildings of the frame's requests.
    UniqueIDLookup m_Buildings;
    /// The buildings that this frame's requests switched to removal.
    std::vector<Engine::Entity> m_Switched;
};

} // namespace Orvane
