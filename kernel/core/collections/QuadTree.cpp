/*
 * Quarters an area recursively, collects the leaves, then sorts and numbers them. Cell objects are
 * created in that same order, so one number finds both a cell and its object. Position queries
 * walk down from the root instead. Objects must therefore be filled after the cells, and again
 * after each further fill, because sorting can renumber the cells.
 */
#include "kernel/core/collections/QuadTree.h"

#include "kernel/core/log/LogManager.h"
#include "kernel/core/math/RandomUtils.h"

#include <algorithm>

namespace Orvane
{

using namespace Engine;

namespace
{

template <class T>
std::shared_ptr<T> OfCell(const std::vector<std::shared_ptr<T>>& entries, int id)
{
    // Number 1 is slot 0; 0, negative numbers and those past the end give null.
    return id >= 1 && id <= std::ssize(entries) ? entries[static_cast<std::size_t>(id - 1)] : nullptr;
}

int QueryNode(const QuadNode* node, const Vector3& position)
{
    if (!node || !node->Contains(position.x, position.z))
        return 0;
    for (const auto& child : node->Children())
    {
        if (const int id = QueryNode(child.get(), position))
            return id;
    }
    // Reached with a leaf, whose number is the answer, or with an inner node none of whose
    // children matched, which gives 0.
    return node->ID();
}

} // namespace

void QuadTree::Clear()
{
    m_SortNodes.clear();
    ClearObject();
}

void QuadTree::ClearObject()
{
    // Walks a copy, so an object whose exit changes the list does not upset the loop.
    for (const auto& object : std::vector(m_Objects))
        object->Exit();
    m_Objects.clear();
}

void QuadTree::FillQuadTree(float rootX, float rootY, float rootWidth, float rootHeight, int layer)
{
    // The height is negated because the area extends downwards: rootY 50 with height 100 covers Z
    // from 50 down to, but not including, -50.
    m_Root = std::make_shared<QuadNode>(rootX, rootY, rootWidth, -rootHeight);
    FillQuadNode(m_Root, layer);
    SortLeafNode();
}

void QuadTree::ShowQuadObject(int id)
{
    if (const auto object = OfCell(m_Objects, id); object && !object->Used())
        object->Show();
}

void QuadTree::HideQuadObject(int id)
{
    if (const auto object = OfCell(m_Objects, id))
        object->Hide();
}

void QuadTree::UseQuadObject(int id, bool used)
{
    if (const auto object = OfCell(m_Objects, id))
        used ? object->UseOn() : object->UseOff();
}

void QuadTree::TagQuadObject(int id, bool valid)
{
    if (const auto object = OfCell(m_Objects, id))
        valid ? object->ValidShow() : object->InvalidShow();
}

int QuadTree::Query(const Vector3& position) const
{
    return QueryNode(m_Root.get(), position);
}

bool QuadTree::Contains(int id, const Vector3& position) const
{
    const auto cell = OfCell(m_SortNodes, id);
    return cell && cell->Contains(position.x, position.z);
}

Vector3 QuadTree::GetCenter(int id) const
{
    const auto cell = OfCell(m_SortNodes, id);
    return cell ? Vector3(cell->X(), 0.0f, cell->Y()) : Vector3();
}

Vector3 QuadTree::GetRandomPos(int id) const
{
    const auto cell = OfCell(m_SortNodes, id);
    if (!cell)
        return {};
    const Rect& rect = cell->GetRect();
    const float x = RandomUtils::GetRandomFloat(rect.x, rect.x + rect.width);
    // With a negative height the second bound is the smaller one.
    const float z = RandomUtils::GetRandomFloat(rect.y, rect.y + rect.height);
    return {x, 0.0f, z};
}

void QuadTree::FillQuadNode(const std::shared_ptr<QuadNode>& node, int layer)
{
    // Layer 0 makes the node itself a cell; each layer above that multiplies the cells by four.
    if (layer < 1)
        return m_SortNodes.push_back(node);
    node->FillChildren();
    for (const auto& child : node->Children())
        FillQuadNode(child, layer - 1);
}

void QuadTree::SortLeafNode()
{
    // An 8 by 8 area from (0,8) with one layer gives cells 1 to 4 at origins (0,4), (0,8), (4,4)
    // and (4,8).
    std::ranges::stable_sort(m_SortNodes, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    int id = 0;
    for (const auto& leaf : m_SortNodes)
    {
        leaf->SetID(++id);
        LogManager::FormatDebug("QuadNode id={0}, pos=( {1}, 0, {2} ).", id, leaf->X(), leaf->Y());
    }
}

void QuadTree::FillObjects(std::shared_ptr<IQuadObject> (*create)())
{
    // Without cells the existing objects stay as they are.
    if (m_SortNodes.empty())
        return;
    ClearObject();
    for (const auto& leaf : std::vector(m_SortNodes))
    {
        const std::shared_ptr<IQuadObject> object = create();
        // Stored before it is initialised, so the object can already be found by its number during
        // that call.
        m_Objects.push_back(object);
        object->Initialize(leaf);
    }
}

} // namespace Orvane
