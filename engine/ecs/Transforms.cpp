#include "engine/ecs/Transforms.h"

#include "engine/base/Console.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"

#include <algorithm>

namespace Orvane::Engine
{

namespace
{

/// Makes the `Child` buffers agree with the `Parent` components.
class ParentSystem final : public System
{
public:
    using UpdateInGroup = TransformSystemGroup;

private:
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

        for (const Entity parent : m_Emptied)
            Entities().Remove<Child>(parent);
        for (const Entity child : m_Unlisted)
            Link(child, ParentOf(child));
    }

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
        if (IsOwnAncestor(child))
        {
            Console::Error(ToString(child) + " cannot be its own ancestor, and loses its parent.");
        }
        else
        {
            Entities().Add<Child>(parent);
            if (Entities().Append(parent, Child{child}))
                return;
        }
        Entities().Remove<Parent>(child);
    }

    /// The walk is bounded because it may run into a circle that `child` is not part of.
    bool IsOwnAncestor(Entity child) const
    {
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
        m_Loose.ForEachParallel(
            [](const LocalTransform& local, LocalToWorld& world) { local.ToMatrix(world.value); });
        m_Roots.ForEachParallel([this](Entity root) { UpdateTree(root, Matrix4(1.0f)); });
    }

    void UpdateTree(Entity entity, const Matrix4& parentMatrix) const
    {
        const LocalTransform* const local = m_Locals.Find(entity);
        LocalToWorld* const world = m_Worlds.Find(entity);
        const Matrix4 matrix = local ? parentMatrix * local->ToMatrix() : world ? world->value : parentMatrix;
        if (local && world)
            world->value = matrix;

        if (const Buffer<Child>* const children = m_Children.Find(entity))
        {
            for (const Child child : *children)
                UpdateTree(child.value, matrix);
        }
    }

    Query<LocalTransform, LocalToWorld, Without<Parent, Child>> m_Loose{*this};
    Query<Child, Without<Parent>> m_Roots{*this};
    Lookup<const LocalTransform> m_Locals{Entities()};
    Lookup<LocalToWorld> m_Worlds{Entities()};
    Lookup<const Child> m_Children{Entities()};
};

} // namespace

LocalTransform LocalTransform::FromMatrix(const Matrix4& matrix)
{
    const Vector3 scales = glm::abs(ScaleOf(matrix));
    return {PositionOf(matrix), RotationOf(matrix), std::max({scales.x, scales.y, scales.z})};
}

void TransformSystemGroup::OnCreate()
{
    GetWorld().GetOrCreateSystem<ParentSystem>();
    GetWorld().GetOrCreateSystem<LocalToWorldSystem>();
}

} // namespace Orvane::Engine
