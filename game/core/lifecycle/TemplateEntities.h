#pragma once

#include "engine/ecs/EntityManager.h"

#include <cstddef>
#include <optional>
#include <span>

namespace Orvane
{

/// What the pools of parked template entities share: copies of a template, and the removal of one.
class TemplateEntities
{
public:
    TemplateEntities() = delete;

    /// Fills the slots with copies of `original`, and says how many of the first it filled; nothing, with
    /// null entities, when the original is null or gone.
    static std::optional<std::size_t> Clone(Engine::EntityManager& entities, Engine::Entity original,
                                            std::span<Engine::Entity> clones);

    /// Hands a template entity to removal, if the world and the entity are there. Templates are born without
    /// the removal tag, which the removal only switches on.
    static void Remove(Engine::Entity original);
};

} // namespace Orvane
