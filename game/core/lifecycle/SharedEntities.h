#pragma once

#include "engine/base/AtLoad.h"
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

/// What a buffer on a shared entity is for.
enum class SharedBuffer
{
    /// Requests that one system takes out and acts on, each once.
    Mailbox,
    /// Entries kept for readers, which the code that fills it also empties or edits.
    List,
};

/// What the shared entities carry: the sum of what each feature registers for its own components and
/// mailboxes, from its own source file, through a `SharedEntityPart`. A component or tag starts zeroed and a
/// buffer empty; nothing else is set.
class SharedEntityLayout
{
public:
    SharedEntityLayout() = delete;

    /// One registration of a component, tag or buffer for a shared entity.
    struct Part
    {
        SharedEntity entity = SharedEntity::Static;
        Engine::ComponentType type;
        /// For a buffer: the number of its elements, from what `EntityManager::Find` gives for its type.
        std::size_t (*length)(const void* buffer) = nullptr;
        SharedBuffer use = SharedBuffer::Mailbox;
    };

    /// Twice the same type on one entity counts once for the entity.
    static void Register(SharedEntity entity, Engine::ComponentType type,
                         std::size_t (*length)(const void* buffer) = nullptr,
                         SharedBuffer use = SharedBuffer::Mailbox);

    /// In the order of registration, which is that of loading and carries no meaning.
    static std::vector<Engine::ComponentType> Types(SharedEntity entity);

    /// Every registration as it was made, repeats included, in the order of loading.
    static std::vector<Part> Parts();

    /// A new entity with every registered type of `entity`.
    static Engine::Entity Create(SharedEntity entity, Engine::EntityManager& entities);
};

/// Puts a component, a tag or, for a buffer element, an empty buffer on a shared entity. A feature declares
/// one at namespace scope in its own source file:
///
///     const SharedEntityPart<HealthServerBufElement> healthServerMailbox{SharedEntity::Static};
///
/// A buffer is a mailbox unless it says otherwise:
///
///     const SharedEntityPart<GridCellChangedBufElement> cellChanges{SharedEntity::Static,
///     SharedBuffer::List};
template <class T>
class SharedEntityPart : public Engine::AtLoad
{
public:
    explicit SharedEntityPart(SharedEntity entity, SharedBuffer use = SharedBuffer::Mailbox)
        : AtLoad([entity, use] { Register(entity, use); })
    {
    }

private:
    static void Register(SharedEntity entity, SharedBuffer use)
    {
        if constexpr (Engine::BufferElement<T>)
        {
            SharedEntityLayout::Register(
                entity, Engine::ComponentType::Of<T>(),
                [](const void* buffer) { return static_cast<const Engine::Buffer<T>*>(buffer)->size(); },
                use);
        }
        else
            SharedEntityLayout::Register(entity, Engine::ComponentType::Of<T>());
    }
};

} // namespace Orvane
