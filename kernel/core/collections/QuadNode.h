#pragma once

#include "engine/math/Rect.h"

#include <array>
#include <memory>

namespace Orvane
{

enum class QuadDirection
{
    RightUp = 0,
    LeftUp = 1,
    LeftDown = 2,
    RightDown = 3,
};

/// A rectangle of the ground plane in a `QuadTree`: x is world X and y is world Z.
///
/// The tree's nodes begin at their upper left corner, and so have a negative height.
class QuadNode : public std::enable_shared_from_this<QuadNode>
{
public:
    using ChildArray = std::array<std::shared_ptr<QuadNode>, 4>;

    explicit QuadNode(const Engine::Rect& rect) : m_Rect(rect) {}
    QuadNode(float x, float y, float width, float height) : m_Rect{x, y, width, height} {}

    /// The number of a cell, from 1; 0 for an inner node.
    int ID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }

    /// The centre.
    float X() const { return m_Rect.x + m_Rect.width * 0.5f; }
    float Y() const { return m_Rect.y + m_Rect.height * 0.5f; }

    const Engine::Rect& GetRect() const { return m_Rect; }
    void SetRect(const Engine::Rect& rect) { m_Rect = rect; }

    /// Null for the root, and once the parent is gone.
    std::shared_ptr<QuadNode> Parent() const { return m_Parent.lock(); }
    void SetParent(std::weak_ptr<QuadNode> parent) { m_Parent = std::move(parent); }

    const ChildArray& Children() const { return m_Children; }
    bool HasChildren() const { return m_Children.front() != nullptr; }

    /// A direction that is none of the four gives null and stores nothing.
    std::shared_ptr<QuadNode> operator[](QuadDirection direction) const;
    void SetChild(QuadDirection direction, std::shared_ptr<QuadNode> child);

    /// Makes the four quarters.
    void FillChildren();

    /// The edges at the origin belong to the rectangle, and the far ones do not.
    bool Contains(float x, float y) const;

    /// -1, 0 or 1, by the x of the origin and then by its y.
    int CompareTo(const QuadNode& other) const;

private:
    int m_ID = 0;
    Engine::Rect m_Rect;
    std::weak_ptr<QuadNode> m_Parent;
    ChildArray m_Children;
};

} // namespace Orvane
