#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Orvane
{

/// The scene side of a link between a scene object and an entity, under a unique id. It writes and reads
/// the object's world position and rotation and its local scale; once the object's transform is gone the
/// writes do nothing and the reads return false with zero vectors and the identity rotation.
class SyncObjLinker final : public Engine::Component
{
public:
    std::uint32_t ID() const { return m_UniqueID; }

    /// Sets the id without registering.
    void Signature(std::uint32_t uniqueID) { m_UniqueID = uniqueID; }

    /// Destroys the whole scene object, at the end of the frame.
    void Destroy();

    void SyncPosition(const Engine::Vector3& position);
    void SyncRotation(const Engine::Quaternion& rotation);
    void SyncScale(const Engine::Vector3& scale);
    void SyncPositionRotation(const Engine::Vector3& position, const Engine::Quaternion& rotation);
    void SyncPositionScale(const Engine::Vector3& position, const Engine::Vector3& scale);
    void SyncTransform(const Engine::Vector3& position, const Engine::Quaternion& rotation,
                       const Engine::Vector3& scale);

    bool QueryPosition(Engine::Vector3& position) const;
    bool QueryRotation(Engine::Quaternion& rotation) const;
    bool QueryScale(Engine::Vector3& scale) const;
    bool QueryPositionRotation(Engine::Vector3& position, Engine::Quaternion& rotation) const;
    bool QueryPositionScale(Engine::Vector3& position, Engine::Vector3& scale) const;
    bool QueryTransform(Engine::Vector3& position, Engine::Quaternion& rotation,
                        Engine::Vector3& scale) const;

    /// What the reads give when there is nothing to read.
    static void Unknown(Engine::Vector3& position, Engine::Quaternion& rotation, Engine::Vector3& scale);

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::uint32_t m_UniqueID = 0;
    Engine::Ref<Engine::Transform> m_Transform;

    ORVANE_TYPE(SyncObjLinker, Engine::Component)
};

} // namespace Orvane
