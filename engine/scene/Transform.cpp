/*
 * Keeps local poses as the source of truth and derives world poses from them on demand. Setters
 * mark a transform and its descendants stale, and `LocalToWorld` recomputes the cached matrix,
 * ancestors first, when it is next asked for. World setters convert into the parent's space and
 * then use the local setters. `Link` makes the changes of parent and keeps the sibling lists, the
 * scene pointer and the hierarchy version in step.
 */
#include "engine/scene/Transform.h"

#include "engine/base/Console.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rotation.h"
#include "engine/scene/Scene.h"

namespace Orvane::Engine
{
namespace
{

// One counter for all transforms, so a change in any scene makes it grow.
constinit std::uint64_t hierarchyVersion = 0;

// Inverts each axis but maps 0 to 0 instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25).
Vector3 Reciprocal(const Vector3& scale)
{
    const auto invert = [](float factor) { return factor == 0.0f ? 0.0f : 1.0f / factor; };
    return {invert(scale.x), invert(scale.y), invert(scale.z)};
}

} // namespace

Vector3 Transform::LocalEulerAngles() const
{
    return ToEuler(m_LocalRotation);
}

void Transform::SetLocalPosition(const Vector3& position)
{
    ++m_PlacementCount;
    // `exchange` stores the new value and returns the old one, so setting an equal value leaves
    // the cached matrices valid.
    if (std::exchange(m_LocalPosition, position) != m_LocalPosition)
        InvalidatePose();
}

void Transform::SetLocalRotation(const Quaternion& rotation)
{
    // Normalized because the inverse computations use the conjugate, which equals the inverse only
    // for unit quaternions.
    if (std::exchange(m_LocalRotation, glm::normalize(rotation)) != m_LocalRotation)
        InvalidatePose();
}

void Transform::SetLocalScale(const Vector3& scale)
{
    if (std::exchange(m_LocalScale, scale) != m_LocalScale)
        InvalidatePose();
}

void Transform::SetLocalEulerAngles(const Vector3& degrees)
{
    SetLocalRotation(FromEuler(degrees));
}

Quaternion Transform::Rotation() const
{
    return m_Parent ? m_Parent->Rotation() * m_LocalRotation : m_LocalRotation;
}

Vector3 Transform::EulerAngles() const
{
    return ToEuler(Rotation());
}

void Transform::SetPosition(const Vector3& position)
{
    SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation)
{
    // Undoes the parent's rotation from the left, as `Rotation` multiplies the parent's on the
    // left.
    SetLocalRotation(m_Parent ? glm::conjugate(m_Parent->Rotation()) * rotation : rotation);
}

void Transform::SetEulerAngles(const Vector3& degrees)
{
    SetRotation(FromEuler(degrees));
}

Vector3 Transform::WorldScale() const
{
    return m_Parent ? m_Parent->WorldScale() * m_LocalScale : m_LocalScale;
}

void Transform::LookAt(const Vector3& point, const Vector3& up)
{
    SetRotation(LookRotation(point - Position(), up));
}

const Matrix4& Transform::LocalToWorld() const
{
    // Calling the parent refreshes every stale ancestor too, so a fresh transform never sits below
    // a stale one. `InvalidatePose` relies on that.
    if (std::exchange(m_Stale, false))
    {
        const Matrix4 local = TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        m_LocalToWorld = m_Parent ? m_Parent->LocalToWorld() * local : local;
        ++m_PoseVersion;
    }
    return m_LocalToWorld;
}

Matrix4 Transform::WorldToLocal() const
{
    const Quaternion undoRotation = glm::conjugate(m_LocalRotation);
    // The inverse of translation, rotation and scale in reverse order. It takes two `TRS` products
    // because the inverse scale must be applied last.
    const Matrix4 local = TRS(Vector3(0), Quaternion(), Reciprocal(m_LocalScale)) *
                          TRS(undoRotation * -m_LocalPosition, undoRotation, Vector3(1));
    return m_Parent ? local * m_Parent->WorldToLocal() : local;
}

Vector3 Transform::TransformPoint(const Vector3& local) const
{
    return Vector3(LocalToWorld() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const
{
    const Vector3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    // With position (1, 0, 0), scale 2 and no rotation, the point (5, 0, 0) maps to (2, 0, 0).
    return Reciprocal(m_LocalScale) * (glm::conjugate(m_LocalRotation) * (inParent - m_LocalPosition));
}

std::uint32_t Transform::PoseVersion() const
{
    // Refreshing clears the stale flag. Without it, later changes would stop at the flag and the
    // version would not grow again.
    LocalToWorld();
    return m_PoseVersion;
}

std::uint64_t Transform::HierarchyVersion()
{
    return hierarchyVersion;
}

Transform& Transform::Root()
{
    return m_Parent ? m_Parent->Root() : *this;
}

void Transform::SetParent(Ref<Transform> parent, KeepPose keep)
{
    if (!IsAlive() || parent == m_Parent)
        return;
    // A cycle would make the recursive walks up the hierarchy endless. `IsChildOf` also covers the
    // transform itself.
    if (parent && parent->IsChildOf(*this))
        return Console::Error(fmt::format("{} cannot become a child of {}.", Path(), parent->Path()));

    // The world pose is read before `Link`, since afterwards it would be computed through the new
    // parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = WorldScale();
    // Only a root knows its scene, so it is fetched from the root while the old parent is still
    // linked.
    Link(parent.Get(), Root().m_Scene);
    if (keep == KeepPose::World)
    {
        SetPosition(position);
        SetRotation(rotation);
        // Divides by the parent's world scale: 2 under a parent of 4 becomes 0.5. An axis on which
        // the parent has 0 becomes 0.
        SetLocalScale(parent ? scale * Reciprocal(parent->WorldScale()) : scale);
    }
    Owner().RefreshActivity();
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    return this == &ancestor || (m_Parent && m_Parent->IsChildOf(ancestor));
}

int Transform::SiblingIndex() const
{
    const auto* siblings = Siblings();
    return siblings ? static_cast<int>(std::ranges::find(*siblings, this) - siblings->begin()) : 0;
}

void Transform::SetSiblingIndex(int index)
{
    ++hierarchyVersion;
    if (auto* siblings = Siblings())
    {
        std::erase(*siblings, this);
        // Clamped after the removal, so the upper end is the number of other siblings: among
        // three, a huge index becomes 2, the last place.
        siblings->insert(siblings->begin() + std::clamp(index, 0, static_cast<int>(siblings->size())), this);
    }
}

Ref<Transform> Transform::Find(std::string_view path) const
{
    const std::size_t slash = path.find('/');
    for (Transform* child : m_Children)
    {
        if (child->Name() != path.substr(0, slash))
            continue;
        // If the rest of the path fails below this child, the search goes on, as a later sibling
        // may have the same name.
        if (const Ref<Transform> found = slash == path.npos ? child : child->Find(path.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

std::string Transform::Path() const
{
    return m_Parent ? m_Parent->Path() + '/' + Name() : Name();
}

std::vector<Transform*>* Transform::Siblings() const
{
    if (m_Parent)
        return &m_Parent->m_Children;
    return m_Scene ? &m_Scene->m_Roots : nullptr;
}

// Leaves the old list before the fields change, since `Siblings` picks the list by them. The
// transform must be in that list, because the erase does not check.
void Transform::Link(Transform* parent, Scene* scene)
{
    // The search runs from the back, where new objects are and where a destruction begins.
    if (auto* siblings = Siblings())
        siblings->erase(std::find(siblings->rbegin(), siblings->rend(), this).base() - 1);

    ++hierarchyVersion;
    m_Parent = parent;
    m_Scene = parent ? nullptr : scene;
    if (auto* siblings = Siblings())
        siblings->push_back(this);
    InvalidatePose();
}

void Transform::InvalidatePose()
{
    // Already stale means that all descendants are stale too, so repeated changes cost nothing
    // further down.
    if (std::exchange(m_Stale, true))
        return;
    for (Transform* child : m_Children)
        child->InvalidatePose();
}

void Transform::Dismantle()
{
    // The owner lets go of its transform last of all; any earlier, it is the owner that must go.
    const auto& components = Owner().m_Components;
    if (!components.empty())
        return DestroyNow(Owner());
    Component::Dismantle();
    // With two nulls this only removes the transform from its list, so that no pointer to it stays
    // there.
    Link(nullptr, nullptr);
}

template const Type& TypeOf<Transform>();

} // namespace Orvane::Engine
