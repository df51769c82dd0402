#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kernel/Kernel.h"

#include <cstdint>

namespace Orvane
{

/// The scene side of a link between a scene object and an entity, under a unique id. It writes and reads
/// the object's world position and rotation and its local scale; once the object's transform is gone the
/// writes do nothing and the reads return false with zero vectors and the identity rotation.
class SyncObjLinker final : public Component
{
public:
    std::uint32_t ID() const { return m_UniqueID; }

    /// Sets the id without registering.
    void Signature(std::uint32_t uniqueID) { m_UniqueID = uniqueID; }

    /// Destroys the whole scene object, at the end of the frame.
    void Destroy();

    void SyncPosition(const Vector3& position);
    void SyncRotation(const Quaternion& rotation);
    void SyncScale(const Vector3& scale);
    void SyncPositionRotation(const Vector3& position, const Quaternion& rotation);
    void SyncPositionScale(const Vector3& position, const Vector3& scale);
    void SyncTransform(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    bool QueryPosition(Vector3& position) const;
    bool QueryRotation(Quaternion& rotation) const;
    bool QueryScale(Vector3& scale) const;
    bool QueryPositionRotation(Vector3& position, Quaternion& rotation) const;
    bool QueryPositionScale(Vector3& position, Vector3& scale) const;
    bool QueryTransform(Vector3& position, Quaternion& rotation, Vector3& scale) const;

    /// What the reads give when there is nothing to read.
    static void Unknown(Vector3& position, Quaternion& rotation, Vector3& scale);

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::uint32_t m_UniqueID = 0;
    Ref<Transform> m_Transform;

    ORVANE_TYPE(SyncObjLinker, Component)
};

} // namespace Orvane
