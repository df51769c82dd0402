#pragma once

#include "engine/base/OrderedMap.h"
#include "kernel/core/log/LogManager.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Orvane
{

/// The receivers of a receive manager, at most one of each class, in the order in which they were added.
/// Handlers walk a copy of `List()`, so a receiver may add or remove receivers while it runs.
template <class Receiver>
class NetReceiverSet
{
public:
    /// Makes and initialises a `T`. A second `T` is refused with an error that names the manager.
    template <std::derived_from<Receiver> T>
    void Add(std::string_view manager)
    {
        const std::type_index type(typeid(T));
        if (m_Receivers.contains(type))
            return LogManager::FormatError("{0} add receiver( {1} ) allready existed!", manager, type.name());
        const auto receiver = std::make_shared<T>();
        m_Receivers.insert_or_assign(type, receiver);
        Rebuild();
        receiver->Initialize();
    }

    /// Exits and forgets the `T`. Without one, an error names the manager.
    template <std::derived_from<Receiver> T>
    void Remove(std::string_view manager)
    {
        const std::type_index type(typeid(T));
        const std::shared_ptr<Receiver>* found = m_Receivers.TryGet(type);
        if (!found)
            return LogManager::FormatError("{0} remove receiver( {1} ) not existed!", manager, type.name());
        const std::shared_ptr<Receiver> receiver = *found;
        receiver->Exit();
        m_Receivers.erase(type);
        Rebuild();
    }

    /// Forgets every receiver without its `Exit`.
    void Clear()
    {
        m_List.clear();
        m_Receivers.clear();
    }

    const std::vector<std::shared_ptr<Receiver>>& List() const { return m_List; }

private:
    void Rebuild()
    {
        m_List.clear();
        for (const auto& [type, receiver] : m_Receivers)
            m_List.push_back(receiver);
    }

    Engine::OrderedMap<std::type_index, std::shared_ptr<Receiver>> m_Receivers;
    std::vector<std::shared_ptr<Receiver>> m_List;
};

} // namespace Orvane
