/*
 * Keeps what a path search knows about a single cell, its costs and the cell it was reached from,
 * in plain fields where the total cost is stored apart from its two parts.
 */
#pragma once

namespace Orvane
{

/// A searcher's record of one cell of the path grid. 1,000,000 stands for "no route known yet".
struct PathNode
{
    static constexpr int mc_NoCost = 1000000;

    bool isWalkable = false;
    int gridX = 0;
    int gridY = 0;
    int index = 0; ///< gridX · height + gridY.
    // −1 means no predecessor, because 0 is a real index, that of cell (0, 0).
    int preNodeIndex = -1;
    int gCost = mc_NoCost;
    int hCost = mc_NoCost;
    int fCost = 2 * mc_NoCost;

    // Leaves grid position and index alone, so the node keeps its place for another search.
    void Reset(bool walkable)
    {
        isWalkable = walkable;
        ResetPreNodeIndex();
        ResetCost();
    }

    void ResetCost()
    {
        gCost = mc_NoCost;
        hCost = mc_NoCost;
        fCost = 2 * mc_NoCost;
    }

    void ResetPreNodeIndex() { preNodeIndex = -1; }

    /// A negative index is stored as −1.
    void SetPreNodeIndex(int nodeIndex) { preNodeIndex = nodeIndex < 0 ? -1 : nodeIndex; }
    int GetPreNodeIndex() const { return preNodeIndex; }
    bool ExistPreNode() const { return preNodeIndex != -1; }

    void Synchronize(int preIndex, int g, int h, int f)
    {
        SetPreNodeIndex(preIndex);
        gCost = g;
        hCost = h;
        fCost = f;
    }

    void SetGCost(int cost) { gCost = cost; }
    int GetGCost() const { return gCost; }
    void SetHCost(int cost) { hCost = cost; }
    int GetHCost() const { return hCost; }
    // Call this after `SetGCost` or `SetHCost`, which leave the total stale: g 10 and h 14 give
    // 24.
    void CalculateFCost() { fCost = gCost + hCost; }
    int GetFCost() const { return fCost; }
    bool IsWalkable() const { return isWalkable; }
    void SetWalkable(bool walkable) { isWalkable = walkable; }
};

} // namespace Orvane
