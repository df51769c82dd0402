/*
 * Finds the point of a set nearest to a position, and warps space smoothly so that one set of
 * points moves towards another. The tree copies its points, is built whole by the constructor and
 * is only read by searches. The spline has to be fitted first: Fit turns the point pairs into a
 * linear system, Solve reduces it in place, and Deform adds the stored affine and kernel terms to
 * a position. The two types share no state.
 */
#include "engine/math/PointFitting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Orvane::Engine
{
namespace
{

double Kernel(double distance)
{
    // The product tends to 0 with the distance, so 0 is returned there outright. It is negative
    // below a distance of about 1 and grows beyond: 2 gives about 2.77.
    return distance > 0.0 ? distance * distance * std::log(distance + 1e-8) : 0.0;
}

double Distance(const Vector3& a, const Vector3& b)
{
    const double x = static_cast<double>(a.x) - b.x;
    const double y = static_cast<double>(a.y) - b.y;
    const double z = static_cast<double>(a.z) - b.z;
    return std::sqrt(x * x + y * y + z * z);
}

/// Solves `matrix` x = `rhs` for each column of `rhs` in place, by elimination with partial pivoting.
bool Solve(std::vector<std::vector<double>>& matrix, std::vector<std::array<double, 3>>& rhs)
{
    const std::size_t size = matrix.size();
    for (std::size_t column = 0; column < size; ++column)
    {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < size; ++row)
        {
            if (std::abs(matrix[row][column]) > std::abs(matrix[pivot][column]))
                pivot = row;
        }
        // Written as a negated comparison so that NaN fails as well. By then both arguments may be
        // partly reduced, so the caller must discard them.
        if (!(std::abs(matrix[pivot][column]) > 1e-12))
            return false;
        std::swap(matrix[pivot], matrix[column]);
        std::swap(rhs[pivot], rhs[column]);
        // Rows above the pivot are cleared as well as those below, which leaves a diagonal matrix
        // and needs no back substitution.
        for (std::size_t row = 0; row < size; ++row)
        {
            if (row == column)
                continue;
            const double factor = matrix[row][column] / matrix[column][column];
            if (factor == 0.0)
                continue;
            for (std::size_t k = column; k < size; ++k)
                matrix[row][k] -= factor * matrix[column][k];
            for (int axis = 0; axis < 3; ++axis)
                rhs[row][axis] -= factor * rhs[column][axis];
        }
    }
    for (std::size_t row = 0; row < size; ++row)
    {
        for (int axis = 0; axis < 3; ++axis)
            rhs[row][axis] /= matrix[row][row];
    }
    return true;
}

} // namespace

KdTree3::KdTree3(std::span<const Vector3> points) : m_Points(points.begin(), points.end())
{
    std::vector<int> indices(m_Points.size());
    std::iota(indices.begin(), indices.end(), 0);
    m_Nodes.reserve(indices.size());
    m_Root = Build(indices, 0, indices.size(), 0);
}

int KdTree3::Build(std::vector<int>& indices, std::size_t begin, std::size_t end, int depth)
{
    if (begin >= end)
        return -1;
    const int axis = depth % 3;
    const std::size_t middle = begin + (end - begin) / 2;
    std::nth_element(indices.begin() + static_cast<std::ptrdiff_t>(begin),
                     indices.begin() + static_cast<std::ptrdiff_t>(middle),
                     indices.begin() + static_cast<std::ptrdiff_t>(end), [&](int a, int b) {
                         const float left = m_Points[static_cast<std::size_t>(a)][axis];
                         const float right = m_Points[static_cast<std::size_t>(b)][axis];
                         // Ties go by index, so points with equal coordinates can end up on both
                         // sides of a node.
                         return left < right || (left == right && a < b);
                     });
    const int node = static_cast<int>(m_Nodes.size());
    m_Nodes.push_back({indices[middle], axis});
    // The node is stored before its children, and its links are filled in once both subtrees
    // exist.
    const int left = Build(indices, begin, middle, depth + 1);
    const int right = Build(indices, middle + 1, end, depth + 1);
    m_Nodes[static_cast<std::size_t>(node)].left = left;
    m_Nodes[static_cast<std::size_t>(node)].right = right;
    return node;
}

void KdTree3::Search(int node, const Vector3& point, int& best, float& bestDistance) const
{
    if (node < 0)
        return;
    const Node& here = m_Nodes[static_cast<std::size_t>(node)];
    const Vector3& candidate = m_Points[static_cast<std::size_t>(here.point)];
    const Vector3 offset = candidate - point;
    const float distance = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    // Distances are squared. The test for best < 0 makes the first candidate win over the starting
    // distance of 0, and equal distances go to the lower index.
    if (best < 0 || distance < bestDistance || (distance == bestDistance && here.point < best))
    {
        best = here.point;
        bestDistance = distance;
    }
    const float side = point[here.axis] - candidate[here.axis];
    const int nearSide = side < 0.0f ? here.left : here.right;
    const int farSide = side < 0.0f ? here.right : here.left;
    Search(nearSide, point, best, bestDistance);
    // The far side can matter only if the splitting plane is within reach: side 3 against a
    // squared distance of 4 gives 9 and is skipped. Equality must pass, or a tie with a lower
    // index there would be missed.
    if (side * side <= bestDistance)
        Search(farSide, point, best, bestDistance);
}

std::optional<int> KdTree3::Nearest(const Vector3& point) const
{
    int best = -1;
    float bestDistance = 0.0f;
    Search(m_Root, point, best, bestDistance);
    return best < 0 ? std::nullopt : std::optional<int>(best);
}

bool ThinPlateSpline::Fit(std::span<const Vector3> sources, std::span<const Vector3> targets)
{
    // Cleared first, so that after a failed fit Deform returns points unchanged.
    m_Sources.clear();
    m_Weights.clear();
    m_Affine = {};
    const std::size_t count = std::min(sources.size(), targets.size());
    // Four extra unknowns hold the affine part. Fewer than four sources, or sources in one plane,
    // leave the matrix singular.
    const std::size_t size = count + 4;
    std::vector<std::vector<double>> matrix(size, std::vector<double>(size, 0.0));
    std::vector<std::array<double, 3>> rhs(size, {0.0, 0.0, 0.0});
    for (std::size_t i = 0; i < count; ++i)
    {
        for (std::size_t j = 0; j < count; ++j)
            matrix[i][j] = Kernel(Distance(sources[i], sources[j])) + (i == j ? m_Regularisation : 0.0);
        const std::array<double, 4> border = {sources[i].x, sources[i].y, sources[i].z, 1.0};
        for (std::size_t k = 0; k < 4; ++k)
        {
            matrix[i][count + k] = border[k];
            matrix[count + k][i] = border[k];
        }
        // The unknowns describe displacements, not positions, which is why Deform starts from the
        // point itself.
        for (int axis = 0; axis < 3; ++axis)
            rhs[i][axis] = static_cast<double>(targets[i][axis]) - sources[i][axis];
    }
    if (!Solve(matrix, rhs))
        return false;
    m_Sources.assign(sources.begin(), sources.begin() + static_cast<std::ptrdiff_t>(count));
    m_Weights.assign(rhs.begin(), rhs.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t k = 0; k < 4; ++k)
        m_Affine[k] = rhs[count + k];
    return true;
}

Vector3 ThinPlateSpline::Deform(const Vector3& point) const
{
    std::array<double, 3> moved = {point.x, point.y, point.z};
    const std::array<double, 4> affine = {point.x, point.y, point.z, 1.0};
    for (int axis = 0; axis < 3; ++axis)
    {
        for (std::size_t k = 0; k < 4; ++k)
            moved[axis] += affine[k] * m_Affine[k][axis];
    }
    for (std::size_t i = 0; i < m_Sources.size(); ++i)
    {
        const double phi = Kernel(Distance(point, m_Sources[i]));
        for (int axis = 0; axis < 3; ++axis)
            moved[axis] += m_Weights[i][axis] * phi;
    }
    return {static_cast<float>(moved[0]), static_cast<float>(moved[1]), static_cast<float>(moved[2])};
}

} // namespace Orvane::Engine
