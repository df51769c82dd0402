/*
 * Links quadtree nodes to their children and does the rectangle tests, with extents that may be
 * negative.
 */
#include "kernel/core/collections/QuadNode.h"

namespace Orvane
{
namespace
{

// Half-open in both directions, so neighbours share no edge point: origin 10 with extent -4 takes
// in 10 but not 6.
bool IsWithin(float point, float origin, float extent)
{
    const float end = origin + extent;
    return extent >= 0.0f ? origin <= point && point < end : end < point && point <= origin;
}

} // namespace

std::shared_ptr<QuadNode> QuadNode::operator[](QuadDirection direction) const
{
    const auto slot = static_cast<std::size_t>(direction);
    return slot < m_Children.size() ? m_Children[slot] : nullptr;
}

void QuadNode::SetChild(QuadDirection direction, std::shared_ptr<QuadNode> child)
{
    const auto slot = static_cast<std::size_t>(direction);
    if (slot >= m_Children.size())
        return;
    // The back link is weak, so parent and child do not keep each other alive. It is empty unless
    // a shared_ptr already owns this node.
    if (child)
        child->SetParent(weak_from_this());
    m_Children[slot] = std::move(child);
}

void QuadNode::FillChildren()
{
    // Halving keeps the sign: a node at (0,8) sized 8 by -8 has its centre at (4,4), and its
    // LeftDown child starts at (0,4) sized 4 by -4.
    const float width = m_Rect.width * 0.5f;
    const float height = m_Rect.height * 0.5f;
    SetChild(QuadDirection::RightUp, std::make_shared<QuadNode>(X(), m_Rect.y, width, height));
    SetChild(QuadDirection::LeftUp, std::make_shared<QuadNode>(m_Rect.x, m_Rect.y, width, height));
    SetChild(QuadDirection::LeftDown, std::make_shared<QuadNode>(m_Rect.x, Y(), width, height));
    SetChild(QuadDirection::RightDown, std::make_shared<QuadNode>(X(), Y(), width, height));
}

bool QuadNode::Contains(float x, float y) const
{
    return IsWithin(x, m_Rect.x, m_Rect.width) && IsWithin(y, m_Rect.y, m_Rect.height);
}

int QuadNode::CompareTo(const QuadNode& other) const
{
    if (m_Rect.x != other.m_Rect.x)
        return m_Rect.x < other.m_Rect.x ? -1 : 1;
    if (m_Rect.y != other.m_Rect.y)
        return m_Rect.y < other.m_Rect.y ? -1 : 1;
    return 0;
}

} // namespace Orvane
