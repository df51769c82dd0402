#pragma once

#include "engine/ecs/EntityWriter.h"
#include "game/data/SkillSOConfig.h"
#include "game/movement/SkillComponents.h"

#include <span>

namespace Orvane
{

/// Gives entities their skill slots and the state that the skill sequence works on.
class SkillManager final
{
public:
    /// The slots, the removal buffer, the stage holders, the presented skill and the timing modifiers.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity);
    static void BornControl(Engine::EntityWriterRef writer, Engine::Entity entity);
    static void BornManual(Engine::EntityWriterRef writer, Engine::Entity entity);

    /// Receives the largest put distance of the filled skills; it changes nothing.
    static void BornDebug(Engine::EntityWriterRef writer, Engine::Entity entity, float putDist);

    /// `Born`, then one slot and kind component for each id of `skills` that `config` has, in order,
    /// equipped at `position`. A missing table finds no rows.
    static void FillSkills(const Engine::CommandBuffer& commands, Engine::Entity entity,
                           const Engine::Vector3& position, const SkillSOConfig* config,
                           std::span<const int> skills);

    /// Empties the removal buffer at once and asks for a refresh of the skill state through the entity access
    /// facade.
    static void Reset(Engine::Entity entity);
};

/// Gives entities the rush of a rush skill, switched off; the game-logic module starts a rush by setting its
/// event and direction and switching `RushTag` on.
class RushManager final
{
public:
    static void Born(const Engine::CommandBuffer& commands, Engine::Entity entity);

    /// Stops a rush at the facade's next playback; a speed request already made stays.
    static void Reset(Engine::Entity entity);
};

} // namespace Orvane
