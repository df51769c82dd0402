#pragma once

#include "kernel/core/collections/Vertex.h"
#include "kernel/core/pools/Pool.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Orvane
{

template <class T>
class IVertexGroup;

/// Read access to an ordered list of vertices, which the group owns. What is not found is -1 or null.
template <>
class IVertexGroup<IVertex>
{
public:
    virtual ~IVertexGroup() = default;

    virtual int GetCount() const = 0;
    virtual int GetIndex(const IVertex* v) const = 0;

    /// Throws `std::out_of_range` for an index that names no vertex.
    virtual IVertex* GetVertex(int index) const = 0;

    /// The nearest other than `v` itself, and the nearest to a point. The lowest index wins a tie.
    virtual int GetNearestVertexIndex(const IVertex* v) const = 0;
    virtual int GetNearestVertexIndex(const Engine::Vector3& f) const = 0;
    virtual IVertex* GetNearestVertex(const IVertex* v) const = 0;
    virtual IVertex* GetNearestVertex(const Engine::Vector3& f) const = 0;
};

/// The same for vertices of class `T`. Such a group also reads as one of `Vertex` and of `IVertex`.
template <class T>
class IVertexGroup
    : public IVertexGroup<
          std::conditional_t<std::is_base_of_v<Vertex, T> && !std::is_same_v<Vertex, T>, Vertex, IVertex>>
{
public:
    T* GetVertex(int index) const override = 0;
    T* GetNearestVertex(const IVertex* v) const override = 0;
    T* GetNearestVertex(const Engine::Vector3& f) const override = 0;
};

template <class T>
class IClearableVertexGroup
{
public:
    virtual ~IClearableVertexGroup() = default;

    /// Removes the vertices, last first. With `release` they go back to their pool.
    virtual void Clear(bool release) = 0;
};

/// Editing gives the vertex concerned, or null if there is none. A bad index throws `std::out_of_range`.
template <class T>
class IEditableVertexGroup
{
public:
    virtual ~IEditableVertexGroup() = default;

    /// The forms without a vertex borrow one from its pool. A vertex that is no `T` is refused, and one that
    /// is in the group already is not added again.
    virtual std::shared_ptr<T> Add() = 0;
    virtual std::shared_ptr<T> Add(const Engine::Vector3& f) = 0;
    virtual std::shared_ptr<T> Add(const std::shared_ptr<IVertex>& v) = 0;

    /// The vertex ends up just before the one that stood at `index`, also if it has to move for that.
    virtual std::shared_ptr<T> Insert(int index, const Engine::Vector3& f) = 0;
    virtual std::shared_ptr<T> Insert(int index, const std::shared_ptr<IVertex>& v) = 0;

    /// With `release` the vertex goes back to its pool, and must not be used any more.
    virtual std::shared_ptr<T> Remove(const IVertex* v, bool release) = 0;
    virtual std::shared_ptr<T> RemoveAt(int index, bool release) = 0;

    virtual void Reverse() = 0;

    /// Remove the first and the last vertex.
    virtual std::shared_ptr<T> Shift(bool release) = 0;
    virtual std::shared_ptr<T> Pop(bool release) = 0;

    virtual void Offset(const Engine::Vector3& offset) = 0;
};

/// A pooled list of pooled points. A group that is released forgets its vertices without releasing them.
template <std::derived_from<Vertex> T>
class VertexGroup : public PoolElement,
                    public IRequireCleanup,
                    public IVertexGroup<T>,
                    public IClearableVertexGroup<T>,
                    public IEditableVertexGroup<T>,
                    public Engine::Mortal
{
public:
    std::shared_ptr<T> Add() override { return Add(Pool<>::Borrow<T>()); }
    std::shared_ptr<T> Add(const Engine::Vector3& f) override { return Add(BorrowAt(f)); }

    std::shared_ptr<T> Add(const std::shared_ptr<IVertex>& v) override
    {
        std::shared_ptr<T> vertex = std::dynamic_pointer_cast<T>(v);
        if (vertex && GetIndex(vertex.get()) < 0)
        {
            m_Vertices.push_back(vertex);
            OnVertexAdded(*vertex);
        }
        return vertex;
    }

    std::shared_ptr<T> Insert(int index, const Engine::Vector3& f) override
    {
        CheckInsertion(index);
        std::shared_ptr<T> vertex = BorrowAt(f);
        m_Vertices.insert(m_Vertices.begin() + index, vertex);
        OnVertexAdded(*vertex);
        return vertex;
    }

    std::shared_ptr<T> Insert(int index, const std::shared_ptr<IVertex>& v) override
    {
        CheckInsertion(index);
        std::shared_ptr<T> vertex = Add(v);
        const int current = GetIndex(vertex.get());
        if (current >= 0 && current != index)
        {
            m_Vertices.erase(m_Vertices.begin() + current);
            const int target = std::min(current < index ? index - 1 : index, GetCount());
            m_Vertices.insert(m_Vertices.begin() + target, vertex);
        }
        return vertex;
    }

    std::shared_ptr<T> Remove(const IVertex* v, bool release) override
    {
        const int index = GetIndex(v);
        return index >= 0 ? RemoveAt(index, release) : nullptr;
    }

    std::shared_ptr<T> RemoveAt(int index, bool release) override
    {
        std::shared_ptr<T> vertex = m_Vertices.at(static_cast<std::size_t>(index));
        m_Vertices.erase(m_Vertices.begin() + index);
        OnVertexRemoved(*vertex);
        if (release)
            vertex->Release();
        return vertex;
    }

    void Reverse() override { std::ranges::reverse(m_Vertices); }

    std::shared_ptr<T> Shift(bool release) override
    {
        return m_Vertices.empty() ? nullptr : RemoveAt(0, release);
    }

    std::shared_ptr<T> Pop(bool release) override
    {
        return m_Vertices.empty() ? nullptr : RemoveAt(GetCount() - 1, release);
    }

    void Offset(const Engine::Vector3& offset) override
    {
        for (const auto& vertex : m_Vertices)
            vertex->SetPos(vertex->GetPos() + offset);
    }

    void Clear(bool release) override
    {
        while (!m_Vertices.empty())
            RemoveAt(GetCount() - 1, release);
    }

    int GetCount() const override { return static_cast<int>(m_Vertices.size()); }

    int GetIndex(const IVertex* v) const override
    {
        const auto found =
            std::ranges::find_if(m_Vertices, [v](const auto& entry) { return entry.get() == v; });
        return found != m_Vertices.end() ? static_cast<int>(found - m_Vertices.begin()) : -1;
    }

    T* GetVertex(int index) const override { return m_Vertices.at(static_cast<std::size_t>(index)).get(); }

    int GetNearestVertexIndex(const IVertex* v) const override
    {
        return v ? FindNearest(v->GetPos(), v) : -1;
    }
    int GetNearestVertexIndex(const Engine::Vector3& f) const override { return FindNearest(f, nullptr); }
    T* GetNearestVertex(const IVertex* v) const override { return VertexOrNull(GetNearestVertexIndex(v)); }
    T* GetNearestVertex(const Engine::Vector3& f) const override
    {
        return VertexOrNull(GetNearestVertexIndex(f));
    }

    std::vector<std::shared_ptr<T>>& GetVertices() { return m_Vertices; }

protected:
    virtual void OnVertexAdded(T&) {}
    virtual void OnVertexRemoved(T&) {}
    virtual void OnVertexReleased(IPoolElement& element) { Remove(dynamic_cast<T*>(&element), false); }
    void Cleanup() override { Clear(false); }

    /// Given to `Pool<>::AddReleaseFunc`, it drops a vertex that is released elsewhere out of this group.
    const Pool<>::ElementReleased m_VertexReleased{this, &VertexGroup::OnVertexReleased};

private:
    static std::shared_ptr<T> BorrowAt(const Engine::Vector3& position)
    {
        std::shared_ptr<T> vertex = Pool<>::Borrow<T>();
        vertex->Vertex::SetPos(position);
        return vertex;
    }

    void CheckInsertion(int index) const
    {
        if (index < 0 || index > GetCount())
            throw std::out_of_range("The index lies outside the vertex group.");
    }

    T* VertexOrNull(int index) const { return index >= 0 ? GetVertex(index) : nullptr; }

    int FindNearest(const Engine::Vector3& point, const IVertex* excluded) const
    {
        int nearest = -1;
        float nearestDistance = std::numeric_limits<float>::max();
        for (int index = 0; index < std::ssize(m_Vertices); ++index)
        {
            const T* vertex = m_Vertices[static_cast<std::size_t>(index)].get();
            const Engine::Vector3 way = vertex->GetPos() - point;
            if (const float distance = glm::dot(way, way); vertex != excluded && distance < nearestDistance)
            {
                nearest = index;
                nearestDistance = distance;
            }
        }
        return nearest;
    }

    std::vector<std::shared_ptr<T>> m_Vertices;
};

} // namespace Orvane
