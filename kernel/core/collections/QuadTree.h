#pragma once

#include "engine/math/Vector.h"
#include "kernel/core/collections/QuadNode.h"

#include <vector>

namespace Orvane
{

/// What stands for one cell of a `QuadTree` in the game.
class IQuadObject
{
public:
    virtual ~IQuadObject() = default;

    virtual void Initialize(const std::shared_ptr<QuadNode>& node) = 0;
    virtual void Exit() = 0;
    virtual bool Used() const = 0;
    virtual void UseOn() = 0;
    virtual void UseOff() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ValidShow() = 0;
    virtual void InvalidShow() = 0;
};

/// Divides an area of the ground plane into equal cells by repeated quartering, with one object for each.
///
/// The cells are numbered from 1, by ascending X and then Z. A number that names no cell is ignored, and
/// gives false or the origin. Not synchronised.
class QuadTree
{
public:
    void Initialize() { Clear(); }

    /// Forgets the cells and their objects. `Query` keeps answering for the last area.
    void Clear();

    /// Tells every cell object to exit and forgets it.
    void ClearObject();

    /// Makes 4 to the power of `layer` cells. The area reaches from its upper left corner to greater X and
    /// smaller Z. Cells of an earlier fill are numbered along with them, unless the tree was cleared.
    void FillQuadTree(float rootX, float rootY, float rootWidth, float rootHeight, int layer);

    /// Replaces the cell objects with one new `T` for each cell.
    template <std::derived_from<IQuadObject> T>
    void FillQuadObject()
    {
        FillObjects([]() -> std::shared_ptr<IQuadObject> { return std::make_shared<T>(); });
    }

    /// Leaves an object that is in use as it is.
    void ShowQuadObject(int id);
    void HideQuadObject(int id);
    void UseQuadObject(int id, bool used);
    void TagQuadObject(int id, bool valid);

    /// The number of the cell under `position`, or 0.
    int Query(const Engine::Vector3& position) const;
    bool Contains(const Engine::Vector3& position) const { return Query(position) != 0; }
    bool Contains(int id, const Engine::Vector3& position) const;

    Engine::Vector3 GetCenter(int id) const;
    Engine::Vector3 GetRandomPos(int id) const;

    /// The cells in the order of their numbers.
    const std::vector<std::shared_ptr<QuadNode>>& LeafNodes() const { return m_SortNodes; }

private:
    void FillQuadNode(const std::shared_ptr<QuadNode>& node, int layer);
    void SortLeafNode();
    void FillObjects(std::shared_ptr<IQuadObject> (*create)());

    std::shared_ptr<QuadNode> m_Root;
    std::vector<std::shared_ptr<QuadNode>> m_SortNodes;
    std::vector<std::shared_ptr<IQuadObject>> m_Objects; ///< In the order of the cells' numbers.
};

} // namespace Orvane
