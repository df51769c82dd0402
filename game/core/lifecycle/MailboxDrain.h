#pragma once

#include "engine/ecs/EntityManager.h"
#include "kernel/core/log/LogManager.h"

#include <exception>
#include <fmt/format.h>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane
{

namespace DrainDetail
{

template <class T, class Body>
void RunEntry(std::string_view name, const Body& body, const T& entry)
{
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
}

} // namespace DrainDetail

namespace DrainDetail
{

/// Runs the entries of `due`, taken out of the mailbox, and those appended to it meanwhile.
template <Engine::BufferElement T, class Body>
void RunDue(std::vector<T>& due, Engine::EntityManager& entities, Engine::Entity mailbox,
            std::string_view name, const Body& body)
{
    for (std::size_t index = 0; index < due.size(); ++index)
    {
        const T entry = due[index];
        RunEntry(name, body, entry);
        Engine::Buffer<T>* const buffer = entities.Find<T>(mailbox);
        if (buffer != nullptr && !buffer->empty())
        {
            due.insert(due.end(), buffer->begin(), buffer->end());
            buffer->clear();
        }
    }
}

} // namespace DrainDetail

/// Walks the mailbox `T` of the entity `mailbox` in order and empties it. The body may run any code, which
/// may append to the mailbox or change the world, even destroy the mailbox: the entries are taken out first,
/// and what is appended meanwhile is taken in the same pass. A body that throws loses only its own entry,
/// which is logged under `name`. Nothing happens when the entity has no such mailbox.
template <Engine::BufferElement T, class Body>
void Drain(Engine::EntityManager& entities, Engine::Entity mailbox, std::string_view name, const Body& body)
{
    Engine::Buffer<T>* const buffer = entities.Find<T>(mailbox);
    if (buffer == nullptr || buffer->empty())
        return;
    std::vector<T> due(buffer->begin(), buffer->end());
    buffer->clear();
    DrainDetail::RunDue(due, entities, mailbox, name, body);
}

/// As `Drain`, for a mailbox drained in every frame: the mailbox hands its entries over in its own storage
/// and takes the spare storage of `kept` while they run, so that neither allocates once both have grown. A
/// mailbox left empty takes its own storage back, so that the same memory holds its entries from one frame
/// to the next rather than two blocks in turn. A drain within a body's call finds `kept` empty and makes a
/// list of its own.
template <Engine::BufferElement T, class Body>
void Drain(std::vector<T>& kept, Engine::EntityManager& entities, Engine::Entity mailbox,
           std::string_view name, const Body& body)
{
    Engine::Buffer<T>* const buffer = entities.Find<T>(mailbox);
    if (buffer == nullptr || buffer->empty())
        return;
    std::vector<T> due = std::exchange(kept, {});
    due.clear();
    due.swap(*buffer);
    DrainDetail::RunDue(due, entities, mailbox, name, body);
    due.clear();
    if (Engine::Buffer<T>* const after = entities.Find<T>(mailbox); after != nullptr && after->empty())
        after->swap(due);
    kept = std::move(due);
}

/// As `Drain`, but it runs only the entries queued before it starts: what the bodies append waits in the
/// mailbox for the next drain.
template <Engine::BufferElement T, class Body>
void DrainQueued(Engine::EntityManager& entities, Engine::Entity mailbox, std::string_view name,
                 const Body& body)
{
    Engine::Buffer<T>* const buffer = entities.Find<T>(mailbox);
    if (buffer == nullptr || buffer->empty())
        return;
    const std::vector<T> due(buffer->begin(), buffer->end());
    buffer->clear();
    for (const T& entry : due)
        DrainDetail::RunEntry(name, body, entry);
}

} // namespace Orvane
