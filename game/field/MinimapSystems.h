#pragma once

#include "engine/ecs/EntityWriter.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Transforms.h"
#include "game/field/MinimapComponents.h"
#include "game/ground/DieTag.h"
#include "game/ground/InPlay.h"
#include "game/ground/LifecycleTags.h"
#include "game/ground/SystemGroups.h"

namespace Orvane
{

/// Marks entities for the minimap.
class EntityMinimapManager
{
public:
    EntityMinimapManager() = delete;

    /// An icon of row `configID`, made in the entity's first frame; a row id below 1 gives none.
    static void Born(Engine::EntityWriterRef writer, Engine::Entity entity, std::int32_t configID);
};

/// Makes the icon of each newly marked entity at its position, and keeps its id on the entity and in the
/// cleanup component before the next system runs. Entities born dying get theirs too.
class MinimapAddSystem final : public Engine::System
{
public:
    using UpdateInGroup = FirstSystemGroup;

private:
    void OnUpdate() override;

    Engine::Query<const Engine::LocalToWorld, MinimapComponent,
                  Engine::Without<RemoveTag, MinimapCleanupComponent>>
        m_Query{*this, Engine::Required};
};

/// Moves each icon to its entity, in every step with time; a dying entity's icon stays where it was.
class MinimapSystem final : public Engine::System
{
public:
    using UpdateInGroup = CommonLogicGroup;

private:
    void OnUpdate() override;

    Engine::Query<const MinimapComponent, const Engine::LocalToWorld, InPlay> m_Query{*this};
    Engine::Query<MinimapComponent, MinimapCleanupComponent, Engine::LocalToWorld, InPlay> m_Required{
        *this, Engine::Required};
};

} // namespace Orvane
