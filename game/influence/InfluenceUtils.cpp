/*
 * Gives entities their team or relation components through a writer, turns team numbers into
 * colours, and passes on team changes of live entities. The Born functions write straight to the
 * writer they are given. Team changes take a longer way: they go by unique id to
 * `InfluenceManageSystem`, and `InfluenceSystem` applies them at its next update. Code that reads
 * a team straight after asking for a change therefore still sees the old one.
 */
#include "game/influence/InfluenceUtils.h"

#include "game/influence/EntityMatchManager.h"
#include "game/influence/InfluenceManageSystem.h"
#include "kernel/core/math/ColorUtils.h"
#include "kernel/world/ecs/EntityWorldManager.h"

#include <array>

namespace Orvane
{

using namespace Engine;

namespace
{

/// The command buffer and the entity manager, alike.
template <class Target, class T>
void AddTo(Target& target, Entity entity, T value)
{
    target.Add(entity, value);
}

// Adds at most one component. `influence` counts only in mode `Tag` and `flags` only in mode
// `Flag`; the argument that the mode does not use has no effect.
template <class Target>
void BornIn(Target& target, Entity entity, InfluenceMode mode, InfluenceFlag flags, std::uint8_t influence)
{
    if (mode == InfluenceMode::Tag)
        AddTo(target, entity, InfluenceTag{influence});
    else if (mode == InfluenceMode::Flag)
        AddTo(target, entity, InfluenceComponent{flags});
}

template <class Target>
void BornMatch(Target& target, Entity entity, const EntityMatchManager::Parameter& parameter)
{
    // The team is written to two components, so that both start out with the same value.
    AddTo(target, entity, InfluenceTag{parameter.team});
    AddTo(target, entity, MatchInfluenceComponent{parameter.team});
    AddTo(target, entity, TrapTargetComponent{parameter.trapTarget});
}

constexpr std::array<std::array<std::uint8_t, 3>, 8> mc_TeamColors{{
    {255, 30, 30},   // red
    {255, 132, 30},  // orange
    {255, 247, 30},  // yellow
    {30, 255, 131},  // green
    {30, 255, 251},  // cyan
    {30, 64, 255},   // blue
    {198, 30, 255},  // purple
    {255, 100, 130}, // pink
}};

} // namespace

void InfluenceUtils::Born(EntityWriterRef writer, Entity entity, InfluenceMode mode, InfluenceFlag flags,
                          std::uint8_t influence)
{
    BornIn(writer, entity, mode, flags, influence);
}

void InfluenceUtils::BornFlag(EntityWriterRef writer, Entity entity, InfluenceFlag influence)
{
    writer.Add(entity, InfluenceComponent{influence});
}

void InfluenceUtils::BornTag(EntityWriterRef writer, Entity entity, std::uint8_t influence)
{
    writer.Add(entity, InfluenceTag{influence});
}

Engine::Color InfluenceUtils::Color(std::uint8_t influence)
{
    // Teams count from 1 and the table from 0, so team 0 has to be turned away before the
    // subtraction below. Team 2 reads row 1, {255, 132, 30}, and becomes about (1.0, 0.52, 0.12).
    if (influence < 1 || influence > mc_TeamColors.size())
        return Engine::Color::White;

    const auto& [red, green, blue] = mc_TeamColors[influence - 1];
    return {red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f};
}

std::uint32_t InfluenceUtils::ColorRGB(std::uint8_t influence)
{
    return ColorUtils::EncodeRGB(Color(influence));
}

void InfluenceUtils::ChangeInfluence(std::uint32_t uniqueID, std::uint8_t influence)
{
    if (uniqueID == 0)
        return;
    if (InfluenceManageSystem* const system = EntityWorldManager::TryGetSystem<InfluenceManageSystem>())
        system->ChangeInfluence(uniqueID, influence);
}

void InfluenceUtils::ChangeInfluences(std::span<const std::uint32_t> uniqueIDs, std::uint8_t influence)
{
    // Only an empty list is stopped here; ids of 0 inside the list are skipped by the system.
    if (uniqueIDs.empty())
        return;
    if (InfluenceManageSystem* const system = EntityWorldManager::TryGetSystem<InfluenceManageSystem>())
        system->ChangeInfluences(uniqueIDs, influence);
}

void EntityMatchManager::Born(EntityWriterRef writer, Entity entity, const Parameter& parameter)
{
    BornMatch(writer, entity, parameter);
}

} // namespace Orvane
