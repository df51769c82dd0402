#pragma once

#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/field/FlagComponents.h"
#include "game/ground/IdentityComponents.h"
#include "game/ground/InfluenceComponents.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

#include <cstdint>

namespace Orvane
{

/// Draws the field's marks in its depth order: each flag's ring on the ground, as wide as its occupy radius,
/// in the colour of the team that holds it and, over that, clockwise from the far side, the player's progress
/// in taking it, in the player's colour; and the pointer above the player, which the bodies in front of it
/// are too low to cover, so that the player is found in any crowd.
class FieldMarkSystem final : public Engine::System
{
public:
    using UpdateInGroup = DrawRenderGroup;

    /// A ring's per-instance data: (1, progress, the fill colour's bits, the track colour's bits).
    static Engine::Vector4 RingData(float progress, std::uint8_t flagTeam, std::uint8_t playerTeam);

private:
    void OnUpdate() override;
    void DrawRings(std::uint8_t playerTeam);

    Engine::Query<const UniqueIDComponent, const FlagComponent, const InfluenceTag,
                  const Engine::LocalToWorld, Engine::Without<RemoveTag>>
        m_Flags{*this};
};

} // namespace Orvane
