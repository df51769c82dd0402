#pragma once

#include "engine/base/Action.h"

#include <memory>
#include <vector>

namespace Orvane
{

namespace KernelDetail
{
void LogRepeatedRevert();
}

/// Keeps idle objects for reuse; the one reverted last is borrowed first. Not synchronised.
template <class T>
class ObjectPool
{
public:
    using Callback = Engine::Action<T&>;

    /// The callbacks see every object that is handed out, taken back, and dropped by `Clear`.
    explicit ObjectPool(Callback borrow = {}, Callback revert = {}, Callback clear = {})
        : m_Borrow(std::move(borrow)), m_Revert(std::move(revert)), m_Clear(std::move(clear))
    {
    }

    /// The objects that this pool has made, less those that `Clear` has dropped.
    int Count() const { return m_Count; }

    /// The idle objects.
    int CountPool() const { return static_cast<int>(m_Pool.size()); }

    std::shared_ptr<T> Borrow()
    {
        std::shared_ptr<T> object = m_Pool.empty() ? Create() : PopIdle();
        m_Borrow.CallHeld(*object);
        return object;
    }

    /// Revert each object once: only a repeat of the latest revert is noticed and refused.
    void Revert(std::shared_ptr<T> object)
    {
        if (!object)
            return;
        if (!m_Pool.empty() && m_Pool.back() == object)
            return KernelDetail::LogRepeatedRevert();
        m_Revert.CallHeld(*object);
        m_Pool.push_back(std::move(object));
    }

    /// Drops the idle objects, newest first.
    void Clear()
    {
        while (!m_Pool.empty())
        {
            m_Clear.CallHeld(*PopIdle());
            --m_Count;
        }
    }

private:
    std::shared_ptr<T> Create()
    {
        auto object = std::make_shared<T>();
        ++m_Count;
        return object;
    }

    std::shared_ptr<T> PopIdle()
    {
        std::shared_ptr<T> object = std::move(m_Pool.back());
        m_Pool.pop_back();
        return object;
    }

    int m_Count = 0;
    Callback m_Borrow;
    Callback m_Revert;
    Callback m_Clear;
    std::vector<std::shared_ptr<T>> m_Pool;
};

} // namespace Orvane
