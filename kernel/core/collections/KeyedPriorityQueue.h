#pragma once

#include "engine/base/Event.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvane
{

/// A change of the value at the head of a `KeyedPriorityQueue`. Either side may be null.
template <class T>
class KeyedPriorityQueueEventArgs
{
public:
    KeyedPriorityQueueEventArgs(std::shared_ptr<T> oldFirstElement, std::shared_ptr<T> newFirstElement)
        : m_OldFirstElement(std::move(oldFirstElement)), m_NewFirstElement(std::move(newFirstElement))
    {
    }

    const std::shared_ptr<T>& OldFirstElement() const { return m_OldFirstElement; }
    const std::shared_ptr<T>& NewFirstElement() const { return m_NewFirstElement; }

private:
    std::shared_ptr<T> m_OldFirstElement;
    std::shared_ptr<T> m_NewFirstElement;
};

/// A binary heap of shared values that hands out the lowest priority first and can remove an element by key.
///
/// Keys need not be unique. Equal priorities do not leave in the order of adding. The owner serialises the
/// calls; only subscribing and unsubscribing are safe from any thread.
template <class K, class V, class P>
class KeyedPriorityQueue
{
public:
    using Value = std::shared_ptr<V>;
    using Subscriber = Engine::Action<KeyedPriorityQueue&, const KeyedPriorityQueueEventArgs<V>&>;

    virtual ~KeyedPriorityQueue() = default;

    int Count() const { return static_cast<int>(m_Heap.size()); }

    /// Snapshots in heap order.
    std::vector<K> Keys() const { return Snapshot(&Node::key); }
    std::vector<Value> Values() const { return Snapshot(&Node::value); }

    /// The head, or null when the queue is empty.
    Value Peek() const { return m_Heap.empty() ? nullptr : m_Heap.front().value; }

    void Enqueue(K key, Value value, P priority)
    {
        const Value oldHead = Peek();
        m_Heap.push_back({std::move(key), std::move(value), std::move(priority)});
        SiftUp(m_Heap.size() - 1);
        HeadChangedEvent(oldHead, Peek());
    }

    /// Takes the head out; null when the queue is empty. Subscribers are told that the old head was null.
    Value Dequeue()
    {
        if (m_Heap.empty())
            return nullptr;
        Value head = TakeOut(0);
        HeadChangedEvent(nullptr, Peek());
        return head;
    }

    /// Takes out the first element with that key, after a linear search; null when there is none.
    Value Remove(const K& key)
    {
        const auto found = std::ranges::find(m_Heap, key, &Node::key);
        if (found == m_Heap.end())
            return nullptr;
        const Value oldHead = Peek();
        Value removed = TakeOut(static_cast<std::size_t>(found - m_Heap.begin()));
        HeadChangedEvent(oldHead, Peek());
        return removed;
    }

    /// The first value, in pre-order, that ranks no later than `priority` and that `match` accepts.
    template <std::predicate<V&> Match>
    Value FindByPriority(const P& priority, Match match) const
    {
        return Search(priority, 0, match);
    }

    /// Empties the queue without telling the subscribers.
    void Clear() { m_Heap.clear(); }

    /// Empties the queue head by head.
    void Reset()
    {
        while (!m_Heap.empty())
            Dequeue();
    }

    /// Subscribers run on the thread that changes the head, once the heap is in order again.
    void AddFirstElementChanged(const Subscriber& subscriber)
    {
        EditSubscribers([&](Subscribers& subscribers) { subscribers.Add(subscriber); });
    }

    void RemoveFirstElementChanged(const Subscriber& subscriber)
    {
        EditSubscribers([&](Subscribers& subscribers) { subscribers.Remove(subscriber); });
    }

protected:
    /// Whether `p1` leaves no later than `p2`. Every ordering decision goes through it.
    virtual bool IsHigher(const P& p1, const P& p2) const { return !(p2 < p1); }

private:
    using Subscribers = Engine::Event<KeyedPriorityQueue&, const KeyedPriorityQueueEventArgs<V>&>;

    struct Node
    {
        K key;
        Value value;
        P priority;
    };

    static std::size_t ParentOf(std::size_t slot) { return (slot - 1) / 2; }
    static std::size_t LeftOf(std::size_t slot) { return 2 * slot + 1; }
    static std::size_t RightOf(std::size_t slot) { return 2 * slot + 2; }

    bool IsSlotHigher(std::size_t first, std::size_t second) const
    {
        return IsHigher(m_Heap[first].priority, m_Heap[second].priority);
    }

    void SiftUp(std::size_t slot)
    {
        for (; slot > 0 && IsSlotHigher(slot, ParentOf(slot)); slot = ParentOf(slot))
            std::swap(m_Heap[slot], m_Heap[ParentOf(slot)]);
    }

    void Heapify(std::size_t slot)
    {
        std::size_t best = slot;
        for (const std::size_t child : {LeftOf(slot), RightOf(slot)})
        {
            if (child < m_Heap.size() && IsSlotHigher(child, best))
                best = child;
        }
        if (best == slot)
            return;
        std::swap(m_Heap[slot], m_Heap[best]);
        Heapify(best);
    }

    Value TakeOut(std::size_t slot)
    {
        std::swap(m_Heap[slot], m_Heap.back());
        Value value = std::move(m_Heap.back().value);
        m_Heap.pop_back();
        if (slot == m_Heap.size())
            return value;

        if (slot > 0 && !IsSlotHigher(ParentOf(slot), slot))
            SiftUp(slot);
        else
            Heapify(slot);
        return value;
    }

    template <class Match>
    Value Search(const P& priority, std::size_t slot, Match& match) const
    {
        if (slot >= m_Heap.size() || !IsHigher(m_Heap[slot].priority, priority))
            return nullptr;
        if (const Value& value = m_Heap[slot].value; value && match(*value))
            return value;
        const Value left = Search(priority, LeftOf(slot), match);
        return left ? left : Search(priority, RightOf(slot), match);
    }

    template <class Field>
    std::vector<Field> Snapshot(Field Node::*field) const
    {
        std::vector<Field> fields;
        fields.reserve(m_Heap.size());
        for (const Node& node : m_Heap)
            fields.push_back(node.*field);
        return fields;
    }

    /// Edits a copy, so that a list which another thread is walking never changes.
    template <class Edit>
    void EditSubscribers(Edit edit)
    {
        const std::lock_guard guard(m_SubscriberLock);
        Subscribers edited = m_FirstElementChanged;
        edit(edited);
        m_FirstElementChanged = std::move(edited);
    }

    void HeadChangedEvent(const Value& oldHead, const Value& newHead)
    {
        if (oldHead == newHead)
            return;
        std::unique_lock guard(m_SubscriberLock);
        const Subscribers subscribers = m_FirstElementChanged;
        guard.unlock();
        if (!subscribers.IsEmpty())
            subscribers.Raise(*this, {oldHead, newHead});
    }

    std::vector<Node> m_Heap;
    std::mutex m_SubscriberLock;
    Subscribers m_FirstElementChanged;
};

} // namespace Orvane
