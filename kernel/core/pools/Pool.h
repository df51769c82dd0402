#pragma once

#include "kernel/core/pools/PoolElement.h"

#include <typeindex>

namespace Orvane
{

/// A pool of linked elements, whatever their class.
class IPool
{
public:
    virtual ~IPool() = default;

    /// The idle elements.
    virtual int GetPoolSize() const = 0;

    /// The elements that were made because a borrow found the pool empty.
    virtual int GetNewCount() const = 0;

    /// False for an element that is already released, or of a class that the pool does not hold.
    virtual bool Revert(const std::shared_ptr<IPoolNode>& node) = 0;
};

/// The chain of idle elements, newest first: all of `Pool<T>` that does not depend on `T`.
class PoolChain : public IPool
{
public:
    ~PoolChain() override;

    int GetPoolSize() const override { return m_PoolSize; }
    int GetNewCount() const override { return m_NewCount; }
    bool Revert(const std::shared_ptr<IPoolNode>& node) override;

    /// Makes elements, without running their hooks, until `count` of them and at least one are idle.
    void Preload(int count);

protected:
    std::shared_ptr<PoolElement> BorrowElement();

private:
    virtual std::shared_ptr<PoolElement> Create() const = 0;
    virtual bool Holds(const IPoolNode& node) const = 0;

    void Link(std::shared_ptr<PoolElement> element);
    std::shared_ptr<PoolElement> Unlink();

    int m_PoolSize = 0;
    int m_NewCount = 0;
    std::shared_ptr<PoolElement> m_Tail;
};

template <class... T>
class Pool;

/// The pool of one class of elements. The links live in the elements, so a warm pool allocates nothing.
template <class T>
class Pool<T> final : public PoolChain
{
public:
    std::shared_ptr<T> Borrow() { return std::static_pointer_cast<T>(BorrowElement()); }

private:
    std::shared_ptr<PoolElement> Create() const override { return std::make_shared<T>(); }
    bool Holds(const IPoolNode& node) const override { return dynamic_cast<const T*>(&node) != nullptr; }
};

/// The process-wide pools, one for each class of element. For the main thread.
///
///     const auto vertex = Pool<>::Borrow<Vertex>();
///     vertex->Release();
template <>
class Pool<>
{
public:
    using ElementReleased = Engine::Action<IPoolElement&>;

    /// The pool that is filed under `type`, made if there is none. Null if it holds another class than `T`.
    template <class T>
    static Pool<T>* GetPool(std::type_index type = typeid(T))
    {
        std::unique_ptr<IPool>& pool = SlotOf(type);
        if (!pool)
            pool = std::make_unique<Pool<T>>();
        return dynamic_cast<Pool<T>*>(pool.get());
    }

    template <class T>
    static void Preload(int count)
    {
        if (Pool<T>* pool = GetPool<T>())
            pool->Preload(count);
    }

    template <class T>
    static std::shared_ptr<T> Borrow()
    {
        Pool<T>* pool = GetPool<T>();
        return pool ? pool->Borrow() : nullptr;
    }

    /// Reverts to the pool of `T`, also an element of a class derived from it. False if there is no such
    /// pool.
    template <class T>
    static bool Revert(const std::shared_ptr<T>& element)
    {
        return RevertTo(typeid(T), element);
    }

    /// Reverts to the pool of the node's own class. False if there is no such pool.
    static bool RevertNode(const std::shared_ptr<IPoolNode>& node);

    /// `func` is called once, at the element's next release. Both ignore an element that is released.
    static void AddReleaseFunc(PoolElement& element, const ElementReleased& func);
    static void RemoveReleaseFunc(PoolElement& element, const ElementReleased& func);

private:
    static std::unique_ptr<IPool>& SlotOf(std::type_index type);
    static bool RevertTo(std::type_index type, const std::shared_ptr<IPoolNode>& node);
};

} // namespace Orvane
