#pragma once

#include "engine/ecs/ComponentType.h"
#include "engine/ecs/EntityManager.h"

#include <vector>

namespace Orvane
{

/// The world's singleton entities that `StaticManageSystem` makes. The static entity carries the world-global
/// components and most mailboxes; the mailbox entities carry the others. Mailboxes are buffers that managed
/// code appends requests to and one system drains.
enum class SharedEntity
{
    Static,
    EffectMailbox,
    BulletMailbox,
    SendMailbox,
};

/// What the shared entities carry: the sum of what each feature registers for its own components and
/// mailboxes, from its own source file, through a `SharedEntityPart`. A component or tag starts zeroed and a
/// buffer empty; nothing else is set.
class SharedEntityLayout
{
public:
    SharedEntityLayout() = delete;

    /// Twice the same type on one entity counts once.
    static void Register(SharedEntity entity, Engine::ComponentType type);

    /// In the order of registration, which is that of loading and carries no meaning.
    static std::vector<Engine::ComponentType> Types(SharedEntity entity);

    /// A new entity with every registered type of `entity`.
    static Engine::Entity Create(SharedEntity entity, Engine::EntityManager& entities);
};

/// Puts a component, a tag or, for a buffer element, an empty buffer on a shared entity. A feature declares
/// one at namespace scope in its own source file:
///
///     const SharedEntityPart<HealthServerBufElement> healthServerMailbox{SharedEntity::Static};
template <class T>
class SharedEntityPart
{
public:
    explicit SharedEntityPart(SharedEntity entity)
    {
        SharedEntityLayout::Register(entity, Engine::ComponentType::Of<T>());
    }
};

} // namespace Orvane
