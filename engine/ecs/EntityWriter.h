#pragma once

#include "engine/ecs/CommandBuffer.h"
#include "engine/ecs/EntityManager.h"

#include <type_traits>

namespace Orvane::Engine
{

namespace Detail
{

struct WriterProbe
{
    int value = 0;
};

struct WriterProbeSwitch
{
    static constexpr auto Kind = ComponentKind::Enableable;
};

struct WriterProbeElement
{
    static constexpr auto Kind = ComponentKind::Buffer;

    int value = 0;
};

} // namespace Detail

/// What a recipe for an entity's birth needs of whoever carries it out: add a component (by value, or a tag
/// or buffer by type), set one, switch an enableable one, append to a buffer and remove one. `EntityManager`
/// does it at once, and a `CommandBuffer`, passed as `const CommandBuffer&`, records it for its playback.
template <class W>
concept EntityWriter = requires(W& writer, Entity entity, bool enabled)
{
    writer.Add(entity, Detail::WriterProbe{});
    writer.template Add<Detail::WriterProbeSwitch>(entity);
    writer.Set(entity, Detail::WriterProbe{});
    writer.template SetEnabled<Detail::WriterProbeSwitch>(entity, enabled);
    writer.Append(entity, Detail::WriterProbeElement{});
    writer.template Remove<Detail::WriterProbe>(entity);
};

/// Either writer, so that a recipe is written once, in a source file, and serves both:
///
///     static void Born(EntityWriterRef writer, Entity entity, const Parameter& parameter);
///
/// called as `Born(commands, entity, parameter)` or `Born(entities, entity, parameter)`. It refers to the
/// writer that it was made from, which must outlive it.
class EntityWriterRef final
{
public:
    EntityWriterRef(EntityManager& entities) : m_Entities(&entities) {}
    EntityWriterRef(const CommandBuffer& commands) : m_Commands(&commands) {}

    /// True for the entity manager, whose changes take effect at once.
    bool IsImmediate() const { return m_Entities != nullptr; }

    /// Adds the component, switched on, or sets the value of the one that is there.
    template <ComponentValue T>
    requires(!std::is_convertible_v<T, ComponentTypeSpan> &&
             !std::is_same_v<T, ComponentType>) void Add(Entity entity, T value) const
    {
        if (m_Entities)
            m_Entities->Add(entity, std::move(value));
        else
            m_Commands->Add(entity, std::move(value));
    }

    /// Adds those that are missing, with default values; an empty buffer for a buffer element.
    template <class T, class... More>
    void Add(Entity entity) const
    {
        if (m_Entities)
            m_Entities->Add<T, More...>(entity);
        else
            m_Commands->Add<T, More...>(entity);
    }

    template <class T, class... More>
    void Remove(Entity entity) const
    {
        if (m_Entities)
            m_Entities->Remove<T, More...>(entity);
        else
            m_Commands->Remove<T, More...>(entity);
    }

    /// Sets a component that is there; one that is missing is left missing.
    template <ComponentValue T>
    void Set(Entity entity, T value) const
    {
        if (m_Entities)
            m_Entities->Set(entity, std::move(value));
        else
            m_Commands->Set(entity, std::move(value));
    }

    template <EnableableComponent T>
    void SetEnabled(Entity entity, bool enabled) const
    {
        if (m_Entities)
            m_Entities->SetEnabled<T>(entity, enabled);
        else
            m_Commands->SetEnabled<T>(entity, enabled);
    }

    /// Appends to a buffer that is there.
    template <BufferElement T>
    void Append(Entity entity, T element) const
    {
        if (m_Entities)
            m_Entities->Append(entity, std::move(element));
        else
            m_Commands->Append(entity, std::move(element));
    }

private:
    EntityManager* m_Entities = nullptr;
    const CommandBuffer* m_Commands = nullptr;
};

static_assert(EntityWriter<EntityManager> && EntityWriter<const CommandBuffer> &&
              EntityWriter<const EntityWriterRef>);

} // namespace Orvane::Engine
