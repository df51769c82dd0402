#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace Orvane::Engine
{

class Scene;

/// Which of its two poses an object keeps when it gets another parent.
enum class KeepPose
{
    World,
    Local,
};

/// A scene object's place in the hierarchy and in space. Destroying it destroys the object.
class Transform final : public Component
{
public:
    const Vector3& LocalPosition() const { return m_LocalPosition; }
    const Quaternion& LocalRotation() const { return m_LocalRotation; }
    const Vector3& LocalScale() const { return m_LocalScale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
    Quaternion Rotation() const;
    Vector3 EulerAngles() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);

    /// The product of the scales up the hierarchy; exact unless a turned child has an unevenly scaled parent.
    Vector3 WorldScale() const;

    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    void LookAt(const Vector3& point, const Vector3& up = {0, 1, 0});

    const Matrix4& LocalToWorld() const;

    /// An axis whose scale is 0 maps to 0.
    Matrix4 WorldToLocal() const;

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    /// Grows whenever the world pose may have changed since this was last asked.
    std::uint32_t PoseVersion() const;

    /// How often the position has been set, be it to the value that it had.
    std::uint32_t PlacementCount() const { return m_PlacementCount; }

    /// Grows whenever any transform gets another parent or another place among its siblings.
    static std::uint64_t HierarchyVersion();

    Ref<Transform> Parent() const { return m_Parent; }
    Transform& Root();

    /// Makes this the last child. With no parent it becomes a root of the scene it was in. A parent that is
    /// this or lies below it is refused with an error.
    void SetParent(Ref<Transform> parent, KeepPose keep = KeepPose::World);

    /// Also true for the transform itself.
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(m_Children.size()); }

    /// Throws `std::out_of_range`.
    Transform& Child(int index) const { return *m_Children.at(static_cast<std::size_t>(index)); }

    /// A copy, so that the caller may change the hierarchy while it walks.
    std::vector<Ref<Transform>> Children() const { return {m_Children.begin(), m_Children.end()}; }

    int SiblingIndex() const;

    /// An index beyond either end counts as that end.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

    /// The descendant at a path such as "Arm/Hand", active or not.
    Ref<Transform> Find(std::string_view path) const;

    /// The names from the root down to this, joined by "/".
    std::string Path() const;

private:
    friend class Scene;
    friend class SceneObject;

    /// The parent's children or the scene's roots; null for the root of a template.
    std::vector<Transform*>* Siblings() const;

    /// Moves this to the end of a parent's children, or else of a scene's roots.
    void Link(Transform* parent, Scene* scene);
    void InvalidatePose();
    void Dismantle() override;

    Vector3 m_LocalPosition{0};
    Quaternion m_LocalRotation{1, 0, 0, 0};
    Vector3 m_LocalScale{1};
    std::uint32_t m_PlacementCount = 0;
    Transform* m_Parent = nullptr;
    Scene* m_Scene = nullptr; ///< Set for roots only.
    std::vector<Transform*> m_Children;

    // A stale transform has only stale descendants.
    mutable Matrix4 m_LocalToWorld{1};
    mutable std::uint32_t m_PoseVersion = 0;
    mutable bool m_Stale = true;

    ORVANE_TYPE(Transform, Component, m_LocalPosition, m_LocalRotation, m_LocalScale)
};

extern template const Type& TypeOf<Transform>();

} // namespace Orvane::Engine
