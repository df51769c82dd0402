#pragma once

#include "engine/ecs/Entity.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Orvane
{

/// The time until an entity's view is refreshed again.
struct UIEntityComponent
{
    float time = 0.0f;
    /// At or below 0 the view is refreshed every simulation step.
    float interval = 0.0f;
};

/// Outlives the entity, so that its view is removed once the entity is gone.
struct UIEntityCleanupComponent
{
    static constexpr auto Kind = Engine::ComponentKind::Cleanup;

    std::uint32_t uniqueID = 0;
};

/// A refresh of the view of `uniqueID`, in the mailbox of the static entity.
struct UIEntityBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
    Engine::Entity entity;
    Engine::Vector3 position{0.0f};
};

/// A removal of the view of `uniqueID`, in the mailbox of the static entity.
struct UIRemoveBufElement
{
    static constexpr auto Kind = Engine::ComponentKind::Buffer;

    std::uint32_t uniqueID = 0;
};

} // namespace Orvane
