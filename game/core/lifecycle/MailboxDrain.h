#pragma once

#include "engine/ecs/EntityManager.h"
#include "kernel/core/log/LogManager.h"

#include <exception>
#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace Orvane
{

/// Walks the mailbox `T` of the entity `mailbox` in order and empties it. The body may run any code, which
/// may append to the mailbox or change the world, even destroy the mailbox: the entries are taken out first,
/// and what is appended meanwhile is taken in the same pass. A body that throws loses only its own entry,
/// which is logged under `name`. Nothing happens when the entity has no such mailbox.
template <Engine::BufferElement T, class Body>
void Drain(Engine::EntityManager& entities, Engine::Entity mailbox, std::string_view name, const Body& body)
{
    Engine::Buffer<T>* buffer = entities.Find<T>(mailbox);
    if (buffer == nullptr || buffer->empty())
        return;
    std::vector<T> due(buffer->begin(), buffer->end());
    buffer->clear();
    for (std::size_t index = 0; index < due.size(); ++index)
    {
        const T entry = due[index];
        try
        {
            body(entry);
        }
        catch (const std::exception& error)
        {
            LogManager::Error(fmt::format("A {} entry failed and was dropped: {}", name, error.what()));
        }
        catch (...)
        {
            LogManager::Error(fmt::format("A {} entry failed and was dropped", name));
        }
        buffer = entities.Find<T>(mailbox);
        if (buffer != nullptr && !buffer->empty())
        {
            due.insert(due.end(), buffer->begin(), buffer->end());
            buffer->clear();
        }
    }
}

} // namespace Orvane
