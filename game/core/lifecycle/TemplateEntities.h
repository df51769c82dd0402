#pragma once

#include "engine/ecs/EntityManager.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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

/// The templates of a pool, one for each row id. A `Template` is made from its id and a new entity and set up
/// by `Initialize()`; `Clear()` hands its entity to removal, and `Parked` names the entity.
template <class Template, Engine::Entity (Template::*Parked)() const>
class TemplateTable
{
public:
    /// The template of the id. A new one is made and set up when there is none, or when its entity went with
    /// an earlier world.
    Template& Get(Engine::EntityManager& entities, std::int32_t id)
    {
        const auto found = m_Templates.find(id);
        if (found != m_Templates.end() && entities.Exists(((*found->second).*Parked)()))
            return *found->second;
        auto made = std::make_unique<Template>(id, entities.Create());
        Template& added = *made;
        m_Templates[id] = std::move(made);
        added.Initialize();
        return added;
    }

    /// The stored template of the id, live or not, or null.
    Template* Find(std::int32_t id) const
    {
        const auto found = m_Templates.find(id);
        return found != m_Templates.end() ? found->second.get() : nullptr;
    }

    /// Forgets the templates and leaves their entities in the world.
    void Forget() { m_Templates.clear(); }

    /// Hands every template entity to removal, then forgets the templates.
    void Remove()
    {
        for (auto& [id, parked] : m_Templates)
            parked->Clear();
        m_Templates.clear();
    }

private:
    std::map<std::int32_t, std::unique_ptr<Template>> m_Templates;
};

} // namespace Orvane
