#pragma once

#include "engine/math/Vector.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace Orvane::Engine
{

/// Finds the nearest of a fixed set of points, by Euclidean distance; the first of equals wins.
class KdTree3
{
public:
    explicit KdTree3(std::span<const Vector3> points);

    /// Nothing for an empty set.
    std::optional<int> Nearest(const Vector3& point) const;

private:
    struct Node
    {
        int point = -1;
        int axis = 0;
        int left = -1;
        int right = -1;
    };

    int Build(std::vector<int>& indices, std::size_t begin, std::size_t end, int depth);
    void Search(int node, const Vector3& point, int& best, float& bestDistance) const;

    std::vector<Vector3> m_Points;
    std::vector<Node> m_Nodes;
    int m_Root = -1;
};

/// A thin-plate-spline warp with an affine part: fitted to carry source points onto targets, it moves any
/// point by the interpolated displacement. The kernel is r² ln(r + 1e-8), with `regularisation` added on the
/// diagonal.
class ThinPlateSpline
{
public:
    explicit ThinPlateSpline(double regularisation = 0.001) : m_Regularisation(regularisation) {}

    /// False when the system has no solution; the warp is then the identity.
    bool Fit(std::span<const Vector3> sources, std::span<const Vector3> targets);
    Vector3 Deform(const Vector3& point) const;

private:
    double m_Regularisation;
    std::vector<Vector3> m_Sources;
    std::vector<std::array<double, 3>> m_Weights;
    std::array<std::array<double, 3>, 4> m_Affine{};
};

} // namespace Orvane::Engine
