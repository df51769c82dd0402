#pragma once

#include "engine/content/Operation.h"

#include <unordered_map>

namespace Orvane::Engine
{

/// The operations of one kind that are in use, so that all who want the same thing share one.
template <class Key, class T>
class SharedOperations
{
public:
    /// One more reference to the operation of `key`, which is started when there is none or it has failed.
    template <class... Args>
    std::shared_ptr<T> Acquire(const Key& key, Args&&... args)
    {
        std::shared_ptr<T>& slot = m_Operations[key];
        if (slot && slot->Status() != OperationStatus::Failed)
        {
            slot->Acquire();
            return slot;
        }
        std::shared_ptr<T> operation = slot = std::make_shared<T>(std::forward<Args>(args)...);
        operation->Launch();
        return operation;
    }

    const T* Find(const Key& key) const
    {
        const auto found = m_Operations.find(key);
        return found == m_Operations.end() ? nullptr : found->second.get();
    }

    /// Does nothing when a newer operation has taken the place of this one.
    void Forget(const Key& key, const T& operation)
    {
        if (Find(key) == &operation)
            m_Operations.erase(key);
    }

private:
    std::unordered_map<Key, std::shared_ptr<T>> m_Operations;
};

} // namespace Orvane::Engine
