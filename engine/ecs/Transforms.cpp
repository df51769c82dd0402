/*
 * Keeps child lists in agreement with parent links, then turns local poses into world matrices.
 * `ParentSystem` has to run before `LocalToWorldSystem`, which walks the `Child` buffers that the
 * former has just corrected. Entities with neither parent nor children are computed in runs
 * through `DeriveMatrices`, four at a time where vectors allow; the others are reached by
 * recursion from the root of their tree.
 */
#include "engine/ecs/Transforms.h"

#include "engine/base/Console.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Orvane::Engine
{

namespace
{

#if defined(__SSE2__) || defined(__ARM_NEON)

using Lanes = float __attribute__((vector_size(16)));

// `DeriveFour` reads a transform as eight plain floats: position in 0 to 2, rotation in 3 to 6,
// scale in 7. A change of layout has to fail here, or the lanes would silently mix up fields.
static_assert(sizeof(LocalTransform) == 8 * sizeof(float) &&
              offsetof(LocalTransform, rotation) == 3 * sizeof(float) &&
              offsetof(LocalTransform, scale) == 7 * sizeof(float));
static_assert(sizeof(LocalToWorld) == 16 * sizeof(float));
static_assert(offsetof(Quaternion, x) == 0 && offsetof(Quaternion, w) == 3 * sizeof(float));

// Copying through `memcpy` asks for no alignment, whereas reading through a `Lanes` pointer would
// require 16 bytes.
[[gnu::always_inline]] inline Lanes LoadLanes(const void* from)
{
    Lanes lanes;
    std::memcpy(&lanes, from, sizeof lanes);
    return lanes;
}

/// Turns four rows of four lanes into four columns.
[[gnu::always_inline]] inline void Transpose(Lanes& a, Lanes& b, Lanes& c, Lanes& d)
{
    // Indices 0 to 3 pick from the first operand and 4 to 7 from the second. So `lowAB` is a0 b0
    // a1 b1 and `lowCD` is c0 d0 c1 d1, and their first halves join to a0 b0 c0 d0, the new `a`.
    const Lanes lowAB = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Lanes highAB = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Lanes lowCD = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Lanes highCD = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(lowAB, lowCD, 0, 1, 4, 5);
    b = __builtin_shufflevector(lowAB, lowCD, 2, 3, 6, 7);
    c = __builtin_shufflevector(highAB, highCD, 0, 1, 4, 5);
    d = __builtin_shufflevector(highAB, highCD, 2, 3, 6, 7);
}

[[gnu::always_inline]] inline void StoreLanes(void* to, const Lanes& lanes)
{
    std::memcpy(to, &lanes, sizeof lanes);
}

/// Writes column `column` of four matrices from the rows of its four elements.
[[gnu::always_inline]] inline void StoreColumn(LocalToWorld* worlds, int column, Lanes a, Lanes b, Lanes c,
                                               Lanes d)
{
    // Before this, `a` holds the column's first element for all four matrices; afterwards it holds
    // the whole column of the first matrix.
    Transpose(a, b, c, d);
    StoreLanes(&worlds[0].value[column], a);
    StoreLanes(&worlds[1].value[column], b);
    StoreLanes(&worlds[2].value[column], c);
    StoreLanes(&worlds[3].value[column], d);
}

/// The matrices of four transforms, one in each lane. Each lane takes the steps of `AssignTRS` in its order,
/// and a lane of a vector rounds as a lone float does, so every element has the bits that it has there.
[[gnu::always_inline]] inline void DeriveFour(const LocalTransform* locals, LocalToWorld* worlds)
{
    // A transform is its position and the rotation's x, then the rotation's y, z and w and the scale.
    Lanes lows[4];
    Lanes highs[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        const auto* const floats = reinterpret_cast<const float*>(&locals[lane]);
        lows[lane] = LoadLanes(floats);
        highs[lane] = LoadLanes(floats + 4);
    }
    // These are copies, since the untransposed `lows` are needed again for the last column. The
    // fourth float of each low half is the rotation's x, so the transposition yields it along with
    // the position.
    Lanes px = lows[0];
    Lanes py = lows[1];
    Lanes pz = lows[2];
    Lanes x = lows[3];
    Transpose(px, py, pz, x);
    Lanes y = highs[0];
    Lanes z = highs[1];
    Lanes w = highs[2];
    Lanes scale = highs[3];
    Transpose(y, z, w, scale);

    const Lanes xx = x * x;
    const Lanes yy = y * y;
    const Lanes zz = z * z;
    const Lanes xz = x * z;
    const Lanes xy = x * y;
    const Lanes yz = y * z;
    const Lanes wx = w * x;
    const Lanes wy = w * y;
    const Lanes wz = w * z;
    const Lanes zero{};
    // For a quarter turn about z, z and w are both about 0.7071, so `zz` and `wz` are 0.5 and the
    // other products 0. At scale 1 this column becomes (0, 1, 0): the x axis lands on y.
    // Regrouping the factors could change the rounding and break the match with `AssignTRS`.
    StoreColumn(worlds, 0, (1.0f - 2.0f * (yy + zz)) * scale, 2.0f * (xy + wz) * scale,
                2.0f * (xz - wy) * scale, zero);
    StoreColumn(worlds, 1, 2.0f * (xy - wz) * scale, (1.0f - 2.0f * (xx + zz)) * scale,
                2.0f * (yz + wx) * scale, zero);
    StoreColumn(worlds, 2, 2.0f * (xz + wy) * scale, 2.0f * (yz - wx) * scale,
                (1.0f - 2.0f * (xx + yy)) * scale, zero);
    const Lanes ones{1.0f, 1.0f, 1.0f, 1.0f};
    // Index 4 takes the 1 from `ones` in place of the rotation's x, which gives (px, py, pz, 1).
    for (int lane = 0; lane < 4; ++lane)
        StoreLanes(&worlds[lane].value[3], __builtin_shufflevector(lows[lane], ones, 0, 1, 2, 4));
}

#endif

/// The world matrices of a run of loose transforms, as `LocalTransform::ToMatrix` makes them, four at a time
/// where the processor has vectors of four.
void DeriveMatrices(const LocalTransform* locals, LocalToWorld* worlds, int count)
{
    int row = 0;
#if defined(__SSE2__) || defined(__ARM_NEON)
    for (; row + 4 <= count; row += 4)
        DeriveFour(locals + row, worlds + row);
#endif
    // Finishes what the vector loop leaves: of 10 rows, that one does 0 to 7 and this one 8 and 9.
    // Without vectors it does them all.
    for (; row < count; ++row)
        locals[row].ToMatrix(worlds[row].value);
}

/// Makes the `Child` buffers agree with the `Parent` components.
class ParentSystem final : public System
{
public:
    using UpdateInGroup = TransformSystemGroup;

private:
    // Both queries only collect entities; components are added and removed after them, so that
    // neither is walked while its matches change.
    void OnUpdate() override
    {
        m_IsListed.assign(m_IsListed.size(), false);
        m_Unlisted.clear();
        m_Emptied.clear();

        m_Parents.ForEach([this](Entity parent, Buffer<Child>& children) { Prune(parent, children); });
        m_Children.ForEach([this](Entity child) {
            if (!IsListed(child))
                m_Unlisted.push_back(child);
        });

        // Must come before the linking: a parent that lost its old children may gain new ones in
        // this same update, and a later removal would throw those away.
        for (const Entity parent : m_Emptied)
            Entities().Remove<Child>(parent);
        for (const Entity child : m_Unlisted)
            Link(child, ParentOf(child));
    }

    // Drops the children whose `Parent` no longer names this entity and flags the rest. A child
    // that moved from P to Q is dropped here from P's list, stays unflagged unless Q lists it
    // already, and so reaches `Link`, which appends it to Q.
    void Prune(Entity parent, Buffer<Child>& children)
    {
        std::erase_if(children, [&](Child child) { return ParentOf(child.value) != parent; });
        for (const Child child : children)
            IsListed(child.value) = true;
        if (children.empty())
            m_Emptied.push_back(parent);
    }

    void Link(Entity child, Entity parent)
    {
        // Links are checked one by one against the current `Parent` components. If A and B name
        // each other and A comes first, A loses its parent, and B can then be linked under A.
        if (IsOwnAncestor(child))
        {
            Console::Error(ToString(child) + " cannot be its own ancestor, and loses its parent.");
        }
        else
        {
            Entities().Add<Child>(parent);
            // A failed append falls through, so the child loses its `Parent` just as it does for a
            // circle.
            if (Entities().Append(parent, Child{child}))
                return;
        }
        Entities().Remove<Parent>(child);
    }

    /// The walk is bounded because it may run into a circle that `child` is not part of.
    bool IsOwnAncestor(Entity child) const
    {
        // If X follows A while A and B follow each other, the walk from X alternates between A and
        // B and never meets X. A chain without repeats cannot be longer than the number of
        // entities, so that many steps are enough.
        Entity ancestor = ParentOf(child);
        for (int steps = Entities().Count(); ancestor && ancestor != child && steps > 0; --steps)
            ancestor = ParentOf(ancestor);
        return ancestor == child;
    }

    Entity ParentOf(Entity child) const
    {
        const Parent* const parent = Entities().Find<Parent>(child);
        return parent ? parent->value : Entity{};
    }

    // Grows the flags on demand. Use the returned reference at once, since a later call that grows
    // the vector invalidates it.
    std::vector<bool>::reference IsListed(Entity child)
    {
        if (std::ssize(m_IsListed) <= child.index)
            m_IsListed.resize(child.index + 1);
        return m_IsListed[child.index];
    }

    Query<Child> m_Parents{*this};
    Query<Parent> m_Children{*this};
    std::vector<bool> m_IsListed;
    std::vector<Entity> m_Unlisted;
    std::vector<Entity> m_Emptied;
};

class LocalToWorldSystem final : public System
{
public:
    using UpdateInGroup = TransformSystemGroup;

private:
    void OnUpdate() override
    {
        m_Loose.ForEachRunParallel([](const QueryRun& run) {
            DeriveMatrices(static_cast<const LocalTransform*>(run.Get(ComponentType::Of<LocalTransform>())),
                           static_cast<LocalToWorld*>(run.Get(ComponentType::Of<LocalToWorld>())), run.count);
        });
        // Trees can be updated in parallel because an entity has one `Parent` and the pruned lists
        // agree with it, so no two roots reach the same entity.
        m_Roots.ForEachParallel([this](Entity root) { UpdateTree(root, Matrix4(1.0f)); });
    }

    void UpdateTree(Entity entity, const Matrix4& parentMatrix) const
    {
        const LocalTransform* const local = m_Locals.Find(entity);
        LocalToWorld* const world = m_Worlds.Find(entity);
        // A pose is applied on top of the parent's matrix. Without one, an entity's own world
        // matrix is taken as given and its children are placed relative to that; with neither, the
        // parent's matrix passes through. Under a root at x = 5, a child with a local x of 2 ends
        // at 7, even with an entity between them that has neither component.
        const Matrix4 matrix = local ? parentMatrix * local->ToMatrix() : world ? world->value : parentMatrix;
        if (local && world)
            world->value = matrix;

        if (const Buffer<Child>* const children = m_Children.Find(entity))
        {
            for (const Child child : *children)
                UpdateTree(child.value, matrix);
        }
    }

    // An entity with a `Parent` matches neither this query nor `m_Roots`; it is updated only
    // through its parent's `Child` buffer.
    Query<LocalTransform, LocalToWorld, Without<Parent, Child>> m_Loose{*this};
    Query<Child, Without<Parent>> m_Roots{*this};
    Lookup<const LocalTransform> m_Locals{Entities()};
    Lookup<LocalToWorld> m_Worlds{Entities()};
    Lookup<const Child> m_Children{Entities()};
};

} // namespace

LocalTransform LocalTransform::FromMatrix(const Matrix4& matrix)
{
    // One float has to stand for three scales, and signs are dropped before comparing: 1, -3 and 2
    // give 3.
    const Vector3 scales = glm::abs(ScaleOf(matrix));
    return {PositionOf(matrix), RotationOf(matrix), std::max({scales.x, scales.y, scales.z})};
}

// The order of creation is the order of updates here, as neither system declares a pair or a band.
// Swapped, the matrices would be computed from the child lists of the previous update.
void TransformSystemGroup::OnCreate()
{
    GetWorld().GetOrCreateSystem<ParentSystem>();
    GetWorld().GetOrCreateSystem<LocalToWorldSystem>();
}

} // namespace Orvane::Engine
